#pragma once

#include "toolwindows/toolwindow.h"

#include <QString>

class ImageButton;
class ImageCanvas;
class MainWindow;

// The popup that chooses the colour with which the fill-background command covers the whole
// canvas: one row of four colours. A choice becomes the canvas's background colour and fills
// the canvas with it at once.
//
// GUI thread only.
class FillBackgroundToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // An empty colorLabel leaves the window without its colour row.
    FillBackgroundToolWindow(ImageButton *button, MainWindow *mainWindow, QString title,
                             QString colorLabel);
    ~FillBackgroundToolWindow() override;

    bool hasColorRow = false;
    ImageButton *colorButtons[4] = {};
    ImageCanvas *canvas = nullptr;
    MainWindow *mainWindow = nullptr;

private slots:
    // Takes the main window's current canvas and checks the button of its background colour.
    void modeChanged();
    void colorChanged();
};
