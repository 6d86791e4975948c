#include "app/commandline.h"
#include "app/dumpconfig.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"
#include "toolwindows/abouttoolwindow.h"
#include "share/sharesession.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <cstdio>

namespace {

// The names the settings store opens under, and the version --version prints, the About
// window's.
void nameProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Halvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavolux"));
    QCoreApplication::setApplicationVersion(QString::asprintf("%.2f", AboutToolWindow::version));
}

// --help and --version: answered in the user's language without opening a display and without
// touching the settings store (which would record the language and create the folders).
int answerWithoutWindow(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    nameProgram();
    const QString localeName = QLocale::system().name();
    QTranslator translator;
    QTranslator qtTranslator;
    if (translator.load(translationFileForLocale(localeName), QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(&translator);
    if (loadQtTranslation(qtTranslator, localeName))
        QCoreApplication::installTranslator(&qtTranslator);
    CommandLine commandLine;
    // Returns only when the arguments held an error besides the question.
    return commandLine.process(application) ? 0 : 1;
}

// Starts sharing as the command line asked and prints each address to open, one a line; says
// why on standard error when it cannot.
void startSharing(MainWindow *window, quint16 port)
{
    if (!window->startSharing(port)) {
        std::fprintf(stderr, "share: sharing could not start: %s\n",
                     qPrintable(window->shareSession->errorString()));
        return;
    }
    QStringList addresses = window->shareSession->addresses();
    // Without a network, this computer's own browsers can still watch.
    if (addresses.isEmpty())
        addresses << window->shareSession->loopbackAddress();
    for (const QString &address : qAsConst(addresses))
        std::printf("share: %s\n", qPrintable(address));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (CommandLine::answersWithoutWindow(argc, argv))
        return answerWithoutWindow(argc, argv);

    QApplication application(argc, argv);
    // Qt's plug-ins (the JPEG writer among them) may ship in a folder beside the program.
    QCoreApplication::addLibraryPath(QStringLiteral("PlugIns"));

    const ShareOptions share = shareOptions(QCoreApplication::arguments());
    if (!share.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(share.error));
        return 2;
    }

    DumpConfig();

    // The settings store opens under these names, so they come before its first use.
    nameProgram();

    QTranslator translator;
    QTranslator qtTranslator;
    installTranslation(translator, qtTranslator);

    CommandLine commandLine;
    if (!commandLine.process(application))
        return 1;
    // Rules from QT_LOGGING_RULES still take precedence over these.
    if (commandLine.verbose())
        QLoggingCategory::setFilterRules(QStringLiteral("tavolux.*.debug=true"));

    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("tavolux"));

    auto *window = new MainWindow();
    window->show();
    centreOnDesktop(window);
    window->shareSession->preferredPort = share.port;
    if (share.share)
        startSharing(window, share.port);

    const QString path = commandLine.path();
    if (!path.isEmpty() && !window->openPath(path))
        CommandLine::reportUnopened(path);

    const int result = QApplication::exec();
    delete window;
    return result;
}
