#pragma once

#include "toolwindows/toolwindow.h"

#include <QString>

class ImageButton;
class ImageCanvas;
class MainWindow;

// The popup that chooses the drawing attributes of the shape, freehand and eraser tools: a row
// of line widths, then, when its label is given, a row of line colours, then, when that label
// too is given, a row of fill colours with a button that switches fill off. One, two or three
// rows give the small, middle or large background. A choice goes into the current canvas at
// once; nothing is redrawn, the next stroke uses it.
//
// GUI thread only; the canvas members written here are read by the mouse tools on the same
// thread.
class ColorToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // An empty colorLabel gives only the width row; an empty fillLabel no fill row.
    ColorToolWindow(ImageButton *button, MainWindow *mainWindow, QString title, QString widthLabel,
                    QString colorLabel, QString fillLabel);
    ~ColorToolWindow() override;

    bool hasColorRow = false;
    bool hasFillRow = false;
    ImageButton *widthButtons[4] = {};
    ImageButton *colorButtons[4] = {};
    // The fifth switches fill off.
    ImageButton *fillButtons[5] = {};
    ImageCanvas *canvas = nullptr;
    MainWindow *mainWindow = nullptr;

private slots:
    // Takes the main window's current canvas and checks the buttons of its attributes.
    void modeChanged();
    void lineWidthChanged();
    void colorChanged();
    void fillColorChanged();
};
