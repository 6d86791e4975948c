#include "toolwindows/fillbackgroundtoolwindow.h"

#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QButtonGroup>
#include <QColor>
#include <QLabel>

namespace {

// The background colours offered and the suffixes of their icons; this window has no "NONE".
const QColor colors[4] = {QColor(255, 255, 255), QColor(0, 0, 0), QColor(255, 255, 0),
                          QColor(0, 0, 255)};
const char *const colorNames[5] = {"WHITE", "BLACK", "YELLOW", "SKY", "NONE"};

} // namespace

FillBackgroundToolWindow::FillBackgroundToolWindow(ImageButton *button, MainWindow *mainWindow,
                                                   QString title, QString colorLabel)
    : ToolWindow(QImage(), button, mainWindow, title)
{
    this->mainWindow = mainWindow;
    canvas = mainWindow->currentCanvas;
    hasColorRow = !colorLabel.isEmpty();

    // The name carries no ending; the image loader finds the file with its ending.
    setBackgroundImage(QImage(QStringLiteral(":/icons/Background/POP_BK_COLOR_1LINE")));
    alignToToolButton();
    setStyleSheet(QStringLiteral("font-family: Arial; font-size: ") + QStringLiteral("15") +
                  QStringLiteral("px; color: white;"));

    if (hasColorRow) {
        auto *colorText = new QLabel(colorLabel, this);
        colorText->move(8, 22);
        auto *colorGroup = new QButtonGroup(this);
        for (int i = 0; i < 4; ++i) {
            colorButtons[i] = new ImageButton(
                QStringLiteral("ICON_FILL_COLOR_") + QLatin1String(colorNames[i]), this, 0, 0);
            colorButtons[i]->setCheckable(true);
            colorButtons[i]->move(130 + 33 * i, 20);
            colorGroup->addButton(colorButtons[i]);
            connect(colorButtons[i], SIGNAL(clicked()), this, SLOT(colorChanged()));
        }
    }

    modeChanged();
    connect(mainWindow, SIGNAL(modeChanged()), this, SLOT(modeChanged()));
}

FillBackgroundToolWindow::~FillBackgroundToolWindow() = default;

void FillBackgroundToolWindow::modeChanged()
{
    canvas = mainWindow->currentCanvas;
    if (!canvas || !hasColorRow)
        return;
    int index = 0;
    for (int i = 3; i >= 1; --i) {
        if (canvas->backgroundColor == colors[i]) {
            index = i;
            break;
        }
    }
    colorButtons[index]->setChecked(true);
}

void FillBackgroundToolWindow::colorChanged()
{
    if (!canvas)
        return;
    for (int i = 0; i < 4; ++i) {
        if (sender() == colorButtons[i]) {
            // Takes the canvas lock itself; one step of the canvas's history.
            canvas->changeBackground(colors[i]);
        }
    }
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_fillbackgroundtoolwindow.cpp"
