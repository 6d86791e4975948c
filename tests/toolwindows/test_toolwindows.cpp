#include "app/config.h"
#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "sources/livesource.h"
#include "tests/fakeuvc/fakeuvc.h"
#include "tests/support/testenvironment.h"
#include "toolwindows/abouttoolwindow.h"
#include "toolwindows/colortoolwindow.h"
#include "toolwindows/effecttoolwindow.h"
#include "toolwindows/fillbackgroundtoolwindow.h"
#include "toolwindows/masktoolwindow.h"
#include "toolwindows/settingstoolwindow.h"
#include "toolwindows/texttoolwindow.h"
#include "toolwindows/toolwindow.h"
#include "widgets/imagebutton.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTranslator>

#include <functional>
#include <memory>

using SizeList = QVector<QSize>;
using IntList = QList<int>;
Q_DECLARE_METATYPE(SizeList)
Q_DECLARE_METATYPE(IntList)

namespace {

// Answers every modal box that opens while it lives, from a timer, as the user would: the
// action gets the active modal widget once. Message-box texts are kept in order.
class ModalAnswerer : public QObject
{
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> action) : action(std::move(action))
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &ModalAnswerer::poll);
        timer.start();
    }

    // Clicks button on every question box.
    static std::unique_ptr<ModalAnswerer> answering(QMessageBox::StandardButton button,
                                                    QStringList *texts)
    {
        return std::make_unique<ModalAnswerer>([button, texts](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box)
                return;
            *texts << box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(button)->click();
        });
    }

    // Chooses folder in every folder dialog; an empty folder cancels the dialog.
    static std::unique_ptr<ModalAnswerer> choosingFolder(const QString &folder)
    {
        return std::make_unique<ModalAnswerer>([folder](QWidget *widget) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (!dialog)
                return;
            if (folder.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(folder);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    int answered = 0;

private:
    void poll()
    {
        QWidget *widget = QApplication::activeModalWidget();
        if (!widget || !widget->isVisible() || handled.contains(widget))
            return;
        handled << widget;
        ++answered;
        action(widget);
    }

    std::function<void(QWidget *)> action;
    QTimer timer;
    QList<QPointer<QWidget>> handled;
};

// A picture of one colour, as a source hands it to the canvas.
QImage plainPicture(int width, int height, const QColor &color)
{
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(color);
    return picture;
}

void sendMouse(QWidget *widget, QEvent::Type type, QPoint point)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The label of window standing at position.
QLabel *labelAt(QWidget *window, QPoint position)
{
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->pos() == position)
            return label;
    }
    return nullptr;
}

ImageButton *captionedButton(QWidget *window, const QString &caption)
{
    const QList<ImageButton *> buttons = window->findChildren<ImageButton *>();
    for (ImageButton *button : buttons) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

// What a button paints now, and what one skin image of it looks like, both over the same
// backdrop so that the images' transparent corners compare equal.
const QColor buttonBackdrop(12, 200, 34);

QImage shownImage(ImageButton *button)
{
    QImage image(button->size(), QImage::Format_RGB32);
    image.fill(buttonBackdrop);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage skinImage(const QString &state, const QString &name)
{
    QImage skin(QStringLiteral(":/icons/%1/%2.png").arg(state, name));
    if (skin.isNull())
        skin.load(QStringLiteral(":/icons/Normal/%1.png").arg(name));
    QImage image(skin.size(), QImage::Format_RGB32);
    image.fill(buttonBackdrop);
    QPainter painter(&image);
    painter.drawImage(0, 0, skin);
    return image;
}

const QString question1920 = QStringLiteral(
    "Question|Using a recording resolution of 1920x1080 may cause low framerate when the PC "
    "isn't powerful. Continue?");
const QString question2048 = QStringLiteral(
    "Question|Using a recording resolution of 2048x1536 may cause low framerate when the PC "
    "isn't powerful. Continue?");

} // namespace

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

    // About
    void about_data();
    void about();

private:
    void storeSettings(int mode, unsigned long long interval, unsigned long long flicker,
                       QSize resolution);

    std::unique_ptr<MainWindow> window;
    QRect screenArea;
};

void TestToolWindows::initTestCase()
{
    FakeUvc::reset();
    screenArea = QGuiApplication::primaryScreen()->availableGeometry();
    // The placement cases are written for the offscreen platform's one 800 x 600 screen.
    QCOMPARE(screenArea, QRect(0, 0, 800, 600));
}

void TestToolWindows::init()
{
    storeSettings(0, 1, 1, QSize(1280, 720));
    Config::setSnapshotPath(temporaryHome() + QStringLiteral("/snapshots"));
    Config::setRecordPath(temporaryHome() + QStringLiteral("/videos"));
    Config::setLanguage(QStringLiteral("en"));
    window = std::make_unique<MainWindow>();
}

void TestToolWindows::cleanup()
{
    window.reset();
    FakeUvc::reset();
}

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

    // The button is 78 x 20 px; the tool background 248 x 67, the settings one 268 x 256.
    const QString tool = QStringLiteral(":/icons/Background/POP_BK_TOOL.png");
    const QString setting = QStringLiteral(":/icons/Background/POP_BK_SETTING.png");
    QTest::newRow("beside the button")
        << QPoint(40, 30) << QPoint(10, 50) << tool << QPoint(131, 80);
    QTest::newRow("ends exactly at the bottom")
        << QPoint(0, 500) << QPoint(0, 33) << tool << QPoint(81, 533);
    QTest::newRow("button at the bottom")
        << QPoint(0, 500) << QPoint(0, 80) << tool << QPoint(81, 533);
    QTest::newRow("tall window pulled up")
        << QPoint(100, 200) << QPoint(0, 150) << setting << QPoint(181, 344);
    QTest::newRow("right edge, no horizontal correction")
        << QPoint(650, 100) << QPoint(100, 0) << tool << QPoint(831, 100);
}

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
    QTRY_COMPARE(parent.pos(), parentPosition);

    ToolWindow tool(QImage(background), button, &parent, QStringLiteral("Title"));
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

    QPointer<ToolWindow> tool =
        new ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), button,
                       &parent, QStringLiteral("Title"));
    tool->show();
    QTRY_COMPARE(tool->pos(), QPoint(201, 140));

    // Dragged away by the user, it jumps back beside its button at the next move of the parent.
    tool->move(0, 0);
    parent.move(150, 120);
    QTRY_COMPARE(tool->pos(), QPoint(251, 160));

    // A resize realigns it as well, also when it has been closed.
    tool->close();
    QVERIFY(tool->isHidden());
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

    QTest::newRow("tool") << QStringLiteral(":/icons/Background/POP_BK_TOOL.png") << QSize(248, 67)
                          << QPoint(230, 4);
    QTest::newRow("settings") << QStringLiteral(":/icons/Background/POP_BK_SETTING.png")
                              << QSize(268, 256) << QPoint(250, 4);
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
    QCOMPARE(tool->size(), size);
    QVERIFY(tool->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(tool->closeButton->pos(), closePosition);
    QCOMPARE(tool->closeButton->size(), QSize(12, 12));
    QCOMPARE(tool->titleLabel->text(), QStringLiteral("Popup title"));
    QCOMPARE(tool->titleLabel->pos(), QPoint(8, 2));

    QTest::mouseClick(tool->closeButton, Qt::LeftButton);
    QVERIFY(!tool.isNull());
    QVERIFY(tool->isHidden());
}

// --- about ---

void TestToolWindows::about_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("title");

    QTest::newRow("English") << QStringLiteral("Orbiq_en.qm") << QStringLiteral("About");
    QTest::newRow("German") << QStringLiteral("Orbiq_de.qm") << QStringLiteral("\u00dcber Tavolux");
    QTest::newRow("no translation") << QString() << QStringLiteral("QUILLON_About");
}

void TestToolWindows::about()
{
    QFETCH(QString, translation);
    QFETCH(QString, title);

    QTranslator translator;
    if (!translation.isEmpty()) {
        QVERIFY(translator.load(translation, QStringLiteral(":/translations")));
        QCoreApplication::installTranslator(&translator);
    }
    auto *button = new ImageButton(QStringLiteral("POPUP_BUTTON"), window.get(), 0, 0);
    QPointer<AboutToolWindow> about = new AboutToolWindow(
        button, window.get(), QImage(QStringLiteral(":/icons/Background/POP_BK_ABOUT_small.png")));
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
    QVERIFY(!about.isNull());
    QVERIFY(about->isHidden());
    delete about;
}

TAVOLUX_TEST_MAIN(TestToolWindows)
#include "test_toolwindows.moc"
