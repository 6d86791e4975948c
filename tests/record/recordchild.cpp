// Records a synthetic picture without sound to the file named on the command line, says
// "recording" on its standard output once the movie is being written, and goes on until it is
// killed (or for the number of seconds given as the fourth argument, then says "finishing" and
// finishes the movie, and waits for its compact rewrite).
// The tests kill it to see what a crash leaves behind.
//
//   tavolux_recordchild PATH WIDTH HEIGHT [SECONDS]

#include "sources/platform/moviewriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 4)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QSize size(atoi(argv[2]), atoi(argv[3]));
    const int seconds = argc > 4 ? atoi(argv[4]) : -1;

    // Left half red, right half blue.
    std::vector<unsigned char> frame(size_t(size.width()) * size_t(size.height()) * 3);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            unsigned char *pixel = &frame[(size_t(y) * size_t(size.width()) + size_t(x)) * 3];
            pixel[0] = x < size.width() / 2 ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = x < size.width() / 2 ? 0 : 255;
        }

    MovieWriter writer;
    if (!writer.start(path, size, CameraMicrophone()))
        return 1;
    std::printf("recording\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    for (qint64 n = 0; seconds < 0 || clock.elapsed() < seconds * 1000; ++n) {
        writer.appendFrame(frame.data(), size.width(), size.height(),
                           QDateTime::currentMSecsSinceEpoch() * 1000);
        const qint64 due = (n + 1) * 1000 / 30;
        if (due > clock.elapsed())
            QThread::msleep(ulong(due - clock.elapsed()));
    }
    std::printf("finishing\n");
    std::fflush(stdout);
    const bool finished = writer.finish();
    // The compact rewrite runs after finish(): the process stays for it, to be killed during it.
    writer.waitForCompaction(60000);
    return finished ? 0 : 1;
}
