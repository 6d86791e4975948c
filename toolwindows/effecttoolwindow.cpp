#include "toolwindows/effecttoolwindow.h"

#include "canvas/canvaschoices.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QMutexLocker>

#include <iterator>

const QList<ImageCanvas::EffectMode> EffectToolWindow::effectModes = CanvasChoices::effectModes();
const QStringList EffectToolWindow::effectIconNames = CanvasChoices::effectKeys();
const QStringList EffectToolWindow::effectNames = CanvasChoices::effectNames();

EffectToolWindow::EffectToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ChooserToolWindow(button, mainWindow, tr("Color Effect"), QStringLiteral("EFFECT"),
                        CanvasChoices::effectKeys())
{
    for (int i = 0; i < int(std::size(effectButtons)); ++i)
        effectButtons[i] = choiceButtons.at(i);
    showCurrentChoice();
}

EffectToolWindow::~EffectToolWindow() = default;

int EffectToolWindow::choiceOf(const ImageCanvas &canvas) const
{
    return CanvasChoices::effectRow(canvas.effectMode);
}

void EffectToolWindow::choose(int place)
{
    setCurrentEffect(place);
}

void EffectToolWindow::setCurrentEffect(int index)
{
    if (index < 0 || index >= int(std::size(CanvasChoices::effects)))
        return;
    const CanvasChoices::Effect &effect = CanvasChoices::effects[index];
    // The effect button's checked state is left as it is.
    applyChoice([&effect](ImageCanvas &canvas) { canvas.effectMode = effect.mode; },
                QStringLiteral("ICON_EFFECT_") + QLatin1String(effect.key), false,
                &OSDProcessor::osdEffect);
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_effecttoolwindow.cpp"
