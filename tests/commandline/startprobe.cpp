// Linked into the program's own entry point with the simulated camera: puts a camera on the bus
// before the main window exists and, once the started program has settled (the camera has
// streamed a while, a film plays or a photograph shows), prints on standard output what the
// window shows and ends the program with 0. It prints "shown" once the window exists and
// "activated=PATH" for each later start handed over to it. With TAVOLUX_PROBE_UNTIL_MODE=N it
// waits, before it reports, until the window is in mode N (as a later start can put it).

#include "app/singleinstance.h"
#include "mainwindow/mainwindow.h"
#include "sources/filmsource.h"
#include "sources/photographsource.h"
#include "tests/fakeuvc/fakeuvc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

// Enough frames for the camera to have been found, opened and streaming for a while.
constexpr int settledFrames = 15;
constexpr int settleTimeout = 20000;
// Waiting for a mode that another start brings takes as long as the test lets it.
constexpr int modeTimeout = 120000;

MainWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    }
    return nullptr;
}

bool settled(const MainWindow *window)
{
    switch (window->mode) {
    case MainWindow::ModeLive:
        return int(FakeUvc::deliveredFrames().size()) >= settledFrames;
    case MainWindow::ModeFilm:
        return window->filmSource->isPlaying();
    case MainWindow::ModePhotograph:
        return window->photographSource->photographCount() > 0;
    }
    return true;
}

void report(const MainWindow *window)
{
    const QRect place = window->geometry();
    const QByteArray text = QStringLiteral("mode=%1\nloaded=%2\nplaying=%3\nphotograph=%4\n"
                                           "geometry=%5,%6,%7,%8\nmaximized=%9\n")
                                .arg(window->mode)
                                .arg(window->filmSource->isLoaded() ? 1 : 0)
                                .arg(window->filmSource->isPlaying() ? 1 : 0)
                                .arg(window->photographIndexLabel->text())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(window->isMaximized() ? 1 : 0)
                                .toUtf8();
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
}

void print(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void watch(QElapsedTimer clock)
{
    MainWindow *window = mainWindow();
    static bool shown = false;
    if (window && !shown) {
        shown = true;
        if (auto *instance = QCoreApplication::instance()->findChild<SingleInstance *>()) {
            QObject::connect(instance, &SingleInstance::activated, [](const QString &path) {
                print(QStringLiteral("activated=") + path);
            });
        }
        print(QStringLiteral("shown"));
    }
    bool ok = false;
    const int untilMode = qEnvironmentVariableIntValue("TAVOLUX_PROBE_UNTIL_MODE", &ok);
    const bool inMode = !ok || (window && window->mode == untilMode);
    const int timeout = ok ? modeTimeout : settleTimeout;
    if (window && ((inMode && settled(window)) || clock.elapsed() > timeout)) {
        report(window);
        window->close();
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(50, [clock] { watch(clock); });
}

void prepareProbe()
{
    // --help and --version answer before any window; they need no camera.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(1280, 720)};
    camera.framesPerSecond = 30;
    FakeUvc::addCamera(camera);
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, [clock] { watch(clock); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(prepareProbe)
