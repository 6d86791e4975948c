// The scanner's three costs: finding the sheet in a live 1080p frame, straightening and
// cleaning an 8 MP picture's sheet to a 300 dpi A4 page, and reading that page, next to
// Tesseract's own command-line tool on the same picture. All on one core: OpenCV's and
// Tesseract's threads are turned off.
#include "scan/pagedetector.h"
#include "scan/pageflattener.h"
#include "scan/scanpdfwriter.h"
#include "tests/support/deskscene.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

const QSizeF a4(210, 297);

QImage deskPicture(const QSize &cameraSize)
{
    DeskScene::View view;
    view.cameraSize = cameraSize;
    view.tiltDegrees = 15;
    view.rotationDegrees = 10;
    view.lightFalloff = 0.3;
    view.noise = 3;
    const QImage page = DeskScene::printedPage(a4, 300);
    return DeskScene::scene(
        page.scaled(page.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), view);
}

const QImage &frame1080p()
{
    static const QImage frame = deskPicture(QSize(1920, 1080));
    return frame;
}

const QImage &picture8MP()
{
    static const QImage picture = deskPicture(QSize(3264, 2448));
    return picture;
}

// The document page of the 8 MP picture, and its file for the command-line tool.
const ScannedPage &documentPage()
{
    static const ScannedPage page = [] {
        const PageOutline outline = PageDetector::detect(picture8MP());
        return PageFlattener::scan(picture8MP(), outline.corners, outline.found,
                                   PageFlattener::LookDocument);
    }();
    return page;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void detect1080p(benchmark::State &state)
{
    const QImage &frame = frame1080p();
    for (auto _ : state) {
        PageOutline outline = PageDetector::detect(frame);
        benchmark::DoNotOptimize(outline);
    }
    state.SetLabel(PageDetector::detect(frame).found ? "sheet found" : "NO SHEET FOUND");
}

void flattenAndClean8MP(benchmark::State &state)
{
    const QImage &picture = picture8MP();
    const PageOutline outline = PageDetector::detect(picture);
    const auto look = PageFlattener::Look(state.range(0));
    QSizeF paper;
    for (auto _ : state) {
        const ScannedPage page = PageFlattener::scan(picture, outline.corners, outline.found, look);
        paper = page.paperSize;
        benchmark::DoNotOptimize(page.image.constBits());
    }
    state.SetLabel(PageFlattener::lookNames[look]);
}

// Recognition and the PDF of one page; the counter is the PDF's size.
void readA4Page(benchmark::State &state)
{
    const QString path = folder().filePath(QStringLiteral("page.pdf"));
    ScanPdfWriter writer;
    const auto look = PageFlattener::Look(state.range(0));
    const PageOutline outline = PageDetector::detect(picture8MP());
    const ScannedPage page =
        look == PageFlattener::LookDocument
            ? documentPage()
            : PageFlattener::scan(picture8MP(), outline.corners, outline.found, look);
    for (auto _ : state) {
        if (!writer.write(path, {page}, QStringLiteral("eng"))) {
            state.SkipWithError(qPrintable(writer.errorString));
            return;
        }
    }
    state.counters["pdf_kB"] = QFileInfo(path).size() / 1000.0;
    state.counters["words"] = writer.readings.value(0).words;
    state.SetLabel(PageFlattener::lookNames[look]);
}

// Tesseract's own tool on the same document page (as a lossless PNG), writing a PDF too.
void tesseractCommand(benchmark::State &state)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (tool.isEmpty()) {
        state.SkipWithError("the tesseract command (package tesseract-ocr) is not installed");
        return;
    }
    const QString image = folder().filePath(QStringLiteral("page.png"));
    if (!QFileInfo::exists(image))
        documentPage().image.save(image);
    const QString base = folder().filePath(QStringLiteral("tool"));
    for (auto _ : state) {
        QProcess process;
        process.start(tool,
                      {image, base, QStringLiteral("-l"), QStringLiteral("eng"),
                       QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("pdf")});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("tesseract failed");
            return;
        }
    }
    state.counters["pdf_kB"] = QFileInfo(base + QStringLiteral(".pdf")).size() / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    // One core for Tesseract (and its command-line tool) too: OpenMP reads its limit when the
    // library loads, before main, so the program starts itself again with the limit set.
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("scan_bench: restart with OMP_THREAD_LIMIT=1");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    cv::setNumThreads(1);

    benchmark::RegisterBenchmark("scan/detect/1920x1080", detect1080p)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scan/flatten_clean/3264x2448_to_A4_300dpi", flattenAndClean8MP)
        ->DenseRange(PageFlattener::LookColour, PageFlattener::LookDocument)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("scan/read_to_pdf/A4_300dpi", readA4Page)
        ->DenseRange(PageFlattener::LookColour, PageFlattener::LookDocument)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2)
        ->UseRealTime();
    benchmark::RegisterBenchmark("scan/tesseract_command/A4_300dpi", tesseractCommand)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
