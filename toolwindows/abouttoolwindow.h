#pragma once

#include "toolwindows/toolwindow.h"

#include <QImage>

class ImageButton;
class MainWindow;

// The popup that names the program, its version and its maker, with an OK button that closes
// it. GUI thread only.
class AboutToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // button is the main window's about button; the main window is the parent; background is
    // the main window's about image, which fixes the size.
    AboutToolWindow(ImageButton *button, MainWindow *mainWindow, QImage background);
    ~AboutToolWindow() override;

    // The program's version as shown after "Version", from the project's version in CMake.
    static constexpr double version = TAVOLUX_VERSION;

    MainWindow *mainWindow = nullptr;

public slots:
    void AboutOk();
};
