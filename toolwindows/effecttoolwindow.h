#pragma once

#include "canvas/imagecanvas.h"
#include "toolwindows/choosertoolwindow.h"

#include <QList>
#include <QStringList>

class ImageButton;
class MainWindow;

// The popup that chooses the colour effect of the current canvas: one row of four effects
// (colour, black and white, negative, mosaic). A choice goes into the main window's current
// canvas, gives the main window's effect button (the window's tool button) the icon of the
// choice and shows the effect overlay.
//
// GUI thread only; the effect mode is written under the canvas lock, since the picture pipeline
// reads it on the thread that delivers pictures.
class EffectToolWindow : public ChooserToolWindow
{
    Q_OBJECT

public:
    // Index-parallel, made from the canvas's table of choices: each effect, the key of its icons
    // and its name. The names are shown as they stand, untranslated.
    static const QList<ImageCanvas::EffectMode> effectModes;
    static const QStringList effectIconNames;
    static const QStringList effectNames;

    // button is the main window's effect button.
    EffectToolWindow(ImageButton *button, MainWindow *mainWindow);
    ~EffectToolWindow() override;

    // Applies the effect of table row index (0 to 3); any other index is ignored.
    void setCurrentEffect(int index);

    // For the table rows 0 to 3.
    ImageButton *effectButtons[4] = {};
};
