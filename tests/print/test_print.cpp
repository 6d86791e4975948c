// Prints the current picture through the main window's print command, its print dialog accepted
// as a user would, to a CUPS server started by the test on a socket of its own. The queue hands
// each job unchanged to a small backend that saves it, so the test reads what Qt sent.

#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/modaldialogs.h"
#include "tests/support/pdfimages.h"
#include "tests/support/testenvironment.h"
#include "widgets/imagebutton.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const char *const queueName = "tavolux_test";

// A cupsd in the foreground, configured entirely inside folder, with one raw queue whose backend
// copies the job to out/job.
class PrintServer
{
public:
    ~PrintServer() { stop(); }

    // Empty when the server runs; else why it cannot.
    QString start(const QString &folder)
    {
        const QString cupsd =
            QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin"});
        const QString lpadmin =
            QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin"});
        if (cupsd.isEmpty() || lpadmin.isEmpty())
            return QStringLiteral("cupsd or lpadmin is not installed");

        const QDir dir(folder);
        for (const char *sub :
             {"root", "spool/tmp", "cache", "state", "log", "bin/backend", "bin/daemon", "out"})
            dir.mkpath(QLatin1String(sub));
        QFile::setPermissions(dir.filePath("out"), QFileDevice::Permissions(0x7777));
        // The scheduler's own helpers, and the one backend of the test.
        for (const QString &name :
             QDir(QStringLiteral("/usr/lib/cups/daemon")).entryList(QDir::Files))
            QFile::link(QStringLiteral("/usr/lib/cups/daemon/") + name,
                        dir.filePath(QStringLiteral("bin/daemon/") + name));
        const QString backend = dir.filePath(QStringLiteral("bin/backend/savejob"));
        write(backend,
              "#!/bin/sh\n"
              "[ $# -eq 0 ] && { echo 'file savejob \"Unknown\" \"Save the job\"'; exit 0; }\n"
              "out=\"${DEVICE_URI#savejob:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
              "mv \"$out.part\" \"$out\"\n");
        QFile::setPermissions(backend, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
        socket = dir.filePath(QStringLiteral("cups.sock"));
        write(dir.filePath(QStringLiteral("cupsd.conf")),
              ("Listen " + socket +
               "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
               "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n"
               "  </Limit>\n</Policy>\n")
                  .toUtf8());
        write(dir.filePath(QStringLiteral("cups-files.conf")),
              ("ServerRoot " + dir.filePath("root") + "\nRequestRoot " + dir.filePath("spool") +
               "\nTempDir " + dir.filePath("spool/tmp") + "\nCacheDir " + dir.filePath("cache") +
               "\nStateDir " + dir.filePath("state") + "\nServerBin " + dir.filePath("bin") +
               "\nErrorLog " + dir.filePath("log/error_log") + "\nAccessLog " +
               dir.filePath("log/access_log") + "\nPageLog " + dir.filePath("log/page_log") +
               "\nSandboxing Relaxed\n" + userLines())
                  .toUtf8());
        // The folder's parents are searched by the scheduler's children, which run as lp.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));

        daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                             dir.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                             dir.filePath(QStringLiteral("cups-files.conf"))});
        if (!daemon.waitForStarted(5000))
            return QStringLiteral("cupsd did not start");
        if (!QTest::qWaitFor([this] { return QFile::exists(socket); }, 10000))
            return QStringLiteral("cupsd opened no socket");
        qputenv("CUPS_SERVER", QFile::encodeName(socket));
        output = dir.filePath(QStringLiteral("out/job"));
        QProcess admin;
        admin.start(lpadmin, {QStringLiteral("-p"), QLatin1String(queueName), QStringLiteral("-E"),
                              QStringLiteral("-v"), QStringLiteral("savejob:") + output,
                              QStringLiteral("-m"), QStringLiteral("raw")});
        if (!admin.waitForFinished(10000) || admin.exitCode() != 0)
            return QStringLiteral("lpadmin could not add the queue: ") +
                   QString::fromLocal8Bit(admin.readAllStandardError());
        admin.start(lpadmin, {QStringLiteral("-d"), QLatin1String(queueName)});
        if (!admin.waitForFinished(10000) || admin.exitCode() != 0)
            return QStringLiteral("lpadmin could not make the queue the default");
        return QString();
    }

    void stop()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(5000))
                daemon.kill();
            daemon.waitForFinished(2000);
        }
    }

    QString output;

private:
    // As root the scheduler runs its helpers as lp. A user's own scheduler runs them as that user,
    // and is its own system group, so that lpadmin may change its queues.
    static QString userLines()
    {
        if (geteuid() == 0)
            return QString();
        const passwd *user = getpwuid(geteuid());
        const group *primary = getgrgid(getegid());
        if (!user || !primary)
            return QString();
        const QString name = QString::fromLocal8Bit(user->pw_name);
        const QString groupName = QString::fromLocal8Bit(primary->gr_name);
        return "User " + name + "\nGroup " + groupName + "\nSystemGroup " + groupName + "\n";
    }

    static void write(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

    QProcess daemon;
    QString socket;
};

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printsThroughTheDialog();

private:
    QTemporaryDir folder;
    PrintServer server;
    bool serverRunning = false;
};

void TestPrint::initTestCase()
{
    QVERIFY(folder.isValid());
    const QString problem = server.start(folder.path());
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));
    serverRunning = true;
}

void TestPrint::cleanupTestCase()
{
    server.stop();
}

void TestPrint::printsThroughTheDialog()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    QVERIFY2(!printers.isEmpty(), "the test's queue is not seen");
    QCOMPARE(QPrinterInfo::defaultPrinterName(), QLatin1String(queueName));

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QImage picture(640, 360, QImage::Format_RGB888);
    picture.fill(QColor(200, 30, 40));
    window.currentCanvas->imageCaptured(picture);

    // The user accepts the print dialog as it comes.
    bool accepted = false;
    answerModal<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); }, &accepted);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    giveUp.start(20000);
    QTest::mouseClick(window.printButton, Qt::LeftButton);
    QVERIFY2(accepted, "no print dialog came");

    // The job reaches the queue's backend as the PDF that Qt made of the page.
    QVERIFY2(QTest::qWaitFor([this] { return QFile::exists(server.output); }, 20000),
             "no job arrived at the printer");
    QFile job(server.output);
    QVERIFY(job.open(QIODevice::ReadOnly));
    const QByteArray document = job.readAll();
    QVERIFY2(document.startsWith("%PDF"), document.left(16).constData());
    QVERIFY(document.contains("/Image"));

    // The page carries the picture's own pixels, turned onto a portrait page, for the printer
    // to scale at its resolution.
    if (!havePdfImages())
        QSKIP("pdfimages (poppler-utils) is not installed");
    // "/MediaBox [0 0 width height]" of the one page, in points.
    const int box = document.indexOf("/MediaBox [");
    QVERIFY2(box >= 0, "the page has no size");
    const QList<QByteArray> corners =
        document.mid(box + 11, document.indexOf(']', box) - box - 11).simplified().split(' ');
    QCOMPARE(corners.size(), 4);
    const bool portrait = corners.at(2).toDouble() < corners.at(3).toDouble();
    const QList<PdfImage> images = pdfImages(server.output);
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().size, portrait ? picture.size().transposed() : picture.size());
}

TAVOLUX_TEST_MAIN(TestPrint)
#include "test_print.moc"
