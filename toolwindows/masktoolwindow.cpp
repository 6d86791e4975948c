#include "toolwindows/masktoolwindow.h"

#include "canvas/canvaschoices.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QMutexLocker>

#include <iterator>

const QList<ImageCanvas::MaskMode> MaskToolWindow::maskModes = CanvasChoices::maskModes();
const QStringList MaskToolWindow::maskIconNames = CanvasChoices::maskKeys();

// The row's first mask is "none", which has no button: button i stands for table row i + 1.
MaskToolWindow::MaskToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ChooserToolWindow(button, mainWindow, tr("Effect"), QStringLiteral("MASK"),
                        CanvasChoices::maskKeys().mid(1))
{
    for (int i = 0; i < int(std::size(maskButtons)); ++i)
        maskButtons[i] = choiceButtons.at(i);
    showCurrentChoice();
}

MaskToolWindow::~MaskToolWindow() = default;

int MaskToolWindow::choiceOf(const ImageCanvas &canvas) const
{
    const int row = CanvasChoices::maskRow(canvas.maskMode);
    return row >= 1 ? row - 1 : -1;
}

void MaskToolWindow::choose(int place)
{
    setCurrentMask(place + 1);
}

void MaskToolWindow::setCurrentMask(int index)
{
    if (index < 1 || index >= int(std::size(CanvasChoices::masks)))
        return;
    const CanvasChoices::Mask &mask = CanvasChoices::masks[index];
    applyChoice([&mask](ImageCanvas &canvas) { canvas.maskMode = mask.mode; },
                QStringLiteral("ICON_MASK_") + QLatin1String(mask.key), true,
                &OSDProcessor::osdMask);
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_masktoolwindow.cpp"
