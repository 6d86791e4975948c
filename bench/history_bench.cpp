// The drawing history on the largest live picture (3264 x 2448, an 8 MP layer): what the mouse
// release of one stroke costs with its step kept (the changed rectangle found and copied), and
// one undo followed by one redo. Each case reports the bytes the history holds at its end.
//
//   stroke/short   a stroke of 40 px
//   stroke/long    a stroke across a quarter of the picture
//   undoRedo       undo and redo of a long stroke

#include "canvas/imagecanvas.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Stands in for the main window, which hears the stream heartbeat.
class Host : public QWidget
{
    Q_OBJECT

public slots:
    void streamFrameUpdate() {}
};

const QSize pictureSize(3264, 2448);

void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void stroke(QWidget *canvas, QPoint from, QPoint to)
{
    sendMouse(canvas, QEvent::MouseButtonPress, from);
    sendMouse(canvas, QEvent::MouseMove, to);
    sendMouse(canvas, QEvent::MouseButtonRelease, to);
}

// A canvas showing a plain 8 MP picture at a quarter of its size, with the pen chosen.
void prepare(ImageCanvas &canvas)
{
    canvas.resize(pictureSize / 4);
    std::vector<unsigned char> frame(size_t(pictureSize.width()) * pictureSize.height() * 3, 200);
    canvas.imageCaptured(frame.data(), pictureSize.width(), pictureSize.height(), false, false);
    canvas.setMouseMode(ImageCanvas::MouseFreehand);
}

void strokeStep(benchmark::State &state, int length)
{
    Host host;
    ImageCanvas canvas(&host);
    prepare(canvas);
    int i = 0;
    for (auto _ : state) {
        const int x = 10 + (i++ % 300);
        stroke(&canvas, QPoint(x, 10), QPoint(x + length, 10 + length * 3 / 4));
    }
    state.counters["historyMB"] = double(canvas.historyBytes()) / (1024 * 1024);
}

void undoRedo(benchmark::State &state)
{
    Host host;
    ImageCanvas canvas(&host);
    prepare(canvas);
    stroke(&canvas, QPoint(10, 10), QPoint(400, 300));
    for (auto _ : state) {
        canvas.undo();
        canvas.redo();
    }
    state.counters["historyMB"] = double(canvas.historyBytes()) / (1024 * 1024);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("stroke/short", strokeStep, 40)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("stroke/long", strokeStep, 400)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("undoRedo", undoRedo)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "history_bench.moc"
