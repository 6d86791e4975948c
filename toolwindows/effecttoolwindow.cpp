#include "toolwindows/effecttoolwindow.h"

#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QButtonGroup>
#include <QMutexLocker>

EffectToolWindow::EffectToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), button, mainWindow,
                 tr("Color Effect"))
{
    this->mainWindow = mainWindow;

    effectGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        effectButtons[i] =
            new ImageButton(QStringLiteral("ICON_EFFECT_SUB_") + effectIconNames.at(i), this, 0, 0);
        effectButtons[i]->setCheckable(true);
        effectButtons[i]->move(4 + 60 * i, 18);
        effectGroup->addButton(effectButtons[i]);
        connect(effectButtons[i], SIGNAL(clicked()), this, SLOT(effectChanged()));
    }

    connect(mainWindow, SIGNAL(modeChanged()), this, SLOT(modeChanged()));
    modeChanged();
}

EffectToolWindow::~EffectToolWindow() = default;

void EffectToolWindow::modeChanged()
{
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (!canvas)
        return;
    int checked = -1;
    for (int row = 0; row < 4 && checked < 0; ++row) {
        if (canvas->effectMode == effectModes.at(row))
            checked = row;
    }
    if (checked >= 0) {
        effectButtons[checked]->setChecked(true);
    } else {
        // An exclusive group keeps one button checked; lifted for a moment to show none.
        effectGroup->setExclusive(false);
        for (ImageButton *effectButton : effectButtons)
            effectButton->setChecked(false);
        effectGroup->setExclusive(true);
    }
}

void EffectToolWindow::effectChanged()
{
    for (int i = 0; i < 4; ++i) {
        if (sender() == effectButtons[i])
            setCurrentEffect(i);
    }
}

void EffectToolWindow::setCurrentEffect(int index)
{
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (!canvas || index < 0 || index >= effectModes.size())
        return;
    {
        QMutexLocker locker(&canvas->mutex);
        canvas->effectMode = effectModes.at(index);
    }
    // The effect button's checked state is left as it is.
    if (toolButton)
        toolButton->setImage(QStringLiteral("ICON_EFFECT_") + effectIconNames.at(index));
    if (OSDProcessor *osd = mainWindow->osdProcessors.value(canvas))
        osd->osdEffect();
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_effecttoolwindow.cpp"
