// Thumbnails per second for 12-megapixel JPEG photographs: the strip's loader, which decodes at
// reduced size, against a full decode followed by a smooth scale.

#include "browser/thumbnailloader.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The 4000 x 3000 here also goes into the benchmarks' names in main, so changing the size renames
// them.
const QSize photographSize(4000, 3000);
const int photographCount = 4;

// A folder of photograph-like JPEGs: smooth gradients under a fine grain, so that the files have
// the size and the decoding cost of real pictures.
class PhotographFolder
{
public:
    // The seed is fixed, so each run draws the same pictures. One generator runs on through the
    // files, which gives each its own grain, and n * 40 shifts the red from file to file.
    PhotographFolder()
    {
        QRandomGenerator random(12);
        for (int n = 0; n < photographCount; ++n) {
            QImage image(photographSize, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const int noise = int(random.bounded(6));
                    // The mask wraps a channel instead of clamping it, which leaves an edge where
                    // it passes 255: in file 3 at x = 3999, red is 254 + 120 + noise, so with
                    // noise 5 the sum 379 becomes 123.
                    row[x] = qRgb((x * 255 / image.width() + noise + n * 40) & 0xff,
                                  (y * 255 / image.height() + noise) & 0xff,
                                  ((x + y) * 127 / image.width() + noise) & 0xff);
                }
            }
            const QString path = folder.filePath(QStringLiteral("photo %1.jpg").arg(n));
            image.save(path, "JPG", 90);
            paths << path;
            bytes += QFileInfo(path).size();
        }
    }

    // What a label says of the files.
    std::string description() const
    {
        // Whole-number division, rounded down twice: 10000000 bytes in 4 files are 2500000 each,
        // shown as 2441 KiB.
        return QStringLiteral("%1 KiB per file").arg(bytes / paths.size() / 1024).toStdString();
    }

    // Deletes the files when the object is destroyed, so the paths hold only as long as it lives.
    QTemporaryDir folder;
    QStringList paths;
    qint64 bytes = 0;
};

// The first call writes the files and later calls share them; the folder goes when the process
// exits normally.
PhotographFolder &photographs()
{
    static PhotographFolder instance;
    return instance;
}

void fullDecode(benchmark::State &state)
{
    const QStringList &paths = photographs().paths;
    int next = 0;
    for (auto _ : state) {
        // Reading the file counts in the time along with decoding all its pixels. The index goes
        // round the files: 0, 1, 2, 3, 0.
        const QImage image(paths.at(next++ % paths.size()));
        QImage thumbnail =
            image.scaled(ThumbnailLoader::THUMBNAIL_WIDTH, ThumbnailLoader::THUMBNAIL_HEIGHT,
                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
    // One thumbnail per iteration, so the items per second reported are thumbnails per second.
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(photographs().description());
}

void scaledDecode(benchmark::State &state)
{
    const QStringList &paths = photographs().paths;
    int next = 0;
    for (auto _ : state) {
        // Takes the files in the same turn as fullDecode, so the two times compare like with like.
        QImage thumbnail = ThumbnailLoader::loadThumbnail(paths.at(next++ % paths.size()));
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(photographs().description());
}

// As the strip makes them: each file also checked for damaged or missing data.
void checkedDecode(benchmark::State &state)
{
    const QStringList &paths = photographs().paths;
    int next = 0;
    // Kept outside the loop and not read: only the time of the call matters here.
    QString problem;
    for (auto _ : state) {
        QImage thumbnail =
            ThumbnailLoader::loadThumbnail(paths.at(next++ % paths.size()), nullptr, &problem);
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(photographs().description());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString size =
        QStringLiteral("%1x%2").arg(photographSize.width()).arg(photographSize.height());
    benchmark::RegisterBenchmark(qPrintable(QStringLiteral("thumbnail/full_decode/") + size),
                                 fullDecode)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(qPrintable(QStringLiteral("thumbnail/scaled_decode/") + size),
                                 scaledDecode)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(qPrintable(QStringLiteral("thumbnail/checked_decode/") + size),
                                 checkedDecode)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so a mistyped one ends the run before any
    // photograph is written.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Writes the photographs now, so that encoding them falls outside every benchmark.
    photographs();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
