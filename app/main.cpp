#include "app/dumpconfig.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // Qt's plug-ins (the JPEG writer among them) may ship in a folder beside the program.
    QCoreApplication::addLibraryPath(QStringLiteral("PlugIns"));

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

    const int result = QApplication::exec();
    delete window;
    return result;
}
