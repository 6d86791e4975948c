#include "app/dumpconfig.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"
#include "share/sharesession.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <cstdio>

// Starts sharing as the command line asked and prints each address to open, one a line; says
// why on standard error when it cannot.
static void startSharing(MainWindow *window, quint16 port)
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

int main(int argc, char **argv)
{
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
    QCoreApplication::setOrganizationName(QStringLiteral("Halvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavolux"));

    QTranslator translator;
    QTranslator qtTranslator;
    installTranslation(translator, qtTranslator);

    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("tavolux"));

    auto *window = new MainWindow();
    window->show();
    centreOnDesktop(window);
    window->shareSession->preferredPort = share.port;
    if (share.share)
        startSharing(window, share.port);

    const int result = QApplication::exec();
    delete window;
    return result;
}
