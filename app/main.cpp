#include "app/commandline.h"
#include "app/config.h"
#include "app/dumpconfig.h"
#include "app/scancommand.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"
#include "toolwindows/abouttoolwindow.h"
#include "outputs/broadcast/broadcast.h"
#include "outputs/broadcast/streamkey.h"
#include "outputs/virtualcamera/virtualcamera.h"
#include "share/sharesession.h"
#include "sources/platform/broadcastwriter.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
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

// --scan: the PDF is made without a window (and so without a display) and without the settings
// store; recognition reads the user's language first.
int scanWithoutWindow(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    nameProgram();
    const QString localeName = QLocale::system().name();
    QTranslator translator;
    if (translator.load(translationFileForLocale(localeName), QStringLiteral(":/translations")))
        QCoreApplication::installTranslator(&translator);
    CommandLine commandLine;
    if (!commandLine.process(application))
        return 2;
    return ScanCommand::run(commandLine.scanOutput(), commandLine.scanImages(),
                            commandLine.scanLook(), localeName);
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

// Starts the virtual camera as the command line asked and says on standard error, in one line,
// where its pictures go or why they cannot.
void startVirtualCamera(MainWindow *window)
{
    if (window->startVirtualCamera())
        std::fprintf(stderr, "virtual camera: %s\n",
                     qPrintable(window->virtualCamera->destination()));
    else
        std::fprintf(stderr, "virtual camera: could not start: %s\n",
                     qPrintable(window->virtualCamera->errorString()));
    std::fflush(stderr);
}

// Goes live as the command line asked, the key from the environment or the saved key, at the
// bitrate of the settings, through the window's own broadcast (which its button then stops): one
// line on standard error says where to (the key hidden), and another when the broadcast fails.
void startBroadcast(MainWindow *window, const QString &address)
{
    Broadcast *broadcast = window->broadcast;
    QObject::connect(
        broadcast, &Broadcast::stateChanged, broadcast, [broadcast](Broadcast::State state) {
            if (state == Broadcast::StateFailed)
                std::fprintf(stderr, "broadcast: %s\n", qPrintable(broadcast->stateText()));
        });
    const QString key = StreamKey::load();
    std::fprintf(stderr, "broadcast: going live to %s\n",
                 qPrintable(StreamKey::hiddenAddress(address, key)));
    std::fflush(stderr);
    window->startBroadcast(address, key, Config::broadcastBitrate());
}

// Another start of the program asked for this one: the window comes to the front (out of the
// task bar when it was minimised) and opens the path that start was given.
void answerLaterStart(MainWindow *window, const QString &path)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    if (!path.isEmpty() && !window->openPath(path))
        QMessageBox::warning(window, QCoreApplication::translate("MainWindow", "Error"),
                             CommandLine::unopenedReason(path));
}

} // namespace

int main(int argc, char **argv)
{
    boundHeap();
    raiseOpenFileLimit();
    if (CommandLine::answersWithoutWindow(argc, argv))
        return answerWithoutWindow(argc, argv);
    if (CommandLine::asksForScan(argc, argv))
        return scanWithoutWindow(argc, argv);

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
    const QString broadcastAddress = commandLine.broadcastAddress();
    if (!broadcastAddress.isEmpty() && !BroadcastWriter::supportsLocation(broadcastAddress)) {
        CommandLine::reportBadBroadcastAddress();
        return 1;
    }
    // Rules from QT_LOGGING_RULES still take precedence over these.
    if (commandLine.verbose())
        QLoggingCategory::setFilterRules(QStringLiteral("tavolux.*.debug=true"));

    // A later start of the same user hands its path to the copy that runs and ends here, before
    // it could open the camera.
    auto *instance = new SingleInstance(&application);
    const QString path = commandLine.path();
    switch (instance->start(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath())) {
    case SingleInstance::StartHandedOver:
        return 0;
    case SingleInstance::StartNoAnswer:
        CommandLine::reportNoAnswer();
        return 1;
    case SingleInstance::StartFirst:
    case SingleInstance::StartAlone:
        break;
    }

    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("tavolux"));

    auto *window = new MainWindow();
    window->showAtStart();
    window->shareSession->preferredPort = share.port;
    if (share.share)
        startSharing(window, share.port);
    if (commandLine.virtualCamera())
        startVirtualCamera(window);
    if (!broadcastAddress.isEmpty())
        startBroadcast(window, broadcastAddress);

    QObject::connect(instance, &SingleInstance::activated, window,
                     [window](const QString &handed) { answerLaterStart(window, handed); });

    if (!path.isEmpty() && !window->openPath(path))
        CommandLine::reportUnopened(path);

    const int result = QApplication::exec();
    delete window;
    return result;
}
