// The skinned widget kit driven through its public surface with synthetic mouse events on the
// offscreen platform: the long press of image buttons, the looks they paint, the cells of the
// horizontal slider, the folding panel, the nine-piece window frame and dragging by the top.

#include "tests/support/testenvironment.h"
#include "widgets/framelesswindow.h"
#include "widgets/horizontalslider.h"
#include "widgets/imagebutton.h"
#include "widgets/imagewidget.h"
#include "widgets/panel.h"
#include "widgets/slider.h"
#include "widgets/stylewindow.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>

#include <memory>

namespace {

// An image laid on an opaque colour, so that pictures with and without alpha compare alike.
QImage onColour(const QImage &image, const QColor &colour = QColor(255, 0, 255))
{
    // RGB32 has no alpha, so once the image is painted over the fill, each pixel has one definite
    // colour that can be compared.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(colour);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// The largest difference of any colour channel between two equally sized pictures.
int largestDifference(const QImage &a, const QImage &b)
{
    // 256 is more than two channels can ever differ, so pictures of different size never pass a
    // comparison with 0.
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha is left out; callers lay pictures with transparent parts on a colour first.
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// What the widget paints, laid on the colour that grab() fills the widget's background with.
QImage grabbed(QWidget *widget)
{
    // The conversion gives widget pictures the same format as the expected ones.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A skin image as a widget shows it over its own background colour.
QImage asShownBy(QWidget *widget, const QImage &image)
{
    // Uses the palette colour of the widget's own background role, so transparent parts of the
    // skin match what grab() shows behind them.
    return onColour(image, widget->palette().color(widget->backgroundRole()));
}

// A name without a resource gives a null image of size 0 x 0.
QImage skin(const QString &folder, const QString &name)
{
    return QImage(QStringLiteral(":/icons/%1/%2.png").arg(folder, name));
}

// Sends the event straight to the widget and returns when it has been handled. Unlike the QTest
// helpers it lets a test set the held buttons and the global position itself: button is the one
// that changed, NoButton for a move, and buttons are those held after the event.
void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &local, Qt::MouseButton button,
               Qt::MouseButtons buttons, const QPoint &global)
{
    QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A window frame that counts how often it was asked to lay its children out.
class ProbeWindow : public StyleWindow
{
public:
    // Replaces the base class's version, so the count goes up by one for each request.
    void reposition() override { ++repositions; }
    int repositions = 0;
};

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    // The slots run in this order, and each one with a _data partner runs once for each row of
    // that table. Every test builds its own widgets, so none depends on another.
    void holdAfterHalfASecond();
    void noHold_data();
    void noHold();
    void secondPressDoesNotRestartHold();
    void buttonLook_data();
    void buttonLook();
    void unknownSkinGivesEmptyButton();
    void imageWidgetShowsItsImage();

    void sliderCell_data();
    void sliderCell();
    void sliderSignalsEveryEvent();
    void sliderHandle_data();
    void sliderHandle();
    void sliderShowOrHide_data();
    void sliderShowOrHide();

    void panelRows();
    void panelFolding();
    void panelDisabledGroup();
    void panelAdjustingReopens();
    void panelBackground();
    void panelShrinksRowsToFit_data();
    void panelShrinksRowsToFit();
    void panelKeepsMarkedButtonsWhenDisabled();
    void buttonTakesNoFocusAndDimsWhenDisabled();

    void frameFillsEdges_data();
    void frameFillsEdges();
    void expandedCorner();
    void maximizeToggles();
    void backgroundImageSetsSize();
    void drag_data();
    void drag();
};

// --- ImageButton ---

void TestWidgets::holdAfterHalfASecond()
{
    // The parent is declared first and destroyed last. The button, also on the stack, removes
    // itself from its parent before that, so it is not deleted twice.
    QWidget parent;
    ImageButton button(QStringLiteral("ICON_LINE"), &parent, 0, 0);
    parent.show();
    QSignalSpy holds(&button, SIGNAL(hold()));
    QSignalSpy clicks(&button, SIGNAL(clicked()));

    // The point is the middle of the 60 x 44 button, well inside it.
    QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 22));
    // 300 ms stay clearly below the half second, so a hold seen here would be too early.
    QTest::qWait(300);
    QCOMPARE(holds.count(), 0);
    // Polls for up to 2 s, which lets a slow machine deliver the signal late without failing the
    // test.
    QTRY_COMPARE_WITH_TIMEOUT(holds.count(), 1, 2000);
    // Longer than one hold period; a repeating timer would have fired again by now.
    QTest::qWait(600);
    QCOMPARE(holds.count(), 1); // single shot
    QCOMPARE(clicks.count(), 0);

    // The click still arrives on release over the button.
    QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(30, 22));
    // The hold does not use up the press: a long press gives one hold and then one click.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(holds.count(), 1);
}

// Two ways to get no hold: letting go before the half second, which still is a click, and holding
// a button other than the left one, which is neither.
void TestWidgets::noHold_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("releaseAfter");
    QTest::addColumn<int>("expectedClicks");
    QTest::newRow("early release") << int(Qt::LeftButton) << 100 << 1;
    QTest::newRow("right button held") << int(Qt::RightButton) << 800 << 0;
}

void TestWidgets::noHold()
{
    QFETCH(int, button);
    QFETCH(int, releaseAfter);
    QFETCH(int, expectedClicks);
    QWidget parent;
    ImageButton imageButton(QStringLiteral("ICON_LINE"), &parent, 0, 0);
    parent.show();
    QSignalSpy holds(&imageButton, SIGNAL(hold()));
    QSignalSpy clicks(&imageButton, SIGNAL(clicked()));

    // The button travels through the table as an int and is cast back here.
    const Qt::MouseButton pressed = Qt::MouseButton(button);
    QTest::mousePress(&imageButton, pressed, Qt::NoModifier, QPoint(30, 22));
    QTest::qWait(releaseAfter);
    QTest::mouseRelease(&imageButton, pressed, Qt::NoModifier, QPoint(30, 22));
    // The wait after the release is longer than the hold time, so a timer that the release failed
    // to stop would show itself.
    QTest::qWait(800);
    QCOMPARE(holds.count(), 0);
    QCOMPARE(clicks.count(), expectedClicks);
}

// Presses a second mouse button in the middle of a hold. The time must go on counting from the
// first press.
void TestWidgets::secondPressDoesNotRestartHold()
{
    QWidget parent;
    ImageButton button(QStringLiteral("ICON_LINE"), &parent, 0, 0);
    parent.show();
    QSignalSpy holds(&button, SIGNAL(hold()));
    const QPoint inside(30, 22);
    const QPoint global = button.mapToGlobal(inside);

    // The events are made by hand because the second press has to report both buttons as held.
    sendMouse(&button, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton, global);
    QTest::qWait(400);
    // Another button goes down while the left one is still held.
    sendMouse(&button, QEvent::MouseButtonPress, inside, Qt::RightButton,
              Qt::LeftButton | Qt::RightButton, global);
    // Restarted, the hold would come 900 ms after the first press; it comes at 500.
    QTest::qWait(250);
    // 650 ms have passed since the first press, which is after 500 and before 900, so the count
    // tells the two cases apart.
    QCOMPARE(holds.count(), 1);
    // Released in reverse order, each event naming the buttons that are still down after it.
    sendMouse(&button, QEvent::MouseButtonRelease, inside, Qt::RightButton, Qt::LeftButton, global);
    sendMouse(&button, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton, global);
}

// The rows fix which look wins: checked or pressed shows Click, otherwise hovered shows Over,
// otherwise Normal. A look that the skin lacks falls back to Normal.
void TestWidgets::buttonLook_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QString>("expectedFolder");
    const QString freeze = QStringLiteral("ICON_FREEZE");
    QTest::newRow("at rest") << freeze << false << false << false << QStringLiteral("Normal");
    QTest::newRow("checked, mouse away")
        << freeze << true << false << false << QStringLiteral("Click");
    // Being checked outranks the mouse: the button keeps its Click image and does not change to
    // Over.
    QTest::newRow("checked and hovered")
        << freeze << true << false << true << QStringLiteral("Click");
    QTest::newRow("pressed") << freeze << false << true << false << QStringLiteral("Click");
    QTest::newRow("hovered") << freeze << false << false << true << QStringLiteral("Over");
    // A skin with a Normal image only shows it in every state.
    const QString scale = QStringLiteral("TIME_SLIDE_INTERVAL");
    QTest::newRow("no Click image, checked")
        << scale << true << false << false << QStringLiteral("Normal");
    QTest::newRow("no Over image, hovered")
        << scale << false << false << true << QStringLiteral("Normal");
}

// Puts the button into the state of the row and compares its painted picture with the skin image,
// pixel by pixel. Nothing needs to be shown on screen for that, as grab() paints a hidden widget
// too.
void TestWidgets::buttonLook()
{
    QFETCH(QString, name);
    QFETCH(bool, checked);
    QFETCH(bool, down);
    QFETCH(bool, hovered);
    QFETCH(QString, expectedFolder);
    QWidget parent;
    ImageButton button(name, &parent, 10, 20);
    QCOMPARE(button.pos(), QPoint(10, 20));
    button.setCheckable(true);
    button.setChecked(checked);
    button.setDown(down);
    if (hovered) {
        // The hover is made with an Enter event, so the result does not depend on where a real
        // pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&button, &enter);
    }
    // The size is that of the Normal image, whichever look is being shown.
    const QImage expected = skin(QStringLiteral("Normal"), name);
    QCOMPARE(button.size(), expected.size());
    QCOMPARE(largestDifference(grabbed(&button), asShownBy(&button, skin(expectedFolder, name))),
             0);
}

// An unknown name must leave a button of no size instead of failing, and the button must remain
// usable for a later skin.
void TestWidgets::unknownSkinGivesEmptyButton()
{
    QWidget parent;
    ImageButton button(QStringLiteral("NO_SUCH_SKIN"), QStringLiteral("tip"), &parent, 3, 4);
    QCOMPARE(button.size(), QSize(0, 0));
    QCOMPARE(button.toolTip(), QStringLiteral("tip"));
    // A later skin gives the button its size.
    button.setImage(QStringLiteral("POPUP_BUTTON"));
    QCOMPARE(button.size(), QSize(78, 20));
}

// The widget takes exactly the size of its picture and paints it unscaled.
void TestWidgets::imageWidgetShowsItsImage()
{
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    // One different pixel in the last corner reveals a picture that is shifted, cut or stretched,
    // which a single colour would hide.
    picture.setPixelColor(6, 4, QColor(250, 250, 0));
    QWidget parent;
    ImageWidget widget(picture, &parent);
    QCOMPARE(widget.size(), QSize(7, 5));
    // Equal minimum and maximum mean that the size is fixed, so a layout cannot stretch the
    // picture.
    QCOMPARE(widget.minimumSize(), widget.maximumSize());
    QCOMPARE(largestDifference(grabbed(&widget), picture), 0);
}

// --- HorizontalSlider ---

void TestWidgets::sliderCell_data()
{
    // The track leaves out 6 px at each end and is divided into maximum - minimum + 1 equal cells.
    // The value is the minimum plus the number of the cell under x, kept within the range.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("expected");
    // 112 px, 0..99: 100 cells of exactly 1 px from x = 6.
    QTest::newRow("track start") << 112 << 0 << 99 << 6 << 0;
    // 105 - 6 = 99 is the last whole pixel of the track and so falls into cell 99.
    QTest::newRow("last cell") << 112 << 0 << 99 << 105 << 99;
    QTest::newRow("left of the track") << 112 << 0 << 99 << 0 << 0;
    // 59 - 6 = 53, and with cells of 1 px that is the value itself.
    QTest::newRow("middle") << 112 << 0 << 99 << 59 << 53;
    QTest::newRow("right edge") << 112 << 0 << 99 << 111 << 99;
    // Positions far outside, as a drag beyond the widget gives them, end at the maximum.
    QTest::newRow("far right") << 112 << 0 << 99 << 5000 << 99;
    // 10..19 on 112 px: cells of 10 px.
    QTest::newRow("offset range, first cell") << 112 << 10 << 19 << 15 << 10;
    // x = 15 is 9 px into the track and still in the first cell; x = 16 is 10 px in and begins the
    // second. The two rows together fix the border between cells.
    QTest::newRow("offset range, second cell") << 112 << 10 << 19 << 16 << 11;
    QTest::newRow("offset range, last cell") << 112 << 10 << 19 << 105 << 19;
    QTest::newRow("minimum equals maximum, left") << 112 << 7 << 7 << 0 << 7;
    // The single cell is 100 px wide, and x = 111 lies 105 px in, past its end, so the result has
    // to be held at 7.
    QTest::newRow("minimum equals maximum, right") << 112 << 7 << 7 << 111 << 7;
    // Degenerate geometry gives a value in range, never an undefined conversion.
    QTest::newRow("range without cells") << 112 << 5 << 4 << 50 << 5;
    // A slider of 12 px has nothing left between its two margins. A press at the start of the
    // track gives the minimum, one further right the maximum.
    QTest::newRow("track without width, at its start") << 12 << 0 << 9 << 6 << 0;
    QTest::newRow("track without width, right of it") << 12 << 0 << 9 << 10 << 9;
}

// Presses once at the x of the row and reads the value from the signal, as a user of the slider
// would get it.
void TestWidgets::sliderCell()
{
    QFETCH(int, width);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, x);
    QFETCH(int, expected);
    QWidget parent;
    HorizontalSlider slider(QImage(QStringLiteral(":/icons/Background/FILM_SCROLL_BAR.png")),
                            &parent);
    slider.setFixedSize(width, 10);
    slider.setRange(minimum, maximum);
    // Attached after the size and the range are set, so the count below covers the press alone.
    QSignalSpy changes(&slider, SIGNAL(valueChanged(int)));
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toInt(), expected);
}

// Goes through a whole drag with tracks of 1 px a cell, so each value is the rounded x minus 6.
// Press, moves with a button held and release each signal once, even when the value stays the
// same.
void TestWidgets::sliderSignalsEveryEvent()
{
    QWidget parent;
    HorizontalSlider slider(QImage(QStringLiteral(":/icons/Background/FILM_SCROLL_BAR.png")),
                            &parent);
    slider.setFixedSize(112, 10);
    slider.setRange(0, 99);
    QSignalSpy changes(&slider, SIGNAL(valueChanged(int)));
    // The global position stays the same throughout while the values change, so they must come
    // from the local one.
    const QPoint global(0, 0);

    sendMouse(&slider, QEvent::MouseButtonPress, QPointF(20, 5), Qt::LeftButton, Qt::LeftButton,
              global);
    sendMouse(&slider, QEvent::MouseMove, QPointF(20, 5), Qt::NoButton, Qt::LeftButton, global);
    sendMouse(&slider, QEvent::MouseMove, QPointF(30.4, 5), Qt::NoButton, Qt::LeftButton, global);
    sendMouse(&slider, QEvent::MouseButtonRelease, QPointF(40.6, 5), Qt::LeftButton, Qt::NoButton,
              global);
    // A move without a button held is no drag.
    sendMouse(&slider, QEvent::MouseMove, QPointF(80, 5), Qt::NoButton, Qt::NoButton, global);

    // One press, two moves and one release; the last move, with no button held, adds nothing.
    QCOMPARE(changes.count(), 4);
    QCOMPARE(changes.at(0).at(0).toInt(), 14);
    QCOMPARE(changes.at(1).at(0).toInt(), 14); // unchanged, still signalled
    QCOMPARE(changes.at(2).at(0).toInt(), 24); // x rounded to 30
    QCOMPARE(changes.at(3).at(0).toInt(), 35); // x rounded to 41
}

void TestWidgets::sliderHandle_data()
{
    // The handle is centred on the middle of the value's cell and then kept 6 px away from either
    // end, so its left edge runs from 6 to 200 - 22 - 6 = 172.
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expectedLeft");
    // 200 px, 0..100, handle 22: cells of 188 / 101 px.
    QTest::newRow("beyond the maximum") << 150 << 200 - 22 - 6;
    // The centre would be 100.5 * 188 / 101 + 6, about 193, and the left edge 182; the end of the
    // track holds it at 172.
    QTest::newRow("maximum") << 100 << 172;
    QTest::newRow("middle") << 50 << 89; // 50.5 * 188 / 101 = 94, + 6 - 11
    // The middle of the first cell is not quite 7 px from the edge, so half the handle would stick
    // out to the left; it is held at 6.
    QTest::newRow("minimum") << 0 << 6;
    QTest::newRow("below the minimum") << -40 << 6;
}

void TestWidgets::sliderHandle()
{
    QFETCH(int, value);
    QFETCH(int, expectedLeft);
    // A small image of one colour stays pure red however far it is stretched, so the handle's
    // outline can be found by exact comparison.
    QImage handle(4, 4, QImage::Format_RGB32);
    handle.fill(QColor(255, 0, 0));
    QWidget parent;
    HorizontalSlider slider(handle, &parent);
    slider.setFixedSize(200, 10);
    slider.setRange(0, 100);
    slider.setHandleWidth(22);
    QSignalSpy changes(&slider, SIGNAL(valueChanged(int)));
    slider.setValue(value);
    // Setting the value from code is silent; the signal belongs to mouse events. Otherwise a
    // listener that sets the value in return would be called again.
    QCOMPARE(changes.count(), 0);

    const QImage picture = grabbed(&slider);
    const QRgb red = qRgb(255, 0, 0);
    // The handle: 22 px from its left edge, height - 4 rows from the top.
    for (int x = 0; x < 200; ++x) {
        const bool inHandle = x >= expectedLeft && x < expectedLeft + 22;
        QVERIFY2((picture.pixel(x, 0) == red) == inHandle, qPrintable(QString::number(x)));
        QVERIFY2((picture.pixel(x, 5) == red) == inHandle, qPrintable(QString::number(x)));
        QVERIFY(picture.pixel(x, 6) != red);
    }
}

void TestWidgets::sliderShowOrHide_data()
{
    // The last row matters because a child of a window not yet shown is never visible; the toggle
    // must go by whether the slider itself was hidden.
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("startHidden");
    QTest::newRow("shown window, hidden slider") << true << true;
    QTest::newRow("shown window, shown slider") << true << false;
    QTest::newRow("window not yet shown") << false << true;
}

// Toggles twice: the first call must turn the slider's own state round, the second must bring it
// back.
void TestWidgets::sliderShowOrHide()
{
    QFETCH(bool, windowShown);
    QFETCH(bool, startHidden);
    QWidget window;
    Slider slider(Qt::Vertical, &window);
    QCOMPARE(slider.styleSheet(), QString::fromLatin1(Slider::styleSheetText));
    QCOMPARE(slider.orientation(), Qt::Vertical);
    slider.setVisible(!startHidden);
    if (windowShown)
        window.show();
    slider.showOrHide();
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also depend
    // on the window.
    QCOMPARE(slider.isHidden(), !startHidden);
    slider.showOrHide();
    QCOMPARE(slider.isHidden(), startHidden);
}

// --- Panel ---

namespace {

// A panel with two filled groups in a shown window, ready for clicks. The window comes first
// because the panel is made as its child and deleted by it; the buttons in turn belong to the
// panel.
struct PanelFixture
{
    QWidget window;
    Panel *panel = new Panel(&window);
    QList<ImageButton *> first;
    QList<ImageButton *> second;

    // Two groups: "Tools" with three buttons, "View" with two.
    PanelFixture()
    {
        panel->addGroup(QStringLiteral("Tools"));
        // A button goes into the group added last, so the order of these calls decides the
        // grouping.
        for (const char *name : {"ICON_LINE", "ICON_CIRCLE", "ICON_ARROW"}) {
            first << new ImageButton(QString::fromLatin1(name), panel, 0, 0);
            panel->addButton(first.last());
        }
        panel->addGroup(QStringLiteral("View"));
        for (const char *name : {"ICON_ZOOM_IN", "ICON_ZOOM_OUT"}) {
            second << new ImageButton(QString::fromLatin1(name), panel, 0, 0);
            panel->addButton(second.last());
        }
        // Comes after all groups and buttons have been added and before the panel is given its
        // height.
        panel->finishAdding();
        panel->setFixedHeight(400);
        window.resize(300, 450);
        window.show();
        settle();
    }

    // Carries out pending layout work at once and handles the events it causes. Call it after a
    // change and before reading positions, which may otherwise be the old ones.
    void settle() const
    {
        // The cast selects QWidget's own layout() function for the call.
        static_cast<QWidget *>(panel)->layout()->activate();
        QCoreApplication::processEvents();
    }

    // The title buttons, in order.
    QList<ImageButton *> titles() const
    {
        // The panel makes its title buttons itself and the fixture keeps no pointers to them, so
        // they are found as the image buttons that it did not create.
        QList<ImageButton *> found;
        for (ImageButton *button : panel->findChildren<ImageButton *>())
            if (!first.contains(button) && !second.contains(button))
                found << button;
        // The order in which children are found says nothing about their place, so they are sorted
        // from top to bottom. This needs a settled layout.
        std::sort(found.begin(), found.end(),
                  [](ImageButton *a, ImageButton *b) { return a->y() < b->y(); });
        return found;
    }
};

// What a title button of that skin and text looks like.
QImage titleLook(const QString &skinName, const QString &text)
{
    // Paints a separate button with the skin, font and text colour expected of a title, so the
    // comparison includes the lettering and not just the background.
    QWidget parent;
    ImageButton reference(skinName, &parent, 0, 0);
    reference.setText(text);
    reference.setFont(QFont(QStringLiteral("Arial"), 10));
    reference.setTextColor(Qt::white);
    return grabbed(&reference);
}

} // namespace

// Checks the grid from top to bottom: the first title at 5, its rows at 25 and 69, the second
// title at 113 and its buttons at 133.
void TestWidgets::panelRows()
{
    PanelFixture f;
    QCOMPARE(f.panel->width(), 135);
    const QList<ImageButton *> titles = f.titles();
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles.at(0)->size(), QSize(120, 20));
    QCOMPARE(titles.at(0)->y(), 5); // top margin
    // Three buttons take two rows, two to a row, left to right.
    QCOMPARE(f.first.at(0)->y(), titles.at(0)->y() + 20);
    QCOMPARE(f.first.at(1)->y(), f.first.at(0)->y());
    // At least one button width to the right; the exact gap between the columns is left open.
    QVERIFY(f.first.at(1)->x() >= f.first.at(0)->x() + 60);
    QCOMPARE(f.first.at(2)->y(), f.first.at(0)->y() + 44);
    // An odd last button stays in the left column and is not centred in its row.
    QCOMPARE(f.first.at(2)->x(), f.first.at(0)->x());
    // The next group starts on a fresh row, with no gap.
    QCOMPARE(titles.at(1)->y(), f.first.at(2)->y() + 44);
    QCOMPARE(f.second.at(0)->y(), titles.at(1)->y() + 20);
}

// Clicks the first title three times, so the group closes, opens and closes again. The second
// group must keep its buttons throughout and only change its place.
void TestWidgets::panelFolding()
{
    PanelFixture f;
    // Called before the first look, as the program's way of bringing the groups into their open
    // state.
    f.panel->finishAdjusting();
    f.settle();
    ImageButton *tools = f.titles().at(0);
    ImageButton *view = f.titles().at(1);
    // The two looks differ by skin name; the text is the same in both.
    const QImage open = titleLook(QStringLiteral("TOOL_TITLE_OPEN"), QStringLiteral("Tools"));
    const QImage closed = titleLook(QStringLiteral("TOOL_TITLE_CLOSE"), QStringLiteral("Tools"));
    QCOMPARE(largestDifference(grabbed(tools), open), 0);

    QTest::mouseClick(tools, Qt::LeftButton);
    f.settle();
    for (ImageButton *member : f.first)
        QVERIFY(member->isHidden());
    for (ImageButton *member : f.second)
        QVERIFY(!member->isHidden());
    QTest::mouseClick(tools, Qt::LeftButton);
    f.settle();
    for (ImageButton *member : f.first)
        QVERIFY(!member->isHidden());
    QCOMPARE(largestDifference(grabbed(tools), open), 0);

    // Folded, the group below moves up under the title.
    QTest::mouseClick(tools, Qt::LeftButton);
    f.settle();
    // Takes away any hover left by the click, so the title is compared in its resting look.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tools, &leave);
    QCOMPARE(largestDifference(grabbed(tools), closed), 0);
    // With no rows left between them, the second title is directly below the first, one title
    // height of 20 px further down.
    QCOMPARE(view->y(), tools->y() + 20);
}

// A group whose buttons are all disabled has nothing to show: it folds, its title looks closed,
// and a click on the title does not open it.
void TestWidgets::panelDisabledGroup()
{
    PanelFixture f;
    // Disabling alone is not what is tested here; the panel takes the new state into account when
    // finishAdjusting is called.
    for (ImageButton *member : f.first)
        member->setEnabled(false);
    f.panel->finishAdjusting();
    f.settle();
    for (ImageButton *member : f.first)
        QVERIFY(member->isHidden());
    ImageButton *tools = f.titles().at(0);
    QTest::mouseClick(tools, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tools, &leave);
    for (ImageButton *member : f.first)
        QVERIFY(member->isHidden());
    QCOMPARE(largestDifference(grabbed(tools), titleLook(QStringLiteral("TOOL_TITLE_CLOSE"),
                                                         QStringLiteral("Tools"))),
             0);
}

// Folding by hand lasts until the next finishAdjusting, which opens the groups again but keeps
// disabled buttons away.
void TestWidgets::panelAdjustingReopens()
{
    PanelFixture f;
    f.second.at(1)->setEnabled(false);
    f.panel->finishAdjusting();
    const QList<ImageButton *> titles = f.titles();
    // Both groups are folded by the user's way, through their titles, so there is something to
    // reopen.
    QTest::mouseClick(titles.at(0), Qt::LeftButton);
    QTest::mouseClick(titles.at(1), Qt::LeftButton);
    QVERIFY(f.first.at(0)->isHidden());
    QVERIFY(f.second.at(0)->isHidden());

    f.panel->finishAdjusting();
    for (ImageButton *member : f.first)
        QVERIFY(!member->isHidden());
    QVERIFY(!f.second.at(0)->isHidden());
    QVERIFY(f.second.at(1)->isHidden()); // disabled stays away
    for (ImageButton *title : titles) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(title, &leave);
        // The title's own text goes into the reference picture, so the same check serves both
        // groups.
        QCOMPARE(largestDifference(grabbed(title),
                                   titleLook(QStringLiteral("TOOL_TITLE_OPEN"), title->text())),
                 0);
    }
}

// Uses a panel without groups, so nothing covers the background and all of it can be compared.
void TestWidgets::panelBackground()
{
    QWidget window;
    Panel *panel = new Panel(&window);
    panel->finishAdding();
    panel->setFixedHeight(400);
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(panel->size(), QSize(135, 400));

    const QImage top(QStringLiteral(":/icons/Background_Sub/ICON_BK_TOP.png"));
    const QImage middle(QStringLiteral(":/icons/Background_Sub/ICON_BK_MID.png"));
    const QImage bottom(QStringLiteral(":/icons/Background_Sub/ICON_BK_BOT.png"));
    // The format keeps transparency, because the three pieces may have see-through parts; these
    // get the panel's background colour in the comparison below.
    QImage expected(135, 400, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, top);
        // The end pieces take 10 px each, and the middle one is stretched over the 380 px between
        // them.
        painter.drawImage(QRect(0, 10, 135, 380), middle);
        painter.drawImage(0, 390, bottom);
    }
    QCOMPARE(largestDifference(grabbed(panel), asShownBy(panel, expected)), 0);
}

// --- StyleWindow and FramelessWindow ---

void TestWidgets::frameFillsEdges_data()
{
    // The second size is odd in both directions and so shows gaps or overlaps that an even size
    // may hide.
    QTest::addColumn<QSize>("size");
    QTest::newRow("640 x 480") << QSize(640, 480);
    QTest::newRow("777 x 555") << QSize(777, 555);
}

// Builds the frame from the same skin images with the expected geometry and compares the whole
// window with it, so a piece that is a pixel off fails.
void TestWidgets::frameFillsEdges()
{
    QFETCH(QSize, size);
    ProbeWindow window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read after the window is exposed, since showing it may already have asked for a layout.
    const int before = window.repositions;
    window.resize(size);
    QTRY_COMPARE(window.size(), size);
    QCoreApplication::processEvents();
    // One resize must lead to exactly one layout request, neither none nor several.
    QCOMPARE(window.repositions, before + 1);

    // The frame with an empty top-left corner, piece by piece.
    const int w = size.width();
    const int h = size.height();
    const QString sub = QStringLiteral(":/icons/Background_Sub/");
    QImage expected(size, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter p(&expected);
        // The order of painting counts where pieces overlap: the left edge is drawn after the top
        // band and covers its first 3 px.
        p.drawImage(QRect(0, 0, w - 82, 52), QImage(sub + "VIDEO_FRAME_TOP_MID.png"));
        p.drawImage(w - 82, 0, QImage(sub + "VIDEO_FRAME_TOP_RIGHT_MAC.png"));
        p.drawImage(QRect(0, 0, 3, h - 81), QImage(sub + "VIDEO_FRAME_MID_LEFT.png"));
        // The right edge begins below the 52 px corner piece, while the left one starts at the
        // very top because its corner is empty.
        p.drawImage(QRect(w - 3, 52, 3, h - 52 - 81), QImage(sub + "VIDEO_FRAME_MID_RIGHT.png"));
        p.drawImage(0, h - 81, QImage(sub + "VIDEO_FRAME_BOT_LEFT.png"));
        // The band runs from the 10 px left piece to the 204 px right piece. At a width of 640 it
        // is 426 px wide and covers columns 10 to 435.
        p.drawImage(QRect(10, h - 81, w - 214, 81), QImage(sub + "VIDEO_FRAME_BOT_MID.png"));
        p.drawImage(w - 204, h - 81,
                    QImage(QStringLiteral(":/icons/Quillon/VIDEO_FRAME_BOT_RIGHT.png")));
        // The inside is one plain colour, taken from the first pixel of its image.
        p.fillRect(QRect(3, 52, w - 6, h - 52 - 81),
                   QImage(sub + "VIDEO_FRAME_MID_MID.png").pixelColor(0, 0));
    }
    QCOMPARE(largestDifference(grabbed(&window), expected), 0);
}

// When expanded, the empty top-left corner is filled by a piece of 460 x 53 px, and the top band
// gives way to it.
void TestWidgets::expandedCorner()
{
    ProbeWindow window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setExpanded(true);
    const QImage corner(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_TOP_LEFT_EXPANDED.png"));
    const QImage topMiddle(QStringLiteral(":/icons/Background_Sub/VIDEO_FRAME_TOP_MID.png"));
    const QImage picture = grabbed(&window);
    // Converted first because QImage compares as unequal when the formats differ.
    QCOMPARE(picture.copy(0, 0, 460, 53), corner.convertToFormat(QImage::Format_RGB32));
    // The top band begins right of the corner and still ends at the right corner piece.
    for (int y = 0; y < 52; ++y) {
        // Column 460 is the first one right of the corner and must show the first column of the
        // band's image, so the band is stretched anew and not just covered.
        QCOMPARE(picture.pixel(460, y), topMiddle.pixel(0, y));
        // The right corner piece starts at 800 - 82 = 718, so column 717 is the last of the band.
        QCOMPARE(picture.pixel(800 - 83, y), topMiddle.pixel(topMiddle.width() - 1, y));
    }
}

// The same call maximizes and restores. The window system may act later, so each state is waited
// for before the next call.
void TestWidgets::maximizeToggles()
{
    ProbeWindow window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.maximize();
    QTRY_VERIFY(window.isMaximized());
    window.maximize();
    QTRY_VERIFY(!window.isMaximized());
    // Restoring must also bring back the size from before, not just clear the maximized state.
    QTRY_COMPARE(window.size(), QSize(400, 300));
}

// A window made with a background image takes its size from it, cannot be made smaller, and shows
// the image unchanged.
void TestWidgets::backgroundImageSetsSize()
{
    QImage background(120, 80, QImage::Format_RGB32);
    background.fill(QColor(0, 90, 160));
    FramelessWindow window(background, true, nullptr);
    QCOMPARE(window.size(), QSize(120, 80));
    QCOMPARE(window.minimumSize(), QSize(120, 80));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    // The mask separates the window's type from the hints that share the same flags value.
    QCOMPARE(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(largestDifference(grabbed(&window), background), 0);
}

// A drag starts in the top rows, 0 to 25, after y has been rounded to a whole pixel. It also needs
// the left button and a window that is not maximized.
void TestWidgets::drag_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("moves");
    QTest::newRow("y 25") << 25.0 << int(Qt::LeftButton) << false << true;
    QTest::newRow("y 0") << 0.0 << int(Qt::LeftButton) << false << true;
    QTest::newRow("y 25.4 rounds to 25") << 25.4 << int(Qt::LeftButton) << false << true;
    QTest::newRow("y 25.6 rounds to 26") << 25.6 << int(Qt::LeftButton) << false << false;
    QTest::newRow("y 26") << 26.0 << int(Qt::LeftButton) << false << false;
    QTest::newRow("right button") << 10.0 << int(Qt::RightButton) << false << false;
    QTest::newRow("maximized") << 10.0 << int(Qt::LeftButton) << true << false;
}

// Runs press, move and release by hand and compares the window's position with the global distance
// moved.
void TestWidgets::drag()
{
    QFETCH(double, y);
    QFETCH(int, button);
    QFETCH(bool, maximized);
    QFETCH(bool, moves);
    QImage background(200, 100, QImage::Format_RGB32);
    background.fill(Qt::darkGray);
    FramelessWindow window(background, true, nullptr);
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (maximized) {
        window.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(window.isMaximized());
    }
    // Read after maximizing, so it is the right reference for the row in which the window must
    // stay where it is.
    const QPoint start = window.pos();
    const QPointF local(40, y);
    // toPoint() rounds like the window does in the rows above, so the global point belongs to the
    // same pixel.
    const QPoint global = window.mapToGlobal(local.toPoint());
    const QPoint step(30, 40);

    const Qt::MouseButton pressed = Qt::MouseButton(button);
    // The move names no changed button but still reports the pressed one as held, as a real drag
    // does.
    sendMouse(&window, QEvent::MouseButtonPress, local, pressed, pressed, global);
    sendMouse(&window, QEvent::MouseMove, local + step, Qt::NoButton, pressed, global + step);
    sendMouse(&window, QEvent::MouseButtonRelease, local + step, pressed, Qt::NoButton,
              global + step);
    // The window must follow by exactly the step: from 100, 100 it would go to 130, 140.
    QCOMPARE(window.pos(), moves ? start + step : start);

    // After the release a move with the button held again but no new press drags nothing.
    const QPoint after = window.pos();
    // A drag that the release failed to end would move the window a further step here.
    sendMouse(&window, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton,
              global + step + step);
    QCOMPARE(window.pos(), after);
}

void TestWidgets::panelShrinksRowsToFit_data()
{
    // The same two groups as in the other panel tests, with the height as the only thing that
    // varies.
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("memberSize");
    // Two titles (40 px) and three rows of 44 px within 5 px margins: 182 px fit as they are.
    QTest::newRow("room enough") << 400 << QSize(60, 44);
    QTest::newRow("just enough") << 182 << QSize(60, 44);
    // 140 px inside the margins: 100 px for 132 px of rows, scale 0.757.
    QTest::newRow("short") << 150 << QSize(45, 33);
}

// Rows that would be higher than the panel shrink alike, by whole pixels, so that no two
// buttons overlap and none leaves the panel.
void TestWidgets::panelShrinksRowsToFit()
{
    QFETCH(int, height);
    QFETCH(QSize, memberSize);
    PanelFixture f;
    f.panel->setFixedHeight(height);
    // Brings the rows into line with the new height before the positions are read.
    f.panel->finishAdjusting();
    f.settle();
    QList<QRect> places;
    // Goes through titles and members alike and compares each with all those before it, so every
    // pair is checked once.
    for (ImageButton *button : f.panel->findChildren<ImageButton *>()) {
        QVERIFY(f.panel->rect().contains(button->geometry()));
        for (const QRect &other : qAsConst(places))
            QVERIFY(!other.intersects(button->geometry()));
        places << button->geometry();
    }
    for (ImageButton *member : f.first + f.second)
        QCOMPARE(member->size(), memberSize);
    for (ImageButton *title : f.titles())
        QCOMPARE(title->size(), QSize(120, 20));
    // Folding the first group gives the room back.
    QTest::mouseClick(f.titles().at(0), Qt::LeftButton);
    f.settle();
    // Two titles and one row need 84 px, which fit into the 140 px of the lowest panel, so the
    // second group returns to full size in each row of the table.
    QCOMPARE(f.second.at(0)->size(), QSize(60, 44));
}

// A disabled button marked as shown when disabled stays in the panel; another disabled one goes.
void TestWidgets::panelKeepsMarkedButtonsWhenDisabled()
{
    PanelFixture f;
    // The mark is set before finishAdjusting, which decides what stays.
    f.panel->setShownWhenDisabled(f.first.at(0));
    f.first.at(0)->setEnabled(false);
    f.first.at(1)->setEnabled(false);
    f.panel->finishAdjusting();
    QVERIFY(!f.first.at(0)->isHidden());
    QVERIFY(f.first.at(1)->isHidden());
    QTest::mouseClick(f.titles().at(0), Qt::LeftButton);
    // The mark protects against being disabled, not against folding: a closed group hides this
    // button like the others.
    QVERIFY(f.first.at(0)->isHidden());
    QTest::mouseClick(f.titles().at(0), Qt::LeftButton);
    QVERIFY(!f.first.at(0)->isHidden());
    // Opening the group again must not bring back the disabled button that has no mark.
    QVERIFY(f.first.at(1)->isHidden());
}

// A click leaves the keyboard focus where it was, so Space never presses the button again; a
// disabled button is drawn dimmed.
void TestWidgets::buttonTakesNoFocusAndDimsWhenDisabled()
{
    QWidget window;
    auto *field = new QLineEdit(&window);
    // Placed below the 44 px high button, so the click cannot land on the field.
    field->move(0, 60);
    ImageButton button(QStringLiteral("ICON_LINE"), &window, 0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The field holds the focus first, so a button that took it would be noticed.
    field->setFocus();
    QSignalSpy clicks(&button, SIGNAL(clicked()));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(!button.hasFocus());
    QCOMPARE(QApplication::focusWidget(), field);
    // A key goes where the focus is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Had the click moved the focus, Space would have pressed the button and made the count 2.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);

    const QImage enabled = grabbed(&button);
    button.setEnabled(false);
    const QImage disabled = grabbed(&button);
    // Asks for a clear difference in at least one channel, 40 of 255, without fixing how the
    // dimming is done.
    QVERIFY(largestDifference(enabled, disabled) > 40);
}

TAVOLUX_TEST_MAIN(TestWidgets)
#include "test_widgets.moc"
