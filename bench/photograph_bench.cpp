// Decoding a 16000 x 16000 photograph to be shown: the photograph source's reduced decode, which
// reads JPEG and PNG a row at a time into the 8192 x 8192 picture, against Qt's image reader asked
// for the same size, which decodes the whole picture first. Each case reports the peak resident
// memory of its decode (counter peak_MB; the goal is about 300 MB, never above 600 MB) beside its
// time.

#include "sources/photographsource.h"
#include "tests/support/peakmemory.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

namespace {

const QSize pictureSize(16000, 16000);

// A PNG and a JPEG of that size, grey above and light below with a fine grain, written once.
class LargePictures
{
public:
    LargePictures()
    {
        QImage picture(pictureSize, QImage::Format_Grayscale8);
        for (int y = 0; y < picture.height(); ++y) {
            uchar *row = picture.scanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                row[x] = uchar((y < picture.height() / 2 ? 60 : 200) + ((x * 7 + y * 13) & 7));
        }
        png = folder.filePath(QStringLiteral("large.png"));
        jpeg = folder.filePath(QStringLiteral("large.jpg"));
        picture.save(png);
        picture.save(jpeg, "JPG", 90);
    }

    QTemporaryDir folder;
    QString png;
    QString jpeg;
};

LargePictures &pictures()
{
    static LargePictures instance;
    return instance;
}

const QSize shownBox(PhotographSource::MAX_PHOTOGRAPH_SIDE, PhotographSource::MAX_PHOTOGRAPH_SIDE);

QImage sourceDecode(const QString &path)
{
    return PhotographSource::loadPhotograph(path);
}

QImage readerDecode(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setScaledSize(reader.size().scaled(shownBox, Qt::KeepAspectRatio));
    return reader.read();
}

void decode(benchmark::State &state, const QString &path,
            const std::function<QImage(const QString &)> &decoder)
{
    qint64 peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        QImage image = decoder(path);
        benchmark::DoNotOptimize(image.constBits());
        peak = std::max(peak, peakMemoryMB());
    }
    state.counters["peak_MB"] = double(peak);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const LargePictures &large = pictures();
    const struct
    {
        const char *name;
        QString path;
        std::function<QImage(const QString &)> decoder;
    } cases[] = {{"photograph/source_decode/png_16000", large.png, sourceDecode},
                 {"photograph/reader_decode/png_16000", large.png, readerDecode},
                 {"photograph/source_decode/jpeg_16000", large.jpeg, sourceDecode},
                 {"photograph/reader_decode/jpeg_16000", large.jpeg, readerDecode}};
    for (const auto &entry : cases) {
        const QString path = entry.path;
        const auto decoder = entry.decoder;
        benchmark::RegisterBenchmark(
            entry.name, [path, decoder](benchmark::State &state) { decode(state, path, decoder); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
