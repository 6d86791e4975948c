#include "toolwindows/masktoolwindow.h"

#include "canvas/canvaschoices.h"
#include "canvas/osdprocessor.h"

#include <algorithm>
#include <iterator>

const QList<ImageCanvas::MaskMode> MaskToolWindow::maskModes = CanvasChoices::maskModes();
const QStringList MaskToolWindow::maskIconNames = CanvasChoices::maskKeys();

// The row's first mask is "none", which has no button: button i stands for table row i + 1.
MaskToolWindow::MaskToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ChooserToolWindow(
          button, mainWindow, tr("Effect"),
          {QStringLiteral("MASK"), CanvasChoices::maskKeys(), 1,
           [](const ImageCanvas &canvas) { return CanvasChoices::maskRow(canvas.maskMode); },
           [](ImageCanvas &canvas, int row) { canvas.maskMode = CanvasChoices::masks[row].mode; },
           true, &OSDProcessor::osdMask})
{
    std::copy_n(choiceButtons.cbegin(), std::size(maskButtons), maskButtons);
}

MaskToolWindow::~MaskToolWindow() = default;

void MaskToolWindow::setCurrentMask(int index)
{
    chooseRow(index);
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_masktoolwindow.cpp"
