#pragma once

#include "canvas/imagecanvas.h"
#include "toolwindows/choosertoolwindow.h"

#include <QList>
#include <QStringList>

class ImageButton;
class MainWindow;

// The popup that chooses the mask of the current canvas: one row of four masks (circle,
// rectangle, left half, top half). A choice goes into the main window's current canvas, checks
// the main window's mask button (the window's tool button) and gives it the icon of the choice,
// and shows the mask overlay; the window has no button that switches the mask off.
//
// GUI thread only; the mask mode is written under the canvas lock, since the picture pipeline
// reads it on the thread that delivers pictures.
class MaskToolWindow : public ChooserToolWindow
{
    Q_OBJECT

public:
    // Index-parallel, made from the canvas's table of choices: each mask and the key of its
    // icons ("" for no mask).
    static const QList<ImageCanvas::MaskMode> maskModes;
    static const QStringList maskIconNames;

    // button is the main window's mask button.
    MaskToolWindow(ImageButton *button, MainWindow *mainWindow);
    ~MaskToolWindow() override;

    // Applies the mask of table row index (1 to 4); any other index is ignored.
    void setCurrentMask(int index);

    // For the table rows 1 to 4.
    ImageButton *maskButtons[4] = {};
};
