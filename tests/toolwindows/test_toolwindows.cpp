/*
 * Opens the tool windows of a real MainWindow through simulated clicks, keys and direct
 * construction, then checks what they did to the canvas, the stored settings, the panel buttons
 * and the picture overlay. Before each case init() writes known settings and then builds a new
 * main window, and cleanup() destroys it; cases that need a camera or other stored values tear
 * that window down and build their own. Dialogs block the call that opens them, so whatever is to
 * answer one has to be in place before the step that opens it. Functions ending in _data fill the
 * tables that their namesakes read with QFETCH. A failed check returns from its function at once,
 * which is why shared state is put back before the checks where it matters.
 */
#include "app/config.h"
#include "app/startup.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "outputs/virtualcamera/virtualcamera.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/record/moviecheck.h"
#include "tests/support/captionedbutton.h"
#include "tests/support/pdfimages.h"
#include "tests/support/modaldialogs.h"
#include "tests/support/testenvironment.h"
#include "toolwindows/abouttoolwindow.h"
#include "toolwindows/colortoolwindow.h"
#include "toolwindows/effecttoolwindow.h"
#include "toolwindows/fillbackgroundtoolwindow.h"
#include "toolwindows/masktoolwindow.h"
#include "share/sharesession.h"
#include "toolwindows/settingstoolwindow.h"
#include "toolwindows/sharetoolwindow.h"
#include "toolwindows/texttoolwindow.h"
#include "toolwindows/toolwindow.h"
#include "widgets/imagebutton.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>

#include <cmath>
#include <functional>
#include <memory>

using SizeList = QVector<QSize>;
using IntList = QList<int>;
// QtTest keeps table values by their meta-type, so the list types used as columns are declared
// here. The macro has to stand at global scope, outside the anonymous namespace that follows.
Q_DECLARE_METATYPE(SizeList)
Q_DECLARE_METATYPE(IntList)

namespace {

// Answers every modal box that opens while it lives, from a timer, as the user would: the
// action gets the active modal widget once. Message-box texts are kept in order.
class ModalAnswerer : public QObject
{
public:
    // Inside action(std::move(action)) the inner name is the parameter, which hides the member, so
    // the callable moves from the argument into the object.
    explicit ModalAnswerer(std::function<void(QWidget *)> action) : action(std::move(action))
    {
        // A modal box runs its own event loop inside the call that opened it, and the test's next
        // statement waits until the box is closed. The timer fires in that nested loop, on the
        // same thread, and so reaches a box that the test itself can't.
        timer.setInterval(10);
        // This form of connect takes a pointer to the member function and needs no Q_OBJECT, which
        // the class doesn't declare.
        connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        timer.start();
    }

    // Clicks button on every question box; NoButton presses Escape instead.
    static std::unique_ptr<ModalAnswerer> answering(QMessageBox::StandardButton button,
                                                    QStringList *texts)
    {
        // The lambda keeps the bare pointer texts, so the caller's list has to outlive the
        // returned object. Modal widgets that are not message boxes are left open, though they
        // still count in answered.
        return std::make_unique<ModalAnswerer>([button, texts](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box)
                return;
            *texts << box->windowTitle() + QLatin1Char('|') + box->text();
            // box->button() gives null for a standard button the box doesn't have, so callers name
            // one that the expected box shows.
            if (button == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(button)->click();
        });
    }

    // Chooses folder in every folder dialog; an empty folder cancels the dialog.
    static std::unique_ptr<ModalAnswerer> choosingFolder(const QString &folder)
    {
        // The folder is copied into the lambda, so a temporary string such as dir.path() may be
        // passed. Other modal widgets are left alone.
        return std::make_unique<ModalAnswerer>([folder](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog)
                return;
            if (folder.isEmpty()) {
                dialog->reject();
                return;
            }
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object system. Dialog and caller share a thread, so the call runs at once,
            // after the dialog has moved to the folder that is to be the result.
            dialog->setDirectory(folder);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    // Counts the modal widgets handed to the action, including those the action ignores. Tests
    // read it to prove that a dialog opened exactly once, since an answer alone wouldn't show
    // that.
    int answered = 0;

private:
    // Runs on each timer tick. Without a modal widget, with one that is not visible, or with one
    // already handled, it does nothing and the next tick looks again.
    void poll()
    {
        QWidget *widget = QApplication::activeModalWidget();
        if (!widget || !widget->isVisible() || handled.contains(widget))
            return;
        // Noted before the action runs, because the action may start another event loop in which
        // the timer fires again. Noted afterwards, the same box would be answered twice.
        handled << widget;
        ++answered;
        action(widget);
    }

    std::function<void(QWidget *)> action;
    QTimer timer;
    // Guarded pointers turn null when a box is deleted. With bare pointers, a later box allocated
    // at the same address would pass for one already answered and would stay open, hanging the
    // test.
    QList<QPointer<QWidget>> handled;
};

// A picture of one colour, as a source hands it to the canvas.
QImage plainPicture(int width, int height, const QColor &color)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(color);
    return picture;
}

// The event goes straight to the widget with sendEvent(), so its handler has finished on return
// and no window has to be shown or active. The point is in the widget's own coordinates.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint point)
{
    // The buttons of a mouse event describe the state after it: the left button is still held
    // during a press and a move, and nothing is held after the release.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The label of window standing at position.
QLabel *labelAt(QWidget *window, QPoint position)
{
    // The search goes through nested children too, and pos() is relative to a label's own parent.
    // The match is exact to the pixel and the first hit wins; with none the result is null.
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->pos() == position)
            return label;
    }
    return nullptr;
}

// What a button paints now, and what one skin image of it looks like, both over the same
// backdrop so that the images' transparent corners compare equal.
const QColor buttonBackdrop(12, 200, 34);

// DrawChildren is passed without DrawWindowBackground, so the widget's own background is not
// filled in and the backdrop shows wherever the skin is transparent. The image has no alpha
// channel, so two results can be compared pixel by pixel.
QImage shownImage(ImageButton *button)
{
    QImage image(button->size(), QImage::Format_RGB32);
    image.fill(buttonBackdrop);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The skin as a button shows it; shown at another size (a panel that shrinks its buttons to
// fit), stretched smoothly to that size.
QImage skinImage(const QString &state, const QString &name, QSize size = QSize())
{
    QImage skin(QStringLiteral(":/icons/%1/%2.png").arg(state, name));
    // A picture missing from the folder of the asked state is taken from the Normal folder. The
    // name has to exist in one of the two, or just the backdrop colour is left to compare with.
    if (skin.isNull())
        skin.load(QStringLiteral(":/icons/Normal/%1.png").arg(name));
    // A default QSize is -1 x -1 and not valid, which selects the skin's own size.
    QImage image(size.isValid() ? size : skin.size(), QImage::Format_RGB32);
    image.fill(buttonBackdrop);
    QPainter painter(&image);
    // At equal size the skin is drawn pixel for pixel. Scaling is kept to the other case, because
    // the comparison with shownImage() is exact and tolerates no smoothing that the button didn't
    // do.
    if (image.size() == skin.size()) {
        painter.drawImage(0, 0, skin);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(image.rect(), skin);
    }
    return image;
}

// Title, bar and text are joined as ModalAnswerer::answering() collects them, so one comparison
// covers both the title and the text of the box.
const QString question1920 = QStringLiteral(
    "Question|Using a recording resolution of 1920x1080 may cause low framerate when the PC "
    "isn't powerful. Continue?");
const QString question2048 = QStringLiteral(
    "Question|Using a recording resolution of 2048x1536 may cause low framerate when the PC "
    "isn't powerful. Continue?");

} // namespace

// QtTest runs the private slots in the order declared here, with init() and cleanup() around each
// table row and not just around each function. Functions under the plain private section are
// helpers and are not run as tests.
class TestToolWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The base window
    void placement_data();
    void placement();
    void followsParent();
    void closeButtonAndTitle_data();
    void closeButtonAndTitle();

    // Colours, fill background and text
    void colorRows_data();
    void colorRows();
    void colorWindowOnFreshCanvas();
    void colorChoicesShowAgain();
    void skyDrawsPureBlue();
    void colorWindowFollowsMode();
    void fillBackground();
    void textWindowOnFreshCanvas();
    void textWindowFontFace();
    void textColor();
    void typedFontSize_data();
    void typedFontSize();

    // Mask and effect
    void maskAndEffectOnFreshCanvas();
    void topMask();
    void negativeEffect();
    void everyChoiceReachesItsPictures_data();
    void everyChoiceReachesItsPictures();

    // Settings
    void resolutionSelection_data();
    void resolutionSelection();
    void resolutionsTheCameraHas_data();
    void resolutionsTheCameraHas();
    void resolutionQuestion_data();
    void resolutionQuestion();
    void questionButtonsTranslated_data();
    void questionButtonsTranslated();
    void recordingLabel_data();
    void recordingLabel();
    void initialValuesAndOk_data();
    void initialValuesAndOk();
    void cancelLeavesConfig();
    void shareSettings_data();
    void shareSettings();
    void shareWindowFollowsSession();
    void sharingIsShownOnceItsWindowIsClosed();
    void shareKeyOpensAndCloses();
    void sharedPictureFollowsMode();
    void qrCode_data();
    void qrCode();
    void folderBrowsing();
    void deletedFolderStaysChosen();
    void okRebuildsStream();
    void okEndsRecording();

    // About
    void about_data();
    void about();
    void popupCaptionsStandOut_data();
    void popupCaptionsStandOut();

    // The main window's commands that open the windows, and printing
    void longPressOpensWindow_data();
    void longPressOpensWindow();
    void otherToolClosesWindow();
    void effectClickDoesNothing();
    void settingsAndAboutCommands();
    void microphoneChoice_data();
    void microphoneChoice();
    void virtualCameraWithNoWayOpen();
    void windowDeletedDuringQuestion();
    void printGeometry_data();
    void printGeometry();
    void noPrinters();

private:
    void connectCamera();
    void storeSettings(int mode, unsigned long long interval, unsigned long long flicker,
                       QSize resolution);

    // Rebuilt for every case and row. cleanup() runs after the locals of a test function are gone,
    // so a tool window on the stack is destroyed before the main window it was made for.
    std::unique_ptr<MainWindow> window;
    QRect screenArea;
};

// Runs once, after the program's main() has set the temporary home, which the path of the print
// server's socket needs. noPrinters() relies on the environment variable set here.
void TestToolWindows::initTestCase()
{
    FakeUvc::reset();
    SoundServer::noServer();
    // No print server: whatever printers the machine has, this process sees none.
    qputenv("CUPS_SERVER", QFile::encodeName(temporaryHome() + QStringLiteral("/no-cups.sock")));
    // A failure in initTestCase() makes QtTest skip the test functions, so another screen size is
    // reported once here instead of as a row of wrong positions later.
    screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    // The placement cases are written for the offscreen platform's one 800 x 600 screen.
    QCOMPARE(screenArea, QRect(0, 0, 800, 600));
}

// The stored settings outlive a main window, so the ones listed here are written anew before the
// window is constructed. Settings not listed carry over between cases: a test that changes one
// puts it back, as with the microphone, or sets it at its own start, as with the share quality.
void TestToolWindows::init()
{
    storeSettings(0, 1, 1, QSize(1280, 720));
    Config::setSnapshotPath(temporaryHome() + QStringLiteral("/snapshots"));
    Config::setRecordPath(temporaryHome() + QStringLiteral("/videos"));
    Config::setLanguage(QStringLiteral("en"));
    window = std::make_unique<MainWindow>();
}

// Also runs after a failed case. The window goes first, so that the fake camera is not reset under
// a stream the window still holds.
void TestToolWindows::cleanup()
{
    window.reset();
    FakeUvc::reset();
}

// Takes the numbers unchecked, so that a table can store values the settings window doesn't offer,
// such as an interval of 7 with a flicker of 5.
void TestToolWindows::storeSettings(int mode, unsigned long long interval,
                                    unsigned long long flicker, QSize resolution)
{
    Config::setSnapshotMode(ImageCanvas::SnapshotMode(mode));
    Config::setSnapshotInterval(interval);
    Config::setFlicker(flicker);
    Config::setResolution(resolution);
}

// --- the base window ---

void TestToolWindows::placement_data()
{
    QTest::addColumn<QPoint>("parentPosition");
    QTest::addColumn<QPoint>("buttonPosition");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QPoint>("expected");

    // The button is 78 x 20 px; the tool background 248 x 67, the settings one 268 x 484.
    const QString tool = QStringLiteral(":/icons/Background/POP_BK_TOOL.png");
    const QString setting = QStringLiteral(":/icons/Background/POP_BK_SETTING.png");
    // Expected x is the button's screen position plus its 78 px width and a gap of 3: 40 + 10 + 78
    // + 3 = 131. Expected y is the button's own top edge, 30 + 50 = 80.
    QTest::newRow("beside the button")
        << QPoint(40, 30) << QPoint(10, 50) << tool << QPoint(131, 80);
    // The button's top is at 500 + 33 = 533, and 533 + 67 = 600 touches the screen's bottom edge
    // exactly, so nothing moves. One pixel lower would already pull the window up.
    QTest::newRow("ends exactly at the bottom")
        << QPoint(0, 500) << QPoint(0, 33) << tool << QPoint(81, 533);
    // The button's top is at 580, and 580 + 67 = 647 runs past the bottom, so the window is pulled
    // up to 600 - 67 = 533.
    QTest::newRow("button at the bottom")
        << QPoint(0, 500) << QPoint(0, 80) << tool << QPoint(81, 533);
    // The button's top is at 350 and the window is 484 high, so it ends at 834 unless it is raised
    // to 600 - 484 = 116. The x follows the usual rule: 100 + 78 + 3 = 181.
    QTest::newRow("tall window pulled up")
        << QPoint(100, 200) << QPoint(0, 150) << setting << QPoint(181, 116);
    // No room on the right: left of the button, inside the screen.
    QTest::newRow("right edge, left of the button")
        << QPoint(650, 100) << QPoint(100, 0) << tool << QPoint(499, 100);
}

// In the last row the button stands at x 750, and 750 + 81 lies beyond the 800 px screen. The
// window then goes to the other side with the same gap: 750 - 3 - 248 = 499.
void TestToolWindows::placement()
{
    QFETCH(QPoint, parentPosition);
    QFETCH(QPoint, buttonPosition);
    QFETCH(QString, background);
    QFETCH(QPoint, expected);

    // Frameless, so that the positions in the table are the button's screen positions.
    QWidget parent(nullptr, Qt::FramelessWindowHint);
    parent.resize(300, 200);
    parent.move(parentPosition);
    auto *button = new ImageButton(QStringLiteral("POPUP_BUTTON"), &parent, buttonPosition.x(),
                                   buttonPosition.y());
    parent.show();
    // A shown window may take up its position a little later, so the test waits for it; the tool
    // window computes its own place from the button's screen position.
    QTRY_COMPARE(parent.pos(), parentPosition);

    ToolWindow tool(QImage(background), button, &parent, QStringLiteral("Title"));
    // The place has to be right after construction, before the window is shown, and showing it
    // must not change it. Checking twice catches a window that appears in one place and then
    // jumps.
    QCOMPARE(tool.pos(), expected);
    tool.show();
    QTRY_COMPARE(tool.pos(), expected);
}

void TestToolWindows::followsParent()
{
    QWidget parent(nullptr, Qt::FramelessWindowHint);
    parent.resize(300, 200);
    parent.move(100, 100);
    auto *button = new ImageButton(QStringLiteral("POPUP_BUTTON"), &parent, 20, 40);
    parent.show();
    QTRY_COMPARE(parent.pos(), QPoint(100, 100));

    // Made with new and left to the parent on the stack. The guarded pointer would turn null if
    // the tool window deleted itself when closed.
    QPointer<ToolWindow> tool =
        new ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), button,
                       &parent, QStringLiteral("Title"));
    tool->show();
    // Button at 100 + 20 across and 100 + 40 down, plus 78 + 3 to the right: 201, 140.
    QTRY_COMPARE(tool->pos(), QPoint(201, 140));

    // Dragged away by the user, it jumps back beside its button at the next move of the parent.
    tool->move(0, 0);
    parent.move(150, 120);
    // The parent moved by 50 and 20, and so does the expected place: 201 + 50 = 251 and 140 + 20 =
    // 160.
    QTRY_COMPARE(tool->pos(), QPoint(251, 160));

    // A resize realigns it as well, also when it has been closed.
    tool->close();
    QVERIFY(tool->isHidden());
    // Moved away while hidden, so that a resize which doesn't realign it can't pass by finding the
    // old position. Resizing the parent leaves the button where it is, so the expected place stays
    // 251, 160.
    tool->move(5, 5);
    parent.resize(400, 300);
    QTRY_COMPARE(tool->pos(), QPoint(251, 160));

    // The parent owns it.
    QVERIFY(!tool.isNull());
}

void TestToolWindows::closeButtonAndTitle_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("closePosition");

    // The close button's x is the background's width less 18: 248 - 18 = 230, 268 - 18 = 250 and
    // 290 - 18 = 272. Being 12 px wide, it leaves 6 px to the right edge.
    QTest::newRow("tool") << QStringLiteral(":/icons/Background/POP_BK_TOOL.png") << QSize(248, 67)
                          << QPoint(230, 4);
    QTest::newRow("settings") << QStringLiteral(":/icons/Background/POP_BK_SETTING.png")
                              << QSize(268, 484) << QPoint(250, 4);
    // Named without its ending: the image loader finds the file.
    QTest::newRow("colour, no ending") << QStringLiteral(":/icons/Background/POP_BK_COLOR_1LINE")
                                       << QSize(290, 45) << QPoint(272, 4);
}

void TestToolWindows::closeButtonAndTitle()
{
    QFETCH(QString, background);
    QFETCH(QSize, size);
    QFETCH(QPoint, closePosition);

    QWidget parent;
    auto *button = new ImageButton(QStringLiteral("POPUP_BUTTON"), &parent, 0, 0);
    QPointer<ToolWindow> tool =
        new ToolWindow(QImage(background), button, &parent, QStringLiteral("Popup title"));
    tool->show();
    // No size is passed to the window: it takes that of its background image, so a changed
    // background moves the close button too.
    QCOMPARE(tool->size(), size);
    QVERIFY(tool->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(tool->closeButton->pos(), closePosition);
    QCOMPARE(tool->closeButton->size(), QSize(12, 12));
    QCOMPARE(tool->titleLabel->text(), QStringLiteral("Popup title"));
    QCOMPARE(tool->titleLabel->pos(), QPoint(8, 2));

    // Closing hides the window and leaves the object alive; the guarded pointer tells the two
    // apart.
    QTest::mouseClick(tool->closeButton, Qt::LeftButton);
    QVERIFY(!tool.isNull());
    QVERIFY(tool->isHidden());
}

// --- colours, fill background and text ---

void TestToolWindows::colorRows_data()
{
    QTest::addColumn<QString>("colorLabel");
    QTest::addColumn<QString>("fillLabel");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("rows");

    // An empty label leaves its row out. The height grows by 24 px with each row: 45 for the width
    // row alone, 69 with the line colour and 93 with the fill colour.
    QTest::newRow("eraser") << QString() << QString() << QSize(290, 45) << 1;
    QTest::newRow("line") << QStringLiteral("Line Color") << QString() << QSize(290, 69) << 2;
    QTest::newRow("rectangle") << QStringLiteral("Line Color") << QStringLiteral("Fill Color")
                               << QSize(290, 93) << 3;
    // A fill row needs the colour row before it.
    QTest::newRow("fill without colour")
        << QString() << QStringLiteral("Fill Color") << QSize(290, 93) << 1;
}

void TestToolWindows::colorRows()
{
    QFETCH(QString, colorLabel);
    QFETCH(QString, fillLabel);
    QFETCH(QSize, size);
    QFETCH(int, rows);

    ImageButton *button = window->rectangleButton;
    ColorToolWindow tool(button, window.get(), QStringLiteral("Tool"), QStringLiteral("Width"),
                         colorLabel, fillLabel);
    tool.show();
    QCOMPARE(tool.size(), size);
    QCOMPARE(tool.closeButton->pos(), QPoint(size.width() - 18, 4));
    QVERIFY(labelAt(&tool, QPoint(8, 22)));
    QCOMPARE(labelAt(&tool, QPoint(8, 22))->text(), QStringLiteral("Width"));

    // Buttons stand 33 px apart from x 152: 152, 185, 218 and 251. The colour and fill rows below
    // use the same columns.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tool.widthButtons[i]->pos(), QPoint(152 + 33 * i, 20));
    for (int i = 0; i < 4; ++i) {
        // The buttons of a row that is left out have to be null pointers, which is how an absent
        // row is told from a hidden one.
        QCOMPARE(tool.colorButtons[i] != nullptr, rows >= 2);
        if (rows >= 2)
            QCOMPARE(tool.colorButtons[i]->pos(), QPoint(152 + 33 * i, 43));
    }
    // The fill row has five entries: four colours and, last in the array, the button that switches
    // filling off.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(tool.fillButtons[i] != nullptr, rows >= 3);
    if (rows >= 3) {
        for (int i = 0; i < 4; ++i)
            QCOMPARE(tool.fillButtons[i]->pos(), QPoint(152 + 33 * i, 67));
        // The fifth button is last by index but leftmost on the screen, one step before the first
        // colour: 152 - 33 = 119.
        QCOMPARE(tool.fillButtons[4]->pos(), QPoint(119, 67));
    }
    // The window is placed with its final size.
    QCOMPARE(tool.pos(), button->mapToGlobal(QPoint(button->width() + 3, 0)));
}

// The window takes its checked buttons from the current canvas while it is constructed, so it need
// not be shown here. Opening it must not write back: the canvas keeps width 2 although the nearest
// button stands for 3.
void TestToolWindows::colorWindowOnFreshCanvas()
{
    ImageButton *button = window->rectangleButton;
    ColorToolWindow tool(button, window.get(), QStringLiteral("Rectangle"),
                         QStringLiteral("Line Width"), QStringLiteral("Line Color"),
                         QStringLiteral("Fill Color"));
    QCOMPARE(tool.canvas, window->currentCanvas);
    // Width 2 shows the 3 px button; black line; fill off shows "NONE".
    QCOMPARE(window->currentCanvas->lineWidth, 2);
    QVERIFY(tool.widthButtons[0]->isChecked());
    QVERIFY(tool.colorButtons[0]->isChecked());
    QVERIFY(tool.fillButtons[4]->isChecked());
    QVERIFY(!tool.fillButtons[0]->isChecked());
}

void TestToolWindows::colorChoicesShowAgain()
{
    ImageCanvas *canvas = window->currentCanvas;
    ImageButton *button = window->circleButton;
    // Builds a further window for the same button. With tool = open() the new window is complete
    // before the old one is destroyed, so for a moment both exist on the same canvas.
    auto open = [&] {
        return std::make_unique<ColorToolWindow>(
            button, window.get(), QStringLiteral("Circle"), QStringLiteral("Line Width"),
            QStringLiteral("Line Color"), QStringLiteral("Fill Color"));
    };

    auto tool = open();
    // The clicks go to index 2, 1 and 2, which the checks below fix as 9 px, red and yellow. The
    // array order is thus part of what is tested, not just that some choice arrives.
    QTest::mouseClick(tool->widthButtons[2], Qt::LeftButton);
    QTest::mouseClick(tool->colorButtons[1], Qt::LeftButton);
    QTest::mouseClick(tool->fillButtons[2], Qt::LeftButton);
    QCOMPARE(canvas->lineWidth, 9);
    QCOMPARE(canvas->lineColor, QColor(255, 0, 0));
    QVERIFY(canvas->fillEnabled);
    QCOMPARE(canvas->fillColor, QColor(255, 255, 0));
    // One choice per row.
    QVERIFY(!tool->widthButtons[0]->isChecked());

    // The earlier choices reach this window through the canvas alone, since it shares nothing else
    // with the one that made them.
    tool = open();
    QVERIFY(tool->widthButtons[2]->isChecked());
    QVERIFY(tool->colorButtons[1]->isChecked());
    QVERIFY(tool->fillButtons[2]->isChecked());

    // "NONE" switches fill off and keeps the colour.
    QTest::mouseClick(tool->fillButtons[4], Qt::LeftButton);
    QVERIFY(!canvas->fillEnabled);
    QCOMPARE(canvas->fillColor, QColor(255, 255, 0));
    QTest::mouseClick(tool->widthButtons[3], Qt::LeftButton);
    QCOMPARE(canvas->lineWidth, 12);

    tool = open();
    QVERIFY(tool->fillButtons[4]->isChecked());
    QVERIFY(tool->widthButtons[3]->isChecked());
}

void TestToolWindows::skyDrawsPureBlue()
{
    ImageCanvas *canvas = window->currentCanvas;
    ImageButton *button = window->lineButton;
    ColorToolWindow tool(button, window.get(), QStringLiteral("Line"), QStringLiteral("Line Width"),
                         QStringLiteral("Line Color"), QString());
    // Colour index 3 has to be pure blue, not a lighter shade, on the canvas and in the painted
    // pixels. The 12 px width makes the pixel in the middle of the stroke lie well inside the
    // line, away from smoothed edges.
    QTest::mouseClick(tool.colorButtons[3], Qt::LeftButton);
    QTest::mouseClick(tool.widthButtons[3], Qt::LeftButton);
    QCOMPARE(canvas->lineColor, QColor(0, 0, 255));

    // The canvas gets half the picture's size in both directions, 640 x 360 for 1280 x 720, so the
    // picture fills it without borders.
    canvas->resize(640, 360);
    canvas->imageCaptured(plainPicture(1280, 720, Qt::white));
    canvas->setMouseMode(ImageCanvas::MouseLine);
    const int y = canvas->height() / 2;
    sendMouse(canvas, QEvent::MouseButtonPress, QPoint(100, y));
    sendMouse(canvas, QEvent::MouseMove, QPoint(500, y));
    sendMouse(canvas, QEvent::MouseButtonRelease, QPoint(500, y));
    // A second white frame arrives after the stroke is finished. The line has to be laid over
    // newer frames too, not just over the one it was drawn on.
    canvas->imageCaptured(plainPicture(1280, 720, Qt::white));

    const QImage shown = canvas->currentImage();
    // The stroke was made in widget coordinates while currentImage() is in the picture's. x 300 is
    // halfway between 100 and 500; the check after it guards the pixel access against a point
    // outside the picture.
    const QPoint middle = canvas->transformMousePoint(QPoint(300, y));
    QVERIFY(QRect(QPoint(0, 0), shown.size()).contains(middle));
    QCOMPARE(shown.pixelColor(middle), QColor(0, 0, 255));
    // Away from the line the picture is untouched.
    QCOMPARE(shown.pixelColor(middle + QPoint(0, 40)), QColor(Qt::white));
}

void TestToolWindows::colorWindowFollowsMode()
{
    ImageButton *button = window->lineButton;
    ColorToolWindow tool(button, window.get(), QStringLiteral("Line"), QStringLiteral("Line Width"),
                         QStringLiteral("Line Color"), QString());
    ImageCanvas *other = window->filmCanvas;
    QVERIFY(other && other != window->currentCanvas);
    other->lineWidth = 6;
    other->lineColor = QColor(255, 255, 0);

    // The canvas is switched and the signal sent by hand, so the case tests how an open window
    // reacts to modeChanged() without the main window's own mode switch taking part.
    window->currentCanvas = other;
    emit window->modeChanged();
    QCOMPARE(tool.canvas, other);
    // Width 6 belongs to button 1 and yellow to button 2. Both were set on the other canvas before
    // the signal, so the window has to read that canvas anew.
    QVERIFY(tool.widthButtons[1]->isChecked());
    QVERIFY(tool.colorButtons[2]->isChecked());
    // A colour that is not offered shows black.
    other->lineColor = QColor(1, 2, 3);
    emit window->modeChanged();
    QVERIFY(tool.colorButtons[0]->isChecked());
}

void TestToolWindows::fillBackground()
{
    ImageCanvas *canvas = window->currentCanvas;
    ImageButton *button = window->fillBackgroundButton;
    auto open = [&] {
        return std::make_unique<FillBackgroundToolWindow>(
            button, window.get(), QStringLiteral("Background Color"), QStringLiteral("Fill Color"));
    };

    auto tool = open();
    tool->show();
    QCOMPARE(tool->size(), QSize(290, 45));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tool->colorButtons[i]->pos(), QPoint(130 + 33 * i, 20));
    QVERIFY(tool->colorButtons[0]->isChecked()); // white on a fresh canvas

    QTest::mouseClick(tool->colorButtons[1], Qt::LeftButton);
    QCOMPARE(canvas->backgroundColor, QColor(0, 0, 0));
    // No camera frame has been delivered in this case, so the new colour has to reach the canvas's
    // picture by the click alone.
    const QImage shown = canvas->currentImage();
    QCOMPARE(canvas->frameSize, QSize(1280, 720));
    QVERIFY(!shown.isNull());
    // Two opposite corners and the middle together show that the whole picture was filled and not
    // just a part.
    for (QPoint p : {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 2),
                     QPoint(shown.width() - 1, shown.height() - 1)})
        QCOMPARE(shown.pixelColor(p), QColor(0, 0, 0));

    tool = open();
    QVERIFY(tool->colorButtons[1]->isChecked());

    QTest::mouseClick(tool->colorButtons[3], Qt::LeftButton);
    QCOMPARE(canvas->currentImage().pixelColor(0, 0), QColor(0, 0, 255));
}

// A fresh canvas writes black text at size 18. Opening the window has to show these values and
// leave the canvas at them.
void TestToolWindows::textWindowOnFreshCanvas()
{
    ImageCanvas *canvas = window->currentCanvas;
    ImageButton *button = window->textButton;
    TextToolWindow tool(button, window.get());
    tool.show();
    QCOMPARE(tool.size(), QSize(290, 69));
    QCOMPARE(tool.titleLabel->text(), QStringLiteral("Text"));
    QCOMPARE(labelAt(&tool, QPoint(8, 45))->text(), QStringLiteral("Color"));
    QCOMPARE(tool.fontFaceCombo->pos(), QPoint(10, 20));
    QCOMPARE(tool.fontSizeCombo->pos(), QPoint(165, 20));
    QVERIFY(tool.fontSizeCombo->isEditable());

    // The combo box and fontFamilies hold the database's families in the same order, so one index
    // serves both. textWindowFontFace() depends on that when it compares indexes with families.
    QCOMPARE(tool.fontFamilies, QFontDatabase().families());
    QCOMPARE(tool.fontFaceCombo->count(), tool.fontFamilies.size());
    QCOMPARE(tool.fontSizes, QFontDatabase::standardSizes());
    QCOMPARE(tool.fontSizeCombo->itemText(0), QString::number(tool.fontSizes.first()));

    QVERIFY(tool.colorButtons[0]->isChecked()); // black
    QCOMPARE(canvas->fontSize, 18);
    QCOMPARE(tool.fontSizeCombo->currentText(), QStringLiteral("18"));
    QCOMPARE(canvas->fontSize, 18);
}

void TestToolWindows::textWindowFontFace()
{
    ImageCanvas *canvas = window->currentCanvas;
    ImageButton *button = window->textButton;
    const QStringList families = QFontDatabase().families();
    // The case selects family 2 and then steps up to family 1, so it needs three. Which fonts
    // exist depends on the machine, hence a skip and not a failure.
    if (families.size() < 3)
        QSKIP("needs three font families");

    // A face the database does not know leaves the first family shown and the canvas as it was.
    canvas->fontFace = QStringLiteral("No Such Family");
    auto tool = std::make_unique<TextToolWindow>(button, window.get());
    QCOMPARE(tool->fontFaceCombo->currentIndex(), 0);
    QCOMPARE(canvas->fontFace, QStringLiteral("No Such Family"));

    canvas->fontFace = families.at(2);
    tool = std::make_unique<TextToolWindow>(button, window.get());
    QCOMPARE(tool->fontFaceCombo->currentIndex(), 2);

    // Choosing from the list sets the face.
    tool->show();
    tool->fontFaceCombo->setFocus();
    // The Up key moves the selection from index 2 to 1 as a user would, so the canvas has to
    // follow the combo box's own change.
    QTest::keyClick(tool->fontFaceCombo, Qt::Key_Up);
    QCOMPARE(canvas->fontFace, families.at(1));
}

void TestToolWindows::textColor()
{
    ImageCanvas *canvas = window->currentCanvas;
    ImageButton *button = window->textButton;
    auto tool = std::make_unique<TextToolWindow>(button, window.get());
    QTest::mouseClick(tool->colorButtons[3], Qt::LeftButton);
    QCOMPARE(canvas->textColor, QColor(0, 0, 255));
    QTest::mouseClick(tool->colorButtons[1], Qt::LeftButton);
    QCOMPARE(canvas->textColor, QColor(255, 0, 0));

    tool = std::make_unique<TextToolWindow>(button, window.get());
    QVERIFY(tool->colorButtons[1]->isChecked());

    // A colour that is not offered checks none.
    canvas->textColor = QColor(10, 20, 30);
    // This differs from the colour window, which falls back to black for an unknown line colour.
    // Text drawn in a colour of its own shows no button as chosen.
    tool = std::make_unique<TextToolWindow>(button, window.get());
    for (ImageButton *colorButton : tool->colorButtons)
        QVERIFY(!colorButton->isChecked());
}

void TestToolWindows::typedFontSize_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<IntList>("sizes"); // the canvas's size after each key

    // The size is taken up with each key, so typing 20 passes through 2. Characters that are not
    // digits leave the last size standing: 3 stays 3 after an x, and 18 stays 18 after a and b.
    QTest::newRow("digits 2 and 0") << QStringLiteral("20") << IntList{2, 20};
    QTest::newRow("digits 1 and 4") << QStringLiteral("14") << IntList{1, 14};
    QTest::newRow("letters") << QStringLiteral("ab") << IntList{18, 18};
    QTest::newRow("digit then letter") << QStringLiteral("3x") << IntList{3, 3};
}

void TestToolWindows::typedFontSize()
{
    QFETCH(QString, keys);
    QFETCH(IntList, sizes);

    ImageCanvas *canvas = window->currentCanvas;
    ImageButton *button = window->textButton;
    TextToolWindow tool(button, window.get());
    tool.show();
    QLineEdit *edit = tool.fontSizeCombo->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    // Selecting everything and pressing Backspace empties the field. Empty text is no size, so the
    // canvas keeps 18 until the first digit arrives.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
    QCOMPARE(canvas->fontSize, 18);

    for (int i = 0; i < keys.size(); ++i) {
        // One key at a time, with a check after each, since the table lists the sizes in between
        // too. The sizes list therefore needs one entry per character of keys.
        QTest::keyClick(edit, keys.at(i).toLatin1());
        QCOMPARE(canvas->fontSize, sizes.at(i));
    }

    // Picking from the list sets that size.
    tool.fontSizeCombo->setCurrentIndex(tool.fontSizes.indexOf(72));
    QCOMPARE(canvas->fontSize, 72);
}

// --- mask and effect ---

void TestToolWindows::maskAndEffectOnFreshCanvas()
{
    ImageButton *maskButton = window->maskButton;
    ImageButton *effectButton = window->effectButton;
    MaskToolWindow masks(maskButton, window.get());
    EffectToolWindow effects(effectButton, window.get());
    masks.show();
    effects.show();

    QCOMPARE(masks.size(), QSize(248, 67));
    QCOMPARE(effects.size(), QSize(248, 67));
    QCOMPARE(masks.titleLabel->text(), QStringLiteral("Effect"));
    QCOMPARE(effects.titleLabel->text(), QStringLiteral("Color Effect"));
    // Four buttons in columns of 60 px: x 4, 64, 124 and 184. A fresh canvas has no mask, so no
    // mask button is checked, while plain colour counts as an effect and checks the first one.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(masks.maskButtons[i]->pos(), QPoint(4 + 60 * i, 18));
        QCOMPARE(effects.effectButtons[i]->pos(), QPoint(4 + 60 * i, 18));
        QVERIFY(!masks.maskButtons[i]->isChecked());
        QCOMPARE(effects.effectButtons[i]->isChecked(), i == 0);
    }
    // A checked button paints the Click skin and an unchecked one the Normal skin, so the pixels
    // are compared besides the checked state.
    QCOMPARE(shownImage(effects.effectButtons[0]),
             skinImage(QStringLiteral("Click"), QStringLiteral("ICON_EFFECT_SUB_COLOR")));
    QCOMPARE(shownImage(masks.maskButtons[3]),
             skinImage(QStringLiteral("Normal"), QStringLiteral("ICON_MASK_SUB_TOP")));
}

void TestToolWindows::topMask()
{
    ImageCanvas *canvas = window->currentCanvas;
    OSDProcessor *osd = window->osdProcessors.value(canvas);
    QVERIFY(osd);
    ImageButton *maskButton = window->maskButton;
    QVERIFY(!maskButton->isChecked());
    // clicked() comes from a real click and not from setChecked(). The count stays at 0 as long as
    // the chooser lights the main window's button by its state; an imitated click would run that
    // button's own command.
    int maskButtonClicks = 0;
    connect(maskButton, &QPushButton::clicked, [&] { ++maskButtonClicks; });

    auto masks = std::make_unique<MaskToolWindow>(maskButton, window.get());
    masks->show();
    QTest::mouseClick(masks->maskButtons[3], Qt::LeftButton);

    QCOMPARE(canvas->maskMode, ImageCanvas::MaskTop);
    QVERIFY(maskButton->isChecked());
    QCOMPARE(maskButtonClicks, 0);
    // The main window may show its panel buttons at another size than the skin's, so the expected
    // picture is scaled to the button's size.
    QCOMPARE(shownImage(maskButton), skinImage(QStringLiteral("Click"),
                                               QStringLiteral("ICON_MASK_TOP"), maskButton->size()));
    // A running timer and a loaded picture mean that the overlay is announcing the new mask over
    // the picture.
    QVERIFY(osd->maskTimer.isValid());
    QVERIFY(!osd->maskImage.isNull());

    canvas->imageCaptured(plainPicture(64, 48, Qt::white));
    const QImage shown = canvas->currentImage();
    QCOMPARE(shown.size(), QSize(64, 48));
    // One point near the top has to be covered and one near the bottom has to be free. The exact
    // edge of the mask between them is left open.
    QCOMPARE(shown.pixelColor(32, 5), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(32, 42), QColor(Qt::white));

    // A new window shows the choice.
    masks = std::make_unique<MaskToolWindow>(maskButton, window.get());
    QVERIFY(masks->maskButtons[3]->isChecked());
    QVERIFY(!masks->maskButtons[0]->isChecked());
}

// Every row of the choosers: the canvas takes the mode, and the main window's button and the
// overlay show that row's pictures (a table shifted by a row shows its neighbour's).
void TestToolWindows::everyChoiceReachesItsPictures_data()
{
    // place is the index of the button in its chooser, mode the value the canvas has to take, and
    // key the ending of the icon names. effectName stays empty for masks, where it isn't read.
    QTest::addColumn<bool>("mask");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("effectName");
    QTest::newRow("circle") << true << 0 << int(ImageCanvas::MaskCircle) << "CIRCLE" << "";
    QTest::newRow("rectangle") << true << 1 << int(ImageCanvas::MaskRectangle) << "RECTANGLE"
                               << "";
    QTest::newRow("left") << true << 2 << int(ImageCanvas::MaskLeft) << "LEFT" << "";
    QTest::newRow("top") << true << 3 << int(ImageCanvas::MaskTop) << "TOP" << "";
    QTest::newRow("colour") << false << 0 << int(ImageCanvas::EffectColor) << "COLOR" << "Color";
    QTest::newRow("black and white")
        << false << 1 << int(ImageCanvas::EffectBlackWhite) << "BW" << "B & W";
    QTest::newRow("negative") << false << 2 << int(ImageCanvas::EffectNegative) << "NEGATIVE"
                              << "Negative";
    QTest::newRow("mosaic") << false << 3 << int(ImageCanvas::EffectMosaic) << "MOSAIC"
                            << "Mosaic";
}

void TestToolWindows::everyChoiceReachesItsPictures()
{
    QFETCH(bool, mask);
    QFETCH(int, place);
    QFETCH(int, mode);
    QFETCH(QString, key);
    QFETCH(QString, effectName);

    ImageCanvas *canvas = window->currentCanvas;
    OSDProcessor *osd = window->osdProcessors.value(canvas);
    QVERIFY(osd);
    ImageButton *button = mask ? window->maskButton : window->effectButton;
    const QString picture = (mask ? QStringLiteral("ICON_MASK_") : QStringLiteral("ICON_EFFECT_")) + key;
    // Choosing a mask leaves the main window's mask button checked, so it shows its Click skin.
    // The effect button's checked state is not touched, so its picture is the Normal one.
    const QString state = mask ? QStringLiteral("Click") : QStringLiteral("Normal");
    // Holds whichever chooser was made beyond its branch, so that it is still open when the
    // button's picture is checked and can then be closed deliberately.
    std::unique_ptr<ToolWindow> chooser;
    if (mask) {
        auto masks = std::make_unique<MaskToolWindow>(button, window.get());
        masks->show();
        QTest::mouseClick(masks->maskButtons[place], Qt::LeftButton);
        QCOMPARE(int(canvas->maskMode), mode);
        QCOMPARE(osd->maskImage,
                 QImage(QStringLiteral(":/icons/OSD/OSD_MASK_%1.png").arg(key)));
        chooser = std::move(masks);
    } else {
        auto effects = std::make_unique<EffectToolWindow>(button, window.get());
        effects->show();
        QTest::mouseClick(effects->effectButtons[place], Qt::LeftButton);
        QCOMPARE(int(canvas->effectMode), mode);
        QCOMPARE(osd->effectName, effectName);
        QCOMPARE(osd->effectImage,
                 QImage(QStringLiteral(":/icons/OSD/OSD_COLOR_%1.png").arg(key)));
        chooser = std::move(effects);
    }
    QCOMPARE(shownImage(button), skinImage(state, picture, button->size()));

    // Back from another mode, the main window shows the picture again from the canvas alone.
    chooser.reset();
    QTest::mouseClick(window->drawingBoardButton, Qt::LeftButton);
    QVERIFY(window->currentCanvas != canvas);
    // A wrong picture is planted while the other mode is shown. If returning to live didn't set
    // the button from the canvas, this picture would remain and the last comparison would fail.
    button->setImage(QStringLiteral("ICON_FREEZE"));
    QTest::mouseClick(window->liveButton, Qt::LeftButton);
    QCOMPARE(window->currentCanvas, canvas);
    QCOMPARE(shownImage(button), skinImage(state, picture, button->size()));
}

void TestToolWindows::negativeEffect()
{
    ImageCanvas *canvas = window->currentCanvas;
    OSDProcessor *osd = window->osdProcessors.value(canvas);
    QVERIFY(osd);
    ImageButton *effectButton = window->effectButton;
    const bool effectChecked = effectButton->isChecked();
    EffectToolWindow effects(effectButton, window.get());
    effects.show();
    QTest::mouseClick(effects.effectButtons[2], Qt::LeftButton);

    QCOMPARE(canvas->effectMode, ImageCanvas::EffectNegative);
    // The effect button's checked state is not the window's business.
    QCOMPARE(effectButton->isChecked(), effectChecked);
    QCOMPARE(shownImage(effectButton), skinImage(QStringLiteral("Normal"),
                                                 QStringLiteral("ICON_EFFECT_NEGATIVE"),
                                                 effectButton->size()));
    QVERIFY(osd->effectTimer.isValid());

    canvas->imageCaptured(plainPicture(16, 16, QColor(10, 20, 30)));
    // Each channel is subtracted from 255: 255 - 10 = 245, 255 - 20 = 235 and 255 - 30 = 225.
    QCOMPARE(canvas->currentImage().pixelColor(8, 8), QColor(245, 235, 225));

    // The other mode's canvas keeps its own effect.
    QCOMPARE(window->filmCanvas->effectMode, ImageCanvas::EffectColor);
}

// --- settings ---

void TestToolWindows::resolutionSelection_data()
{
    QTest::addColumn<SizeList>("resolutions");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("index");

    const SizeList three{QSize(1024, 768), QSize(1280, 720), QSize(1920, 1080)};
    QTest::newRow("stored one in the list") << three << QSize(1280, 720) << 1;
    // 1600 x 900 differs by 320 and 180 from both entries, so the tie goes to the earlier one. In
    // the next row 1900 x 1000 is 20 and 80 away from 1920 x 1080, which makes that one the
    // nearest.
    QTest::newRow("equal distances, first wins")
        << SizeList{QSize(1280, 720), QSize(1920, 1080)} << QSize(1600, 900) << 0;
    QTest::newRow("nearest of the list") << three << QSize(1900, 1000) << 2;
    QTest::newRow("nothing stored yet") << three << QSize(-1, -1) << 0;
    QTest::newRow("no resolutions") << SizeList{} << QSize(1280, 720) << -1;
}

void TestToolWindows::resolutionSelection()
{
    QFETCH(SizeList, resolutions);
    QFETCH(QSize, stored);
    QFETCH(int, index);

    Config::setResolution(stored);
    // The list is replaced by hand, before the settings window reads it, so the case needs no
    // camera.
    window->resolutions = resolutions;
    QStringList questions;
    // Would answer a question if one came. None may: selecting the stored size while the window is
    // being built is not a change by the user, even when it lands on 1920 x 1080.
    auto answerer = ModalAnswerer::answering(QMessageBox::Yes, &questions);
    SettingsToolWindow settings(window->settingsButton, window.get());

    QCOMPARE(settings.resolutionCombo->count(), resolutions.size());
    for (int i = 0; i < resolutions.size(); ++i) {
        QCOMPARE(
            settings.resolutionCombo->itemText(i),
            QStringLiteral("%1 x %2").arg(resolutions[i].width()).arg(resolutions[i].height()));
        QCOMPARE(settings.resolution(settings.resolutionCombo, i), resolutions[i]);
    }
    QCOMPARE(settings.resolutionCombo->currentIndex(), index);
    QCOMPARE(settings.currentResolutionIndex, index);
    // The question is raised later from the event loop, so a missing one shows only after some
    // waiting; 50 ms leaves room for several polls.
    QTest::qWait(50);
    QCOMPARE(questions, QStringList());

    // OK stores the selected item's size; with no items the stored size stays.
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(Config::resolution(), index >= 0 ? resolutions.at(index) : stored);
    QVERIFY(settings.isHidden());
}

void TestToolWindows::resolutionsTheCameraHas_data()
{
    QTest::addColumn<bool>("camera");
    QTest::addColumn<SizeList>("offered");
    QTest::addColumn<int>("index");
    // The stored 2048 x 1536 is nearest to 1920 x 1080 among the camera's sizes.
    QTest::newRow("camera open") << true << SizeList{QSize(1280, 720), QSize(1920, 1080)} << 1;
    // Without a camera the whole table is offered, and the stored 2048 x 1536 is its fifth entry,
    // index 4.
    QTest::newRow("no camera") << false
                               << SizeList{QSize(1024, 768), QSize(1280, 720), QSize(1600, 1200),
                                           QSize(1920, 1080), QSize(2048, 1536),
                                           QSize(2592, 1944), QSize(3264, 2448)}
                               << 4;
}

// The combo offers the sizes of the program's table that the open camera streams in
// motion-JPEG (all of them without a camera), and selects the one the camera streams at.
void TestToolWindows::resolutionsTheCameraHas()
{
    QFETCH(bool, camera);
    QFETCH(SizeList, offered);
    QFETCH(int, index);
    // The main window has to be gone first: the new one must find the stored size and the fake
    // camera already in place when it starts.
    window.reset();
    Config::setResolution(QSize(2048, 1536));
    if (camera) {
        FakeUvc::Camera model = FakeUvc::supportedCamera();
        // 640 x 480 is not in the table; the uncompressed format's sizes do not count.
        model.mjpegSizes = {QSize(1920, 1080), QSize(640, 480), QSize(1280, 720)};
        model.uncompressedSizes = {QSize(2048, 1536), QSize(1024, 768)};
        model.framesPerSecond = 0;
        FakeUvc::addCamera(model);
    }
    window = std::make_unique<MainWindow>();
    if (camera) {
        // The camera opens some time after the window is built, so the test waits. The single
        // negotiation then shows that 1920 x 1080 was chosen at once: the stored size exists only
        // in the uncompressed format.
        QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist(), 10000);
        QCOMPARE(FakeUvc::negotiations(), std::vector<QSize>{QSize(1920, 1080)});
    }

    SettingsToolWindow settings(window->settingsButton, window.get());
    QStringList items;
    for (const QSize &size : offered)
        items << QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
    QStringList shown;
    for (int i = 0; i < settings.resolutionCombo->count(); ++i)
        shown << settings.resolutionCombo->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(settings.resolutionCombo->currentIndex(), index);
}

void TestToolWindows::resolutionQuestion_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<int>("index");

    // Items: 1280 x 720 (current), 1600 x 1200, 1920 x 1080, 2048 x 1536.
    QTest::newRow("below 1920, no question") << 1 << int(QMessageBox::Yes) << QStringList() << 1;
    QTest::newRow("1920, yes") << 2 << int(QMessageBox::Yes) << QStringList{question1920} << 2;
    // Declining puts the combo box back to the item that was current before, index 0, and Escape
    // counts as declining.
    QTest::newRow("1920, no") << 2 << int(QMessageBox::No) << QStringList{question1920} << 0;
    QTest::newRow("1920, Escape") << 2 << int(QMessageBox::NoButton) << QStringList{question1920}
                                  << 0;
    QTest::newRow("2048, yes") << 3 << int(QMessageBox::Yes) << QStringList{question2048} << 3;
    QTest::newRow("2048, no") << 3 << int(QMessageBox::No) << QStringList{question2048} << 0;
    QTest::newRow("the current item again") << 0 << int(QMessageBox::Yes) << QStringList() << 0;
}

void TestToolWindows::resolutionQuestion()
{
    QFETCH(int, choice);
    QFETCH(int, answer);
    QFETCH(QStringList, questions);
    QFETCH(int, index);

    window->resolutions = {QSize(1280, 720), QSize(1600, 1200), QSize(1920, 1080),
                           QSize(2048, 1536)};
    QStringList asked;
    auto answerer = ModalAnswerer::answering(QMessageBox::StandardButton(answer), &asked);
    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    // The starting point is the 1280 x 720 stored by init(); the refusals in the table return to
    // this index.
    QCOMPARE(settings.resolutionCombo->currentIndex(), 0);

    // The change is taken up once the combo box has finished it.
    settings.resolutionCombo->setCurrentIndex(choice);
    // The wait runs the event loop in which the question opens, and the question's own loop inside
    // it, long enough for the answerer's next poll.
    QTest::qWait(50);
    QCOMPARE(asked, questions);
    QCOMPARE(settings.resolutionCombo->currentIndex(), index);
    // currentResolutionIndex is the accepted choice, to which a refusal returns. It has to agree
    // with the combo box after both answers, or the next refusal would go back to the wrong item.
    QCOMPARE(settings.currentResolutionIndex, index);

    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(Config::resolution(), window->resolutions.at(index));
    // Applying asks nothing more.
    QCOMPARE(asked, questions);
}

void TestToolWindows::questionButtonsTranslated_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::newRow("German") << "de_DE" << "&Ja" << "&Nein";
    QTest::newRow("French") << "fr_FR" << "&Oui" << "&Non";
    // A locale the program shows in English keeps Qt's buttons English as well.
    QTest::newRow("Canadian French") << "fr_CA" << "&Yes" << "&No";
}

// Qt's own buttons speak the language of the program's translation, not English.
void TestToolWindows::questionButtonsTranslated()
{
    QFETCH(QString, locale);
    QFETCH(QString, yes);
    QFETCH(QString, no);

    QTranslator qtTranslator;
    // Installed before the question is created, because the buttons get their texts when the box
    // is made. If nothing is loaded for the locale, nothing is installed and the English texts
    // stay.
    if (loadQtTranslation(qtTranslator, locale))
        QCoreApplication::installTranslator(&qtTranslator);
    window->resolutions = {QSize(1280, 720), QSize(1920, 1080)};
    QStringList buttons;
    // A handler of its own is needed to read the button texts while the box exists. It then
    // answers No, so the resolution stays as it was.
    auto answerer = std::make_unique<ModalAnswerer>([&buttons](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (!box)
            return;
        buttons << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
        box->button(QMessageBox::No)->click();
    });
    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    settings.resolutionCombo->setCurrentIndex(1);
    QTest::qWait(50);
    // The texts have been collected by now. Where no translation was installed, removing the
    // translator does nothing.
    QCoreApplication::removeTranslator(&qtTranslator);
    QCOMPARE(buttons, (QStringList{yes, no}));
}

void TestToolWindows::recordingLabel_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("source");

    // source is the key to be translated, not the text shown. Two languages use a key of their
    // own, and the language code has to match exactly: ja_jp gets the general one.
    QTest::newRow("ja_JP") << QStringLiteral("ja_JP") << QStringLiteral("RecordingSave");
    QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << QStringLiteral("RecordingSave");
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << QStringLiteral("Recording");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Recording");
    QTest::newRow("case matters") << QStringLiteral("ja_jp") << QStringLiteral("Recording");
}

void TestToolWindows::recordingLabel()
{
    QFETCH(QString, language);
    QFETCH(QString, source);

    Config::setLanguage(language);
    SettingsToolWindow settings(window->settingsButton, window.get());
    QLabel *label = labelAt(&settings, QPoint(8, 169));
    QVERIFY(label);
    // Both sides go through the same translation, so the check holds with and without an installed
    // translator. The temporary byte array lives until the call has returned, which keeps
    // constData() valid.
    QCOMPARE(label->text(),
             QCoreApplication::translate("SettingsToolWindow", source.toLatin1().constData()));
}

void TestToolWindows::initialValuesAndOk_data()
{
    QTest::addColumn<int>("mode");
    // QtTest wants the type of a value to match its column exactly, which is why the rows below
    // write ULL after these numbers.
    QTest::addColumn<qulonglong>("interval");
    QTest::addColumn<qulonglong>("flicker");
    QTest::addColumn<QString>("modeText");
    QTest::addColumn<QString>("intervalText");
    QTest::addColumn<QString>("flickerText");
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<qulonglong>("storedInterval");
    QTest::addColumn<qulonglong>("storedFlicker");

    // Zero stands for nothing stored. The window shows the first entry of each list, and OK then
    // stores what is shown: an interval of 1 and a flicker of 1.
    QTest::newRow("first start") << 0 << 0ULL << 0ULL << "Single"
                                 << "1 sec"
                                 << "50 Hz" << 0 << 1ULL << 1ULL;
    // Intervals are stored in seconds: 300 shows as 5 min and 3600 as 1 hr. Flicker 1 stands for
    // 50 Hz and 2 for 60 Hz.
    QTest::newRow("five minutes, 60 Hz") << 1 << 300ULL << 2ULL << "Continuous"
                                         << "5 min"
                                         << "60 Hz" << 1 << 300ULL << 2ULL;
    QTest::newRow("one hour") << 1 << 3600ULL << 1ULL << "Continuous"
                              << "1 hr"
                              << "50 Hz" << 1 << 3600ULL << 1ULL;
    QTest::newRow("30 seconds") << 0 << 30ULL << 1ULL << "Single"
                                << "30 sec"
                                << "50 Hz" << 0 << 30ULL << 1ULL;
    // Any stored mode is one of the two offered: the store takes only the enumeration.
    QTest::newRow("values not offered") << 0 << 7ULL << 5ULL << "Single"
                                        << "1 sec"
                                        << "50 Hz" << 0 << 1ULL << 1ULL;
}

void TestToolWindows::initialValuesAndOk()
{
    QFETCH(int, mode);
    QFETCH(qulonglong, interval);
    QFETCH(qulonglong, flicker);
    QFETCH(QString, modeText);
    QFETCH(QString, intervalText);
    QFETCH(QString, flickerText);
    QFETCH(int, storedMode);
    QFETCH(qulonglong, storedInterval);
    QFETCH(qulonglong, storedFlicker);

    // Stored after the main window exists but before the settings window is made, since the latter
    // reads the stored values while it is constructed.
    storeSettings(mode, interval, flicker, QSize(1280, 720));
    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    QCOMPARE(settings.titleLabel->text(), QStringLiteral("Setting"));
    QCOMPARE(settings.size(), QSize(268, 484));

    QCOMPARE(settings.captureModeCombo->currentText(), modeText);
    QCOMPARE(settings.timeCombo->currentText(), intervalText);
    QCOMPARE(settings.flickerCombo->currentText(), flickerText);
    // With 17 entries the last index is 16. A changed list of intervals has to be reflected here
    // and in the index used by cancelLeavesConfig().
    QCOMPARE(settings.timeCombo->count(), 17);
    QCOMPARE(settings.timeCombo->itemText(16), QStringLiteral("1 hr"));
    QCOMPARE(settings.snapshotFileEdit->text(), Config::snapshotPath());
    QCOMPARE(settings.recordFileEdit->text(), Config::recordPath());
    QVERIFY(settings.snapshotFileEdit->isReadOnly());
    QVERIFY(settings.recordFileEdit->isReadOnly());

    // The rows stand where the background's lines are.
    QCOMPARE(settings.flickerCombo->geometry(), QRect(100, 21, 164, 26));
    QCOMPARE(settings.resolutionCombo->geometry(), QRect(100, 45, 164, 26));
    QCOMPARE(settings.captureModeCombo->geometry(), QRect(100, 69, 164, 26));
    QCOMPARE(settings.timeCombo->geometry(), QRect(100, 93, 164, 26));
    QCOMPARE(settings.snapshotFileEdit->pos(), QPoint(105, 120));
    QCOMPARE(settings.recordFileEdit->pos(), QPoint(105, 169));
    QCOMPARE(settings.shareQualityCombo->geometry(), QRect(100, 218, 164, 26));
    QCOMPARE(settings.shareRateCombo->geometry(), QRect(100, 242, 164, 26));
    QCOMPARE(settings.broadcastCombo->geometry(), QRect(100, 314, 164, 26));
    QCOMPARE(settings.broadcastAddressEdit->geometry(), QRect(100, 338, 164, 24));
    QCOMPARE(settings.streamKeyEdit->geometry(), QRect(100, 362, 164, 24));
    QCOMPARE(settings.broadcastBitrateCombo->geometry(), QRect(100, 386, 164, 26));
    QCOMPARE(captionedButton(&settings, QStringLiteral("OK"))->pos(), QPoint(80, 453));
    QCOMPARE(captionedButton(&settings, QStringLiteral("Cancel"))->pos(), QPoint(160, 453));
    const QStringList rowLabels{"Flicker", "Resolution",    "Capture",    "Time",
                                "Save as", "Share quality", "Share rate", "Broadcast",
                                "Server",  "Stream key",    "Bitrate"};
    // Runs parallel to rowLabels, with 11 entries in both, so a new row needs one in each. Most
    // labels sit 3 px below the top of their field, such as 24 for the field at 21; the folder row
    // has label and field both at 120. The recording label is left to recordingLabel(), as its
    // text depends on the language.
    const int rowY[] = {24, 48, 72, 96, 120, 221, 245, 317, 341, 365, 389};
    for (int i = 0; i < rowLabels.size(); ++i)
        QCOMPARE(labelAt(&settings, QPoint(8, rowY[i]))->text(), rowLabels.at(i));

    // Nothing was changed by hand, so what is stored now is what the window showed. A value it
    // doesn't offer is thereby replaced: 7 seconds becomes 1.
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(Config::snapshotMode(), storedMode);
    QCOMPARE(Config::snapshotInterval(), storedInterval);
    QCOMPARE(Config::flicker(), storedFlicker);
    QCOMPARE(Config::resolution(), QSize(1280, 720));
    // The rebuilt stream does not record.
    QVERIFY(!window->isRecording());
    QVERIFY(settings.isHidden());
}

void TestToolWindows::shareSettings_data()
{
    QTest::addColumn<int>("storedQuality");
    QTest::addColumn<int>("storedRate");
    QTest::addColumn<QString>("qualityText");
    QTest::addColumn<QString>("rateText");
    QTest::newRow("defaults") << 80 << 15 << "80"
                              << "15 per second";
    QTest::newRow("stored") << 60 << 25 << "60"
                            << "25 per second";
    // A value that is not offered falls back to the default here, not to the first entry as the
    // interval does: the first rate is 5, yet 7 shows as 15.
    QTest::newRow("values not offered") << 75 << 7 << "80"
                                        << "15 per second";
}

void TestToolWindows::shareSettings()
{
    QFETCH(int, storedQuality);
    QFETCH(int, storedRate);
    QFETCH(QString, qualityText);
    QFETCH(QString, rateText);
    Config::setShareQuality(storedQuality);
    Config::setShareRate(storedRate);

    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    QCOMPARE(settings.shareQualityCombo->currentText(), qualityText);
    QCOMPARE(settings.shareRateCombo->currentText(), rateText);
    // The last quality and the first rate are picked; the checks after OK fix them as 100 and 5,
    // the ends of the two lists.
    settings.shareQualityCombo->setCurrentIndex(settings.shareQualityCombo->count() - 1);
    settings.shareRateCombo->setCurrentIndex(0);
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(Config::shareQuality(), 100);
    QCOMPARE(Config::shareRate(), 5);
}

void TestToolWindows::shareWindowFollowsSession()
{
    ShareSession *session = window->shareSession;
    // Port 0 lets the system pick a free port, so the test doesn't collide with another process.
    // The default is put back at the end.
    session->preferredPort = 0;
    QTest::mouseClick(window->shareButton, Qt::LeftButton);
    auto *share = qobject_cast<ShareToolWindow *>(window->toolWindow);
    QVERIFY(share);
    QCOMPARE(share->titleLabel->text(), QStringLiteral("Share"));
    QCOMPARE(share->size(), QSize(440, 276));
    // Inside the screen's available area.
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(share->frameGeometry()));
    QVERIFY(!share->shareSwitch->isChecked());
    QVERIFY(share->addressesEdit->isHidden());
    QVERIFY(share->qrLabel->isHidden());
    QCOMPARE(share->hintLabel->text(), QStringLiteral("Not sharing."));
    QVERIFY(share->viewersLabel->text().isEmpty());

    share->shareSwitch->click();
    QVERIFY(session->isRunning());
    QVERIFY(!share->addressesEdit->isHidden());
    const QStringList addresses = session->addresses();
    // Each address may break only before its "?"; a copy of it is the address itself.
    QString shown = share->addressesEdit->toPlainText();
    // One zero-width space per address, and the next check finds the same number directly before a
    // question mark, so none stands elsewhere.
    QCOMPARE(shown.count(QChar(0x200B)), addresses.size());
    QCOMPARE(shown.count(QStringLiteral("\u200B?")), addresses.size());
    // remove() changes shown itself, so the two counts have to come before it.
    QCOMPARE(shown.remove(QChar(0x200B)), addresses.join(QLatin1Char('\n')));
    share->addressesEdit->selectAll();
    share->addressesEdit->copy();
    // The invisible break must not reach the clipboard, where it would make the copied address
    // unusable.
    QCOMPARE(QGuiApplication::clipboard()->text(), addresses.join(QLatin1Char('\n')));
    // A machine without a network may have no address to offer. The code picture is then hidden,
    // and the check holds in both cases.
    QCOMPARE(share->qrLabel->isHidden(), addresses.isEmpty());
    QCOMPARE(share->viewersLabel->text(), QStringLiteral("Viewers: 0"));

    // A viewer comes and goes.
    QNetworkAccessManager manager;
    // The page's address is turned into that of the picture stream, keeping the t value that
    // follows. The stream doesn't end by itself, so the connection counts as a viewer until it is
    // aborted.
    QNetworkReply *viewer = manager.get(QNetworkRequest(QUrl(
        session->loopbackAddress().replace(QStringLiteral("/?t="), QStringLiteral("/stream?t=")))));
    QTRY_COMPARE_WITH_TIMEOUT(share->viewersLabel->text(), QStringLiteral("Viewers: 1"), 5000);
    // Aborting closes the connection, and the count drops when the session notices, hence the wait
    // after it.
    viewer->abort();
    delete viewer;
    QTRY_COMPARE_WITH_TIMEOUT(share->viewersLabel->text(), QStringLiteral("Viewers: 0"), 5000);

    // Stopped elsewhere (the command line's share ends with the program), the window follows.
    session->stop();
    QVERIFY(!share->shareSwitch->isChecked());
    QVERIFY(share->addressesEdit->isHidden());
    share->shareSwitch->click();
    QVERIFY(session->isRunning());
    share->shareSwitch->click();
    QVERIFY(!session->isRunning());
    session->preferredPort = ShareSession::DEFAULT_PORT;
}

// Shared with the share window closed: the share button is lit with the viewer count on it, and
// the presenting view's picture carries "shared · N" in its corner until the presenter turns
// it off in the share window; stopping takes every sign away.
void TestToolWindows::sharingIsShownOnceItsWindowIsClosed()
{
    ShareSession *session = window->shareSession;
    session->preferredPort = 0;
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->shareButton, Qt::LeftButton);
    auto *share = qobject_cast<ShareToolWindow *>(window->toolWindow);
    QVERIFY(share);
    QVERIFY(share->markSwitch->isChecked());
    share->shareSwitch->click();
    QVERIFY(session->isRunning());
    // A second click on the share button closes its window. Sharing has to go on, which leaves the
    // button as the place that shows it.
    QTest::mouseClick(window->shareButton, Qt::LeftButton);
    QVERIFY(!window->toolWindow);
    QVERIFY2(window->shareButton->isChecked(), "the share button is not lit");
    QCOMPARE(window->shareButton->badge(), QStringLiteral("0"));

    QNetworkAccessManager manager;
    QNetworkReply *viewer = manager.get(QNetworkRequest(QUrl(
        session->loopbackAddress().replace(QStringLiteral("/?t="), QStringLiteral("/stream?t=")))));
    QTRY_COMPARE_WITH_TIMEOUT(window->shareButton->badge(), QStringLiteral("1"), 5000);
    OSDProcessor *osd = window->osdProcessors.value(window->modeCanvas());
    // Outside the presenting view the button says it; the picture stays clean.
    QVERIFY(osd->cornerMark.isEmpty());
    window->togglePresenting();
    QCOMPARE(osd->cornerMark, QStringLiteral("shared · 1"));
    // Painted in the top right corner of the picture.
    const QImage shown = window->modeCanvas()->grab().toImage();
    // Counts light pixels in a strip 108 px wide and 20 high near the top right corner. Without a
    // camera the live picture is dark, so light pixels there come from the mark's letters.
    int light = 0;
    for (int x = shown.width() - 120; x < shown.width() - 12; ++x) {
        for (int y = 14; y < 34; ++y)
            light += qGray(shown.pixel(x, y)) > 200 ? 1 : 0;
    }
    QVERIFY2(light > 10, qPrintable(QString::number(light)));

    // Turned off in the share window, the mark goes and stays off.
    QTest::mouseClick(window->shareButton, Qt::LeftButton);
    share = qobject_cast<ShareToolWindow *>(window->toolWindow);
    QVERIFY(share);
    share->markSwitch->click();
    QTRY_VERIFY(osd->cornerMark.isEmpty());
    QVERIFY(!Config::shareMark());
    // Switching the mark on again also restores the stored setting, which init() doesn't reset for
    // the cases that follow.
    share->markSwitch->click();
    QTRY_COMPARE(osd->cornerMark, QStringLiteral("shared · 1"));

    // A viewer gone, then sharing stopped: every sign follows.
    viewer->abort();
    delete viewer;
    QTRY_COMPARE_WITH_TIMEOUT(osd->cornerMark, QStringLiteral("shared · 0"), 5000);
    share->shareSwitch->click();
    QVERIFY(!session->isRunning());
    QVERIFY(osd->cornerMark.isEmpty());
    QVERIFY(!window->shareButton->isChecked());
    QVERIFY(window->shareButton->badge().isEmpty());
    window->togglePresenting();
    session->preferredPort = ShareSession::DEFAULT_PORT;
}

void TestToolWindows::shareKeyOpensAndCloses()
{
    window->show();
    window->activateWindow();
    // Keys reach the window's shortcuts only while it is the active one, so the test waits for
    // that before the first key.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_W);
    QVERIFY(qobject_cast<ShareToolWindow *>(window->toolWindow));
    QCOMPARE(window->toolWindow->toolButton, window->shareButton);
    QTest::keyClick(window.get(), Qt::Key_W);
    QVERIFY(!window->toolWindow);
    // The key opens and closes the window and must not start sharing by itself.
    QVERIFY(!window->shareSession->isRunning());
}

void TestToolWindows::sharedPictureFollowsMode()
{
    QVERIFY(window->startSharing(0));
    QNetworkAccessManager manager;
    QNetworkReply *viewer =
        manager.get(QNetworkRequest(QUrl(window->shareSession->loopbackAddress().replace(
            QStringLiteral("/?t="), QStringLiteral("/stream?t=")))));
    QByteArray received;
    // The newest whole picture of the stream so far.
    const auto newest = [&] {
        // Data arrives in arbitrary pieces and is collected in received across calls. Whatever is
        // left of an incomplete part stays there for the next call.
        received += viewer->readAll();
        QImage picture;
        for (;;) {
            const int head = received.indexOf("\r\n\r\n");
            const int lengthAt = received.indexOf("Content-Length: ");
            // The blank line ends a part's header, and the length has to stand before it.
            // Otherwise the header hasn't arrived whole, and the newest picture found so far is
            // returned.
            if (head < 0 || lengthAt < 0 || lengthAt > head)
                return picture;
            // 16 is the length of "Content-Length: " with its space. The number is read up to the
            // blank line, so this has to be the last line of the part's header.
            const int length = received.mid(lengthAt + 16, head - lengthAt - 16).toInt();
            // The part is complete with its header, the 4 bytes of the blank line and length bytes
            // of picture. Until then nothing is removed.
            if (received.size() < head + 4 + length)
                return picture;
            picture = QImage::fromData(received.mid(head + 4, length), "JPEG");
            // The finished part is dropped and the loop goes on, so after several parts the last
            // whole picture wins and older ones are passed over.
            received.remove(0, head + 4 + length);
        }
    };
    QImage shown;
    const auto lightAtCorner = [&](bool light) {
        // The last picture stays in shown when no new one has come, so repeated polling judges the
        // newest known state. Before the first picture the answer is false for both colours.
        const QImage picture = newest();
        if (!picture.isNull())
            shown = picture;
        return !shown.isNull() && (qGray(shown.pixel(10, 10)) > 200) == light;
    };
    // The live canvas's dark start picture, then the drawing board's white, then live again.
    QTRY_VERIFY_WITH_TIMEOUT(lightAtCorner(false), 5000);
    QTest::mouseClick(window->drawingBoardButton, Qt::LeftButton);
    QCOMPARE(window->currentCanvas, window->drawingBoardCanvas);
    QTRY_VERIFY_WITH_TIMEOUT(lightAtCorner(true), 5000);
    QTest::mouseClick(window->liveButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(lightAtCorner(false), 5000);
    // Deleted before the session stops and before the manager that made it goes out of scope.
    delete viewer;
    window->shareSession->stop();
}

void TestToolWindows::qrCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    // The addresses have to fit the size used by the share window, and the longer IPv6 one needs
    // more modules in the same space. The last row tries a small size of its own.
    QTest::newRow("address") << "http://192.168.1.20:8090/?t=0123456789abcdef0123456789abcdef"
                             << ShareToolWindow::QR_SIZE;
    QTest::newRow("IPv6 address") << "http://[2001:db8:1234:5678:9abc:def0:1234:5678]:8090/"
                                     "?t=0123456789abcdef0123456789abcdef"
                                  << ShareToolWindow::QR_SIZE;
    QTest::newRow("short") << "x" << 100;
}

void TestToolWindows::qrCode()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    const QImage code = ShareToolWindow::qrCode(text, size);
    QVERIFY(!code.isNull());
    QCOMPARE(code.width(), code.height());
    QVERIFY(code.width() <= size);
    const auto dark = [&](int x, int y) { return qGray(code.pixel(x, y)) < 128; };
    // The top-left finder begins after the quiet zone of four modules.
    int first = 0;
    // Walks down the diagonal to the first dark pixel, which is the corner of the top left finder.
    // The quiet zone before it is four modules wide, so a quarter of that distance is the size of
    // a module in pixels.
    while (first < code.width() && !dark(first, first))
        ++first;
    // Besides the multiple of four, first must not be 0, because scale would then be 0 and the
    // next division would fail.
    QVERIFY(first % 4 == 0 && first > 0);
    const int scale = first / 4;
    const int modules = code.width() / scale;
    QCOMPARE(modules * scale, code.width());
    // A code of version v has 17 + 4 v modules, plus the quiet zone.
    QCOMPARE((modules - 8 - 17) % 4, 0);
    // The scale is the largest that fits: one pixel more per module would add modules pixels and
    // pass the size. With 29 modules in 100 px, scale 3 gives 87, which is above 100 - 29 = 71.
    QVERIFY(scale * modules > size - modules);
    // Each module is one flat square; the quiet zone is light all round.
    for (int m = 0; m < modules; ++m) {
        // Samples the second row and column of modules from each side, the middle of the quiet
        // zone, along the full length of the code.
        QVERIFY(!dark(m * scale, scale) && !dark(scale, m * scale));
        QVERIFY(!dark(m * scale, (modules - 2) * scale) && !dark((modules - 2) * scale, m * scale));
    }
    // The three finder patterns: a dark ring, a light ring, a dark 3 x 3 core.
    const int inner = modules - 8;
    // Corners are counted in modules and include the quiet zone. For 29 modules inner is 21, so
    // the right and lower finders begin at 4 + 21 - 7 = 18.
    const QPoint corners[] = {{4, 4}, {4 + inner - 7, 4}, {4, 4 + inner - 7}};
    for (const QPoint &corner : corners) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
                const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                // Half a module is added to sample the middle of the square instead of its edge.
                const int px = (corner.x() + x) * scale + scale / 2;
                const int py = (corner.y() + y) * scale + scale / 2;
                QVERIFY2(dark(px, py) == (ring || core),
                         qPrintable(QStringLiteral("module %1, %2").arg(x).arg(y)));
            }
        }
    }
    // With fewer pixels than modules not even one pixel is left per module, and the answer has to
    // be a null image instead of an unreadable code.
    QVERIFY(ShareToolWindow::qrCode(text, modules - 1).isNull());
}

void TestToolWindows::cancelLeavesConfig()
{
    // Both sizes lie below 1920 in width, so changing the selection asks no question that would
    // need an answer here.
    window->resolutions = {QSize(1280, 720), QSize(1600, 1200)};
    storeSettings(0, 5, 1, QSize(1280, 720));
    const QString snapshotPath = Config::snapshotPath();
    const QString recordPath = Config::recordPath();
    QTemporaryDir chosen;
    QVERIFY(chosen.isValid());

    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    settings.flickerCombo->setCurrentIndex(1);
    settings.resolutionCombo->setCurrentIndex(1);
    settings.captureModeCombo->setCurrentIndex(1);
    settings.timeCombo->setCurrentIndex(12);
    {
        // The answerer lives just for this block, so it can't touch a dialog opened later. The
        // click returns once the dialog has closed, and the count is final by then.
        auto answerer = ModalAnswerer::choosingFolder(chosen.path());
        QTest::mouseClick(captionedButton(&settings, QStringLiteral("Browse")), Qt::LeftButton);
        QCOMPARE(answerer->answered, 1);
    }
    // Folders are compared as QDir, so a difference in spelling, such as a trailing slash, doesn't
    // matter.
    QCOMPARE(QDir(settings.snapshotFileEdit->text()), QDir(chosen.path()));

    QTest::mouseClick(captionedButton(&settings, QStringLiteral("Cancel")), Qt::LeftButton);
    QVERIFY(settings.isHidden());
    QCOMPARE(Config::flicker(), 1ULL);
    QCOMPARE(Config::resolution(), QSize(1280, 720));
    QCOMPARE(Config::snapshotMode(), 0);
    QCOMPARE(Config::snapshotInterval(), 5ULL);
    QCOMPARE(Config::snapshotPath(), snapshotPath);
    QCOMPARE(Config::recordPath(), recordPath);

    // The next window reads the stored values again.
    SettingsToolWindow again(window->settingsButton, window.get());
    QCOMPARE(again.flickerCombo->currentIndex(), 0);
    QCOMPARE(again.timeCombo->currentText(), QStringLiteral("5 sec"));
    QCOMPARE(again.snapshotFileEdit->text(), snapshotPath);
}

// The microphone row offers the camera's own, the system's default input, the sound server's
// sources (none here) and no sound; the stored choice shows, a chosen source that is not there
// stays the choice, and OK stores the choice and hands it to the live source.
void TestToolWindows::microphoneChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("kept");
    QTest::newRow("the camera's own, turned off") << "camera"
                                                  << "Camera"
                                                  << "No sound"
                                                  << "none";
    QTest::newRow("no sound, back to the default input") << "none"
                                                         << "No sound"
                                                         << "Default input"
                                                         << "default";
    QTest::newRow("an unplugged source stays the choice") << "source:usb_headset"
                                                          << "usb_headset (not connected)"
                                                          << "usb_headset (not connected)"
                                                          << "source:usb_headset";
}

void TestToolWindows::microphoneChoice()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, picked);
    QFETCH(QString, kept);
    Config::setMicrophone(stored);
    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    QComboBox *microphones = settings.microphoneCombo;
    QCOMPARE(microphones->currentText(), shown);
    // The first two entries and the last are fixed. Sources of the sound server, or a stored one
    // that isn't connected, stand between them, so the last entry is found by count.
    QCOMPARE(microphones->itemText(0), QStringLiteral("Camera"));
    QCOMPARE(microphones->itemText(1), QStringLiteral("Default input"));
    QCOMPARE(microphones->itemText(microphones->count() - 1), QStringLiteral("No sound"));
    // Looked up by its text, because its index shifts when a source that isn't connected is listed
    // too.
    const int index = microphones->findText(picked);
    QVERIFY(index >= 0);
    microphones->setCurrentIndex(index);
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(Config::microphone(), kept);
    // OK has to do two things: store the choice and hand it to the running live source.
    QCOMPARE(window->liveSource->microphone(), kept);

    SettingsToolWindow again(window->settingsButton, window.get());
    QCOMPARE(again.microphoneCombo->currentText(), picked);
    // init() doesn't reset the microphone, so the camera's own is put back for the cases that
    // follow.
    Config::setMicrophone(QStringLiteral("camera"));
}

// The settings' virtual camera row: where neither PipeWire nor a loopback device is open, On and
// OK say what to install, and the camera, its button and the row stay off.
void TestToolWindows::virtualCameraWithNoWayOpen()
{
    QTemporaryDir noDaemon;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // An empty folder takes the place of the one in which PipeWire's socket is looked up, so no
    // daemon of the machine can be found. Clearing the loopback paths closes the other way.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(noDaemon.path()));
    window->virtualCamera->loopbackPaths.clear();
    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    QCOMPARE(settings.virtualCameraCombo->currentText(), QStringLiteral("Off"));
    settings.virtualCameraCombo->setCurrentIndex(1);
    QString said;
    bool answered = false;
    // Prepared before the click on OK, which returns only after the error box has been closed.
    answerModal<QMessageBox>(
        [&](QMessageBox *box) {
            said = box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        },
        &answered);
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    // Restored before the checks, since a failed one leaves the function and the later cases would
    // run with the empty folder.
    qputenv("XDG_RUNTIME_DIR", runtime);
    QVERIFY(answered);
    QVERIFY2(said.startsWith(QStringLiteral("Error|")) && said.contains(QStringLiteral("v4l2loopback-dkms")),
             qPrintable(said));
    QVERIFY(!window->virtualCamera->isRunning());
    QVERIFY(!window->virtualCameraButton->isChecked());
    SettingsToolWindow again(window->settingsButton, window.get());
    QCOMPARE(again.virtualCameraCombo->currentText(), QStringLiteral("Off"));
}

void TestToolWindows::folderBrowsing()
{
    QTemporaryDir snapshots;
    QTemporaryDir videos;
    const QString before = Config::recordPath();
    SettingsToolWindow settings(window->settingsButton, window.get());
    settings.show();
    const QList<ImageButton *> buttons = settings.findChildren<ImageButton *>();
    ImageButton *snapshotBrowse = nullptr;
    ImageButton *recordBrowse = nullptr;
    // Both folder buttons carry the same caption, so they are told apart by position: each stands
    // 24 px below its folder field, 120 + 24 = 144 and 169 + 24 = 193.
    for (ImageButton *button : buttons) {
        if (button->pos() == QPoint(160, 144))
            snapshotBrowse = button;
        if (button->pos() == QPoint(160, 193))
            recordBrowse = button;
    }
    QVERIFY(snapshotBrowse && recordBrowse);
    QCOMPARE(recordBrowse->text(), QStringLiteral("Browse"));

    {
        auto answerer = ModalAnswerer::choosingFolder(videos.path());
        QTest::mouseClick(recordBrowse, Qt::LeftButton);
        QCOMPARE(answerer->answered, 1);
    }
    QCOMPARE(QDir(settings.recordFileEdit->text()), QDir(videos.path()));
    // Nothing is stored before OK.
    QCOMPARE(Config::recordPath(), before);

    // A cancelled dialog keeps the folder shown before.
    {
        // The empty name makes the answerer reject the dialog.
        auto answerer = ModalAnswerer::choosingFolder(QString());
        QTest::mouseClick(recordBrowse, Qt::LeftButton);
        QCOMPARE(answerer->answered, 1);
    }
    QCOMPARE(QDir(settings.recordFileEdit->text()), QDir(videos.path()));

    {
        auto answerer = ModalAnswerer::choosingFolder(snapshots.path());
        QTest::mouseClick(snapshotBrowse, Qt::LeftButton);
        QCOMPARE(answerer->answered, 1);
    }
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(QDir(Config::snapshotPath()), QDir(snapshots.path()));
    QCOMPARE(QDir(Config::recordPath()), QDir(videos.path()));
}

void TestToolWindows::deletedFolderStaysChosen()
{
    // A folder chosen once and deleted later stays the setting, so that the next snapshot or
    // recording finds it missing and says so; the window neither replaces nor recreates it.
    QTemporaryDir parent;
    const QString folder = parent.path() + QStringLiteral("/records");
    QVERIFY(QDir().mkpath(folder));
    {
        // The first window lives just in this block: it chooses the folder, stores it with OK and
        // is gone before the folder is removed.
        SettingsToolWindow settings(window->settingsButton, window.get());
        auto answerer = ModalAnswerer::choosingFolder(folder);
        QTest::mouseClick(captionedButton(&settings, QStringLiteral("Browse")), Qt::LeftButton);
        QCOMPARE(answerer->answered, 1);
        QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    }
    const QString stored = Config::snapshotPath();
    QCOMPARE(QDir(stored), QDir(folder));
    QVERIFY(QDir(folder).removeRecursively());

    SettingsToolWindow settings(window->settingsButton, window.get());
    // The folder is gone, yet the text has to be the stored one. OK is then pressed without a
    // change, the moment at which a replacement or a new folder would show.
    QCOMPARE(settings.snapshotFileEdit->text(), stored);
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);
    QCOMPARE(Config::snapshotPath(), stored);
    QVERIFY(!QDir(folder).exists());

    // The next snapshot says so.
    QStringList errors;
    auto answerer = ModalAnswerer::answering(QMessageBox::Ok, &errors);
    QTest::mouseClick(window->snapshotButton, Qt::LeftButton);
    QTRY_COMPARE(errors, QStringList{QStringLiteral("Error|Please select a folder first.")});
}

// A failed check in here returns to the caller and doesn't end the test, so callers have to ask
// QTest::currentTestFailed() before they go on.
void TestToolWindows::connectCamera()
{
    // A camera with the stored resolution among its sizes, set to 60 Hz, streaming.
    window.reset();
    FakeUvc::Camera camera = FakeUvc::supportedCamera();
    camera.mjpegSizes = {QSize(320, 240), QSize(640, 480)};
    camera.powerLineFrequency = 2;
    FakeUvc::addCamera(camera);
    // Stored as 50 Hz while the camera stands at 60 Hz, so that the adoption of the camera's value
    // can be seen. It has to be stored before the new window is built.
    storeSettings(0, 1, 1, QSize(640, 480));
    window = std::make_unique<MainWindow>();
    // Set by hand, so that the settings window offers the camera's small sizes, which the
    // program's own table doesn't hold in full.
    window->resolutions = {QSize(320, 240), QSize(640, 480)};
    QVERIFY(window->liveSource);
    QTRY_VERIFY_WITH_TIMEOUT(window->liveSource->isExist() && FakeUvc::streaming(), 10000);
}

void TestToolWindows::okRebuildsStream()
{
    connectCamera();
    if (QTest::currentTestFailed())
        return;
    // Taken as a baseline: connecting has already negotiated, and the test is interested in what
    // OK adds.
    const int negotiated = int(FakeUvc::negotiations().size());
    // The main window adopted the camera's 60 Hz; the camera is then switched to 50 Hz behind
    // the program's back, so that only a flicker setting sent by OK brings 60 Hz back.
    QTRY_COMPARE(Config::flicker(), 2ULL);
    FakeUvc::editCamera(0, [](FakeUvc::Camera &camera) { camera.powerLineFrequency = 1; });

    SettingsToolWindow settings(window->settingsButton, window.get());
    QCOMPARE(settings.flickerCombo->currentText(), QStringLiteral("60 Hz"));
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);

    // Nothing changed, yet the stream is built again at the same size.
    const std::vector<QSize> negotiations = FakeUvc::negotiations();
    // Exactly one more negotiation: the stream is built again once, neither left alone nor built
    // twice.
    QCOMPARE(int(negotiations.size()), negotiated + 1);
    QCOMPARE(negotiations.back(), QSize(640, 480));
    QVERIFY(FakeUvc::streaming());
    QCOMPARE(FakeUvc::camera(0).powerLineFrequency, uint8_t(2));
    QCOMPARE(Config::flicker(), 2ULL);
    // The count is taken after OK, and three further frames have to arrive. This shows that the
    // new stream delivers and not just that it was started.
    const int delivered = int(FakeUvc::deliveredFrames().size());
    QVERIFY(FakeUvc::waitForDelivered(delivered + 3, 5000));
}

void TestToolWindows::okEndsRecording()
{
    REQUIRE_RECORDING_TOOLS(QStringList());
    connectCamera();
    if (QTest::currentTestFailed())
        return;

    // A recording started by the record button.
    QTemporaryDir folder;
    Config::setRecordPath(folder.path());
    LiveSource *live = window->liveSource;
    OSDProcessor *osd = window->osdProcessors.value(window->currentCanvas);
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(window->isRecording());
    QVERIFY(live->isRecording());
    QVERIFY(window->recordButton->isChecked());
    QVERIFY(window->liveRecordButton->isChecked());
    QVERIFY(osd->recordTimer.isValid());
    const QString file = live->recordFile();
    QVERIFY(file.startsWith(folder.path()));
    const int delivered = int(FakeUvc::deliveredFrames().size());
    // Thirty more frames give the movie a length that can be measured later.
    QVERIFY(FakeUvc::waitForDelivered(delivered + 30, 10000));

    SettingsToolWindow settings(window->settingsButton, window.get());
    QTest::mouseClick(captionedButton(&settings, QStringLiteral("OK")), Qt::LeftButton);

    // The rebuilt stream does not record: what was recorded is a finished, readable movie, and
    // the overlay and both record buttons show that the recording ended.
    QVERIFY(!live->isRecording());
    QVERIFY(!window->isRecording());
    QVERIFY(!window->recordButton->isChecked());
    QVERIFY(!window->liveRecordButton->isChecked());
    QVERIFY(!osd->recordTimer.isValid());
    QVERIFY(FakeUvc::streaming());
    // After recording has stopped, the movie is still being completed for a while. Reading the
    // file before this state is left could find it unfinished.
    QTRY_VERIFY_WITH_TIMEOUT(live->recordingState() != RecordingState::StateFinishing, 30000);
    const Movie movie = discover(file);
    QVERIFY2(movie.readable, qPrintable(movie.report));
    QVERIFY2(movie.seconds > 0.3, qPrintable(movie.report));
    QCOMPARE(movie.size, QSize(640, 480));

    // The next press of the record button starts a new recording rather than stopping one.
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(live->isRecording());
    QVERIFY(window->isRecording());
    // Stops the second recording, so that none is running when the temporary folder and the window
    // go away.
    QTest::mouseClick(window->recordButton, Qt::LeftButton);
    QVERIFY(!live->isRecording());
}

// --- about ---

void TestToolWindows::about_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("title");

    QTest::newRow("English") << QStringLiteral("Orbiq_en.qm") << QStringLiteral("About");
    QTest::newRow("German") << QStringLiteral("Orbiq_de.qm") << QStringLiteral("\u00dcber Tavolux");
    // Without a translator the key itself is shown, so the title here is the raw key.
    QTest::newRow("no translation") << QString() << QStringLiteral("QUILLON_About");
}

void TestToolWindows::about()
{
    QFETCH(QString, translation);
    QFETCH(QString, title);

    QTranslator translator;
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation, QStringLiteral(":/translations")));
        // Has to be installed before the window is made, because the texts are looked up during
        // construction. It is removed directly afterwards, and the window keeps the texts it has.
        QCoreApplication::installTranslator(&translator);
    }
    QPointer<AboutToolWindow> about =
        new AboutToolWindow(window->aboutButton, window.get(), window->aboutImage);
    QCoreApplication::removeTranslator(&translator);
    about->show();

    QCOMPARE(about->size(), QSize(248, 100));
    QCOMPARE(about->titleLabel->text(), title);
    QCOMPARE(about->titleLabel->pos(), QPoint(8, 2));
    QLabel *version = labelAt(about, QPoint(20, 30));
    QVERIFY(version);
    QCOMPARE(version->text(), QStringLiteral("Version 3.00"));
    QLabel *copyright = labelAt(about, QPoint(20, 50));
    QVERIFY(copyright);
    QVERIFY(copyright->text().contains(QStringLiteral("Halvex")));
    QVERIFY(about->rect().contains(copyright->geometry()));
    ImageButton *ok = captionedButton(about, QStringLiteral("OK"));
    QVERIFY(ok);
    QCOMPARE(ok->geometry(), QRect(90, 70, 78, 20));

    QTest::mouseClick(ok, Qt::LeftButton);
    // Like the close button, OK hides the window and leaves the object, which the test then
    // deletes itself.
    QVERIFY(!about.isNull());
    QVERIFY(about->isHidden());
    delete about;
}

// --- the main window's commands ---

namespace {

// The panel buttons whose long press opens a window, by name.
ImageButton *panelButton(MainWindow *window, const QString &name)
{
    // The table is built from the given window's buttons at each call, so it fits a main window
    // that was rebuilt. An unknown name gives a null pointer, which the caller checks.
    const QHash<QString, ImageButton *> buttons{
        {"line", window->lineButton},         {"rectangle", window->rectangleButton},
        {"freehand", window->freehandButton}, {"circle", window->circleButton},
        {"arrow", window->arrowButton},       {"triangle", window->triangleButton},
        {"eraser", window->eraseButton},      {"text", window->textButton},
        {"mask", window->maskButton},         {"effect", window->effectButton}};
    return buttons.value(name);
}

// Holds the left button down on button until its tool window has opened, then releases it.
void longPress(ImageButton *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    // The wait runs the event loop with the button still held, so the button can notice the long
    // press. The 650 ms have to stay longer than the hold it asks for.
    QTest::qWait(650);
    QTest::mouseRelease(button, Qt::LeftButton);
}

} // namespace

void TestToolWindows::longPressOpensWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    // The mouse mode the long press has to select; -1 marks the two buttons that choose none, and
    // the test then skips that check.
    QTest::addColumn<int>("mouseMode");

    QTest::newRow("line") << "line"
                          << "Line" << QSize(290, 69) << int(ImageCanvas::MouseLine);
    QTest::newRow("rectangle") << "rectangle"
                               << "Rectangle" << QSize(290, 93) << int(ImageCanvas::MouseRectangle);
    QTest::newRow("freehand") << "freehand"
                              << "Freehand" << QSize(290, 69) << int(ImageCanvas::MouseFreehand);
    QTest::newRow("triangle") << "triangle"
                              << "Triangle" << QSize(290, 93) << int(ImageCanvas::MouseTriangle);
    QTest::newRow("eraser") << "eraser"
                            << "Eraser" << QSize(290, 45) << int(ImageCanvas::MouseEraser);
    QTest::newRow("text") << "text"
                          << "Text" << QSize(290, 69) << int(ImageCanvas::MouseText);
    QTest::newRow("mask") << "mask"
                          << "Effect" << QSize(248, 67) << -1;
    QTest::newRow("effect") << "effect"
                            << "Color Effect" << QSize(248, 67) << -1;
}

void TestToolWindows::longPressOpensWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(int, mouseMode);

    ImageButton *pressed = panelButton(window.get(), button);
    QVERIFY(pressed);
    window->show();
    longPress(pressed);

    // The release delivers the click too, which keeps the window of its own button.
    QVERIFY(window->toolWindow);
    QCOMPARE(window->toolWindow->toolButton, pressed);
    QVERIFY(window->toolWindow->isVisible());
    QCOMPARE(window->toolWindow->titleLabel->text(), title);
    QCOMPARE(window->toolWindow->size(), size);
    if (mouseMode >= 0)
        QCOMPARE(int(window->currentCanvas->mouseMode), mouseMode);
    // The same 3 px gap as in placement(). Just x is compared, because y may have been pulled up
    // at the bottom of the screen.
    const QPoint beside = pressed->mapToGlobal(QPoint(pressed->width() + 3, 0));
    QCOMPARE(window->toolWindow->x(), beside.x());
}

void TestToolWindows::otherToolClosesWindow()
{
    window->show();
    longPress(window->lineButton);
    QPointer<ToolWindow> open = window->toolWindow;
    QVERIFY(open);

    // The same tool keeps it; another tool deletes it.
    QTest::mouseClick(window->lineButton, Qt::LeftButton);
    QCOMPARE(window->toolWindow, open.data());
    QTest::mouseClick(window->rectangleButton, Qt::LeftButton);
    QVERIFY(!window->toolWindow);
    QVERIFY(open.isNull());

    // A closed window is deleted when the next one opens.
    longPress(window->circleButton);
    open = window->toolWindow;
    QTest::mouseClick(open->closeButton, Qt::LeftButton);
    // Closed by its own button, the window is hidden but still exists; it goes when the mask
    // button opens the next one.
    QVERIFY(open && open->isHidden());
    longPress(window->maskButton);
    QVERIFY(open.isNull());
    QVERIFY(qobject_cast<MaskToolWindow *>(window->toolWindow));
}

void TestToolWindows::effectClickDoesNothing()
{
    window->show();
    // A plain click, without the hold that opens the chooser.
    QTest::mouseClick(window->effectButton, Qt::LeftButton);
    QVERIFY(!window->toolWindow);
    QCOMPARE(window->currentCanvas->effectMode, ImageCanvas::EffectColor);
}

void TestToolWindows::settingsAndAboutCommands()
{
    window->show();
    QTest::mouseClick(window->settingsButton, Qt::LeftButton);
    QPointer<ToolWindow> settings = window->toolWindow;
    QVERIFY(qobject_cast<SettingsToolWindow *>(settings));
    QVERIFY(settings->isVisible());
    QCOMPARE(settings->toolButton, window->settingsButton);

    QTest::mouseClick(window->aboutButton, Qt::LeftButton);
    // The pointer is null directly after the click, without a turn of the event loop, so opening
    // another window deletes the old one at once.
    QVERIFY(settings.isNull());
    auto *about = qobject_cast<AboutToolWindow *>(window->toolWindow);
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->size(), window->aboutImage.size());
}

void TestToolWindows::windowDeletedDuringQuestion()
{
    // A command of the main window, run while the question is open, deletes the settings
    // window; the answer then finds nothing to act on.
    window->resolutions = {QSize(1280, 720), QSize(1920, 1080)};
    window->show();
    QTest::mouseClick(window->settingsButton, Qt::LeftButton);
    QPointer<SettingsToolWindow> settings = qobject_cast<SettingsToolWindow *>(window->toolWindow);
    QVERIFY(settings);
    MainWindow *main = window.get();
    // The question is not clicked. Instead a command of the main window runs inside the question's
    // own event loop, and the code that asked has to notice, once the box is gone, that its window
    // no longer exists.
    ModalAnswerer answerer([main](QWidget *widget) {
        if (qobject_cast<QMessageBox *>(widget))
            QMetaObject::invokeMethod(main, "zoomReset");
    });
    settings->resolutionCombo->setCurrentIndex(1);
    // The question opens from the event loop, so this wait both lets it appear and sees the
    // handler called once.
    QTRY_COMPARE(answerer.answered, 1);
    QVERIFY(settings.isNull());
    QVERIFY(!window->toolWindow);
}

void TestToolWindows::printGeometry_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("turned");

    QTest::newRow("landscape page")
        << int(QPageLayout::Landscape) << int(QPrinter::HighResolution) << false;
    QTest::newRow("portrait page")
        << int(QPageLayout::Portrait) << int(QPrinter::HighResolution) << true;
    QTest::newRow("portrait page at screen resolution")
        << int(QPageLayout::Portrait) << int(QPrinter::ScreenResolution) << true;
}

void TestToolWindows::printGeometry()
{
    QFETCH(int, orientation);
    QFETCH(int, resolution);
    QFETCH(bool, turned);

    QTemporaryDir folder;
    // The braces matter: with round ones the line would be read as the declaration of a function
    // taking a PrinterMode named resolution.
    QPrinter printer{QPrinter::PrinterMode(resolution)};
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("page.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Orientation(orientation));
    const int w = printer.width();
    const int h = printer.height();
    // Checks the table itself first: the picture has to be turned exactly when the page is higher
    // than wide.
    QCOMPARE(w < h, turned);

    const QRect placed = MainWindow::printPicture(&printer, plainPicture(1280, 720, Qt::red));
    QVERIFY(!placed.isEmpty());
    QVERIFY(QRect(0, 0, w, h).contains(placed));
    // Turned onto a portrait page, unturned onto a landscape one; as large as fits.
    const double ratio = double(placed.width()) / placed.height();
    // Turned, the placed rectangle has a ratio of 720 / 1280 = 0.5625; unturned it is 1280 / 720,
    // about 1.78. The tolerance covers rounding to whole pixels.
    QVERIFY2(qAbs(ratio - (turned ? 720.0 / 1280 : 1280.0 / 720)) < 0.01,
             qPrintable(QString::number(ratio)));
    // As large as fits means that one side reaches the page's. One pixel less is accepted, as
    // scaling may round down.
    QVERIFY(placed.width() == w || placed.height() == h || placed.width() == w - 1 ||
            placed.height() == h - 1);
    // Centred: equal margins on both sides, to the pixel.
    QVERIFY(qAbs(placed.left() - (w - placed.right() - 1)) <= 1);
    // bottom() of a QRect is the last row inside it, so the margin below is h - bottom - 1.
    QVERIFY(qAbs(placed.top() - (h - placed.bottom() - 1)) <= 1);
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);

    // The page holds the picture's own pixels, turned as placed, for the printer to scale.
    if (!havePdfImages())
        QSKIP("pdfimages (poppler-utils) is not installed");
    const QList<PdfImage> images = pdfImages(printer.outputFileName());
    QCOMPARE(images.size(), 1);
    // The size stored in the PDF is counted in the picture's own pixels, so it doesn't depend on
    // the printer's resolution.
    QCOMPARE(images.first().size, turned ? QSize(720, 1280) : QSize(1280, 720));
}

void TestToolWindows::noPrinters()
{
    // Holds because initTestCase() pointed the print system at a socket that nothing serves. If
    // this fails, the message below isn't what is being tested.
    QVERIFY(QPrinterInfo::availablePrinters().isEmpty());
    QStringList errors;
    auto answerer = ModalAnswerer::answering(QMessageBox::Ok, &errors);
    window->show();
    QTest::mouseClick(window->printButton, Qt::LeftButton);
    QCOMPARE(errors, QStringList{QStringLiteral("Error|No printers found on this system.")});
}

void TestToolWindows::popupCaptionsStandOut_data()
{
    QTest::addColumn<bool>("about");
    QTest::addColumn<QString>("caption");
    QTest::newRow("about OK") << true << "OK";
    QTest::newRow("settings OK") << false << "OK";
    QTest::newRow("settings Cancel") << false << "Cancel";
    QTest::newRow("settings Browse") << false << "Browse";
}

// The captions of the popups' buttons stand out from their dark skins: the caption's pixels
// against the skin under them reach a contrast of at least 4.5 : 1.
void TestToolWindows::popupCaptionsStandOut()
{
    QFETCH(bool, about);
    QFETCH(QString, caption);
    std::unique_ptr<ToolWindow> popup;
    if (about)
        popup = std::make_unique<AboutToolWindow>(window->aboutButton, window.get(),
                                                  window->aboutImage);
    else
        popup = std::make_unique<SettingsToolWindow>(window->settingsButton, window.get());
    ImageButton *button = captionedButton(popup.get(), caption);
    QVERIFY(button);
    const QImage shown = shownImage(button);
    const QImage skin = skinImage(QStringLiteral("Normal"), QStringLiteral("POPUP_BUTTON"));
    // The two images are compared pixel by pixel below, so they need the same size.
    QCOMPARE(shown.size(), skin.size());
    // The relative luminance of the usual contrast formula: each sRGB channel is made linear, then
    // weighted. Black gives 0 and white 1, so their contrast is 1.05 / 0.05 = 21.
    auto luminance = [](QRgb pixel) {
        auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
               0.0722 * channel(qBlue(pixel));
    };
    // The best pixel decides. Where no caption covers the skin both values are equal and the ratio
    // is 1, and smoothed edges lie in between, so the maximum belongs to the full strokes of the
    // letters.
    double best = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const double a = luminance(shown.pixel(x, y));
            const double b = luminance(skin.pixel(x, y));
            best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
        }
    }
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
}

// Defines main(), which sets the temporary home before the application object exists. The class
// with its Q_OBJECT stands in a .cpp file, so its generated code is included after it.
TAVOLUX_TEST_MAIN(TestToolWindows)
#include "test_toolwindows.moc"
