#include "toolwindows/effecttoolwindow.h"

#include "canvas/canvaschoices.h"
#include "canvas/osdprocessor.h"

#include <algorithm>
#include <iterator>

const QList<ImageCanvas::EffectMode> EffectToolWindow::effectModes = CanvasChoices::effectModes();
const QStringList EffectToolWindow::effectIconNames = CanvasChoices::effectKeys();
const QStringList EffectToolWindow::effectNames = CanvasChoices::effectNames();

// The effect button's checked state is left as the main window has it.
EffectToolWindow::EffectToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ChooserToolWindow(
          button, mainWindow, tr("Color Effect"),
          {QStringLiteral("EFFECT"), CanvasChoices::effectKeys(), 0,
           [](const ImageCanvas &canvas) { return CanvasChoices::effectRow(canvas.effectMode); },
           [](ImageCanvas &canvas, int row) {
               canvas.effectMode = CanvasChoices::effects[row].mode;
           },
           false, &OSDProcessor::osdEffect})
{
    std::copy_n(choiceButtons.cbegin(), std::size(effectButtons), effectButtons);
}

EffectToolWindow::~EffectToolWindow() = default;

void EffectToolWindow::setCurrentEffect(int index)
{
    chooseRow(index);
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_effecttoolwindow.cpp"
