// Linked with the simulated camera into the program's own entry point, for the tests that attack
// the running program over the network: it reads commands on standard input, one a line, and
// answers each on standard output as "control: ...".
//   folders    the snapshot and the recording folder, one line each
//   camera     whether the live source has the camera now
//   snapshot   takes a snapshot as the Snapshot button does (through its slot)
//   record     starts or stops a recording as the Record button does, then says which

#include "app/config.h"
#include "mainwindow/mainwindow.h"
#include "sources/livesource.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>

#include <unistd.h>

namespace {

MainWindow *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    }
    return nullptr;
}

void answer(const QString &line)
{
    std::printf("control: %s\n", qPrintable(line));
    std::fflush(stdout);
}

void run(const QByteArray &command)
{
    MainWindow *window = mainWindow();
    if (!window) {
        answer(QStringLiteral("no window"));
        return;
    }
    if (command == "folders") {
        answer(QStringLiteral("snapshots ") + Config::snapshotPath());
        answer(QStringLiteral("recordings ") + Config::recordPath());
    } else if (command == "camera") {
        answer(window->liveSource->isExist() ? QStringLiteral("camera yes")
                                             : QStringLiteral("camera no"));
    } else if (command == "snapshot") {
        QMetaObject::invokeMethod(window, "snapshot");
        answer(QStringLiteral("snapshot taken"));
    } else if (command == "record") {
        QMetaObject::invokeMethod(window, "record");
        answer(window->isRecording() ? QStringLiteral("recording") : QStringLiteral("not recording"));
    } else {
        answer(QStringLiteral("unknown command"));
    }
}

void listenToStandardInput()
{
    auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    auto *pending = new QByteArray;
    QObject::connect(qApp, &QObject::destroyed, [pending] { delete pending; });
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, pending] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            notifier->setEnabled(false);
            return;
        }
        pending->append(buffer, int(got));
        for (int end = pending->indexOf('\n'); end >= 0; end = pending->indexOf('\n')) {
            const QByteArray command = pending->left(end).trimmed();
            pending->remove(0, end + 1);
            run(command);
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(listenToStandardInput)
