#include "toolwindows/colortoolwindow.h"

#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QButtonGroup>
#include <QColor>
#include <QLabel>

namespace {

// The line and fill colours offered, and the suffixes of their icons; "NONE" switches fill off.
const QColor colors[4] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 255, 0),
                          QColor(0, 0, 255)};
const char *const colorNames[5] = {"BLACK", "RED", "YELLOW", "SKY", "NONE"};

// The colour index shown for a colour: tested from the last entry down to the second, the first
// when none matches.
int colorIndex(const QColor &color)
{
    for (int i = 3; i >= 1; --i) {
        if (color == colors[i])
            return i;
    }
    return 0;
}

ImageButton *createButton(const QString &image, QWidget *window, int x, int y, QButtonGroup *group)
{
    auto *button = new ImageButton(image, window, 0, 0);
    button->setCheckable(true);
    button->move(x, y);
    group->addButton(button);
    return button;
}

} // namespace

ColorToolWindow::ColorToolWindow(ImageButton *button, MainWindow *mainWindow, QString title,
                                 QString widthLabel, QString colorLabel, QString fillLabel)
    : ToolWindow(QImage(), button, mainWindow, title)
{
    this->mainWindow = mainWindow;
    canvas = mainWindow->currentCanvas;
    hasColorRow = !colorLabel.isEmpty();
    hasFillRow = !fillLabel.isEmpty();

    // The names carry no ending; the image loader finds the file with its ending.
    if (hasFillRow)
        setBackgroundImage(QImage(QStringLiteral(":/icons/Background/POP_BK_COLOR_3LINE")));
    else if (hasColorRow)
        setBackgroundImage(QImage(QStringLiteral(":/icons/Background/POP_BK_COLOR_2LINE")));
    else
        setBackgroundImage(QImage(QStringLiteral(":/icons/Background/POP_BK_COLOR_1LINE")));
    alignToToolButton();

    auto *widthText = new QLabel(widthLabel, this);
    widthText->move(8, 22);
    setStyleSheet(QStringLiteral("font-family: Arial; font-size: ") + QStringLiteral("15") +
                  QStringLiteral("px; color: white;"));

    auto *widthGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        widthButtons[i] = createButton(QStringLiteral("ICON_LINE_WIDTH_%1").arg(i + 1), this,
                                       152 + 33 * i, 20, widthGroup);
        connect(widthButtons[i], SIGNAL(clicked()), this, SLOT(lineWidthChanged()));
    }

    if (hasColorRow) {
        auto *colorText = new QLabel(colorLabel, this);
        colorText->move(8, 45);
        auto *colorGroup = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i) {
            colorButtons[i] =
                createButton(QStringLiteral("ICON_LINE_COLOR_") + QLatin1String(colorNames[i]),
                             this, 152 + 33 * i, 43, colorGroup);
            connect(colorButtons[i], SIGNAL(clicked()), this, SLOT(colorChanged()));
        }
    }

    if (hasColorRow && hasFillRow) {
        auto *fillText = new QLabel(fillLabel, this);
        fillText->move(8, 68);
        auto *fillGroup = new QButtonGroup(this);
        for (int i = 0; i < 5; ++i) {
            fillButtons[i] =
                createButton(QStringLiteral("ICON_FILL_COLOR_") + QLatin1String(colorNames[i]),
                             this, 152 + 33 * i, 67, fillGroup);
            connect(fillButtons[i], SIGNAL(clicked()), this, SLOT(fillColorChanged()));
        }
        // "NONE" stands left of the four colours.
        fillButtons[4]->move(119, 67);
    }

    modeChanged();
    connect(mainWindow, SIGNAL(modeChanged()), this, SLOT(modeChanged()));
}

ColorToolWindow::~ColorToolWindow() = default;

void ColorToolWindow::modeChanged()
{
    canvas = mainWindow->currentCanvas;
    if (!canvas)
        return;

    int width = 0;
    if (canvas->lineWidth == 12)
        width = 3;
    else if (canvas->lineWidth == 9)
        width = 2;
    else if (canvas->lineWidth == 6)
        width = 1;
    widthButtons[width]->setChecked(true);

    if (!hasColorRow)
        return;
    // The highlighter keeps an ink of its own.
    const bool highlighter = canvas->mouseMode == ImageCanvas::MouseHighlighter;
    colorButtons[colorIndex(highlighter ? canvas->highlightColor : canvas->lineColor)]->setChecked(
        true);

    if (!hasFillRow)
        return;
    if (!canvas->fillEnabled)
        fillButtons[4]->setChecked(true);
    else
        fillButtons[colorIndex(canvas->fillColor)]->setChecked(true);
}

void ColorToolWindow::lineWidthChanged()
{
    if (!canvas)
        return;
    for (int i = 0; i < 4; ++i) {
        if (sender() == widthButtons[i])
            canvas->lineWidth = 3 * (i + 1);
    }
}

void ColorToolWindow::colorChanged()
{
    if (!canvas)
        return;
    for (int i = 0; i < 4; ++i) {
        if (sender() != colorButtons[i])
            continue;
        if (canvas->mouseMode == ImageCanvas::MouseHighlighter)
            canvas->highlightColor = colors[i];
        else
            canvas->lineColor = colors[i];
    }
}

void ColorToolWindow::fillColorChanged()
{
    if (!canvas)
        return;
    for (int i = 0; i < 4; ++i) {
        if (sender() == fillButtons[i]) {
            canvas->fillEnabled = true;
            canvas->fillColor = colors[i];
        }
    }
    // Switching fill off keeps the colour for the next time it is switched on.
    if (sender() == fillButtons[4])
        canvas->fillEnabled = false;
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_colortoolwindow.cpp"
