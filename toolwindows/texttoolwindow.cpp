#include "toolwindows/texttoolwindow.h"

#include "canvas/imagecanvas.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// The text colours offered and the suffixes of their icons.
const QColor colors[4] = {QColor(0, 0, 0), QColor(255, 0, 0), QColor(255, 255, 0),
                          QColor(0, 0, 255)};
const char *const colorNames[5] = {"BLACK", "RED", "YELLOW", "SKY", "NONE"};

} // namespace

TextToolWindow::TextToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_COLOR_2LINE")), button,
                 mainWindow, tr("Text"))
{
    this->mainWindow = mainWindow;
    canvas = mainWindow->currentCanvas;

    auto *colorText = new QLabel(tr("Color"), this);
    colorText->setStyleSheet(QStringLiteral("font-family: Arial; font-size: 15px; color: white;"));
    colorText->move(8, 45);

    colorGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        colorButtons[i] = new ImageButton(
            QStringLiteral("ICON_LINE_COLOR_") + QLatin1String(colorNames[i]), this, 0, 0);
        colorButtons[i]->setCheckable(true);
        colorButtons[i]->move(130 + 33 * i, 43);
        colorGroup->addButton(colorButtons[i]);
        connect(colorButtons[i], SIGNAL(clicked()), this, SLOT(colorChanged()));
    }

    fontFaceCombo = new QComboBox(this);
    fontFaceCombo->move(10, 20);
    fontFaceCombo->setFixedWidth(150);
    const QFontDatabase fontDatabase;
    fontFamilies = fontDatabase.families();
    fontFaceCombo->addItems(fontFamilies);
    connect(fontFaceCombo, SIGNAL(activated(int)), this, SLOT(fontFaceChanged()));

    fontSizeCombo = new QComboBox(this);
    fontSizeCombo->setEditable(true);
    fontSizeCombo->move(165, 20);
    fontSizeCombo->setFixedWidth(70);
    fontSizes = QFontDatabase::standardSizes();
    for (int size : qAsConst(fontSizes))
        fontSizeCombo->addItem(QString::number(size));
    // Connected once the items are in, so that filling the list does not set a size.
    connect(fontSizeCombo, SIGNAL(activated(int)), this, SLOT(fontSizeChanged()));
    connect(fontSizeCombo, SIGNAL(editTextChanged(QString)), this, SLOT(fontSizeChanged()));

    connect(mainWindow, SIGNAL(modeChanged()), this, SLOT(modeChanged()));
    modeChanged();
}

TextToolWindow::~TextToolWindow() = default;

void TextToolWindow::modeChanged()
{
    canvas = mainWindow->currentCanvas;
    if (!canvas)
        return;

    int colorIndex = -1;
    for (int i = 0; i < 4 && colorIndex < 0; ++i) {
        if (canvas->textColor == colors[i])
            colorIndex = i;
    }
    if (colorIndex >= 0) {
        colorButtons[colorIndex]->setChecked(true);
    } else {
        // An exclusive group keeps one button checked; lifted for a moment to show none.
        colorGroup->setExclusive(false);
        for (ImageButton *button : colorButtons)
            button->setChecked(false);
        colorGroup->setExclusive(true);
    }

    // Showing the canvas's values must not write them back through the change signals.
    const QSignalBlocker faceBlocker(fontFaceCombo);
    const QSignalBlocker sizeBlocker(fontSizeCombo);
    const int faceIndex = fontFamilies.indexOf(canvas->fontFace);
    if (faceIndex >= 0)
        fontFaceCombo->setCurrentIndex(faceIndex);
    const int sizeIndex = fontSizes.indexOf(canvas->fontSize);
    if (sizeIndex >= 0)
        fontSizeCombo->setCurrentIndex(sizeIndex);
}

void TextToolWindow::colorChanged()
{
    if (!canvas)
        return;
    for (int i = 0; i < 4; ++i) {
        if (sender() == colorButtons[i])
            canvas->setTextColor(colors[i]);
    }
}

void TextToolWindow::fontFaceChanged()
{
    if (canvas)
        canvas->setFontFace(fontFaceCombo->currentText());
}

void TextToolWindow::fontSizeChanged()
{
    if (!canvas)
        return;
    bool isNumber = false;
    const int size = fontSizeCombo->currentText().toInt(&isNumber, 10);
    if (isNumber)
        canvas->setFontSize(size);
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_texttoolwindow.cpp"
