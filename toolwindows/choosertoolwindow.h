#pragma once

#include "toolwindows/toolwindow.h"

#include <QList>
#include <QStringList>

#include <functional>

class ImageButton;
class ImageCanvas;
class MainWindow;
class OSDProcessor;
class QButtonGroup;

// The popups that choose one of a table of settings of the current canvas (the mask, the colour
// effect): one checkable button per choice, 60 px apart from the left, in an exclusive group.
// The button of the current canvas's setting is checked whenever the main window changes mode;
// a click applies its row.
//
// GUI thread only.
class ChooserToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    ~ChooserToolWindow() override;

    MainWindow *mainWindow = nullptr;

protected:
    // What a chooser offers: one button for each of the table's rows from firstRow on. The
    // pictures of row r are ICON_<iconPrefix>_SUB_<keys[r]> on its button and
    // ICON_<iconPrefix>_<keys[r]> on the main window's button once chosen.
    struct Rows
    {
        QString iconPrefix;
        QStringList keys;
        int firstRow = 0;
        // The table row of the canvas's setting, -1 for one the table lacks.
        std::function<int(const ImageCanvas &)> rowOf;
        // Writes row's setting into the canvas; called under the canvas's lock.
        std::function<void(ImageCanvas &, int row)> write;
        // The main window's button is checked by a choice (else left as it is).
        bool checkButton = false;
        // Lets the canvas's overlay show the choice.
        void (OSDProcessor::*showOverlay)() = nullptr;
    };

    // button is the main window's button of the setting.
    ChooserToolWindow(ImageButton *button, MainWindow *mainWindow, const QString &title,
                      Rows rows);

    // Applies table row row to the main window's current canvas: writes it under the canvas's
    // lock, gives the main window's button the row's picture and lets the overlay show it.
    // Nothing for a row without a button, or without a current canvas.
    void chooseRow(int row);

    QList<ImageButton *> choiceButtons;

protected slots:
    // Checks the button of the current canvas's setting, none when no button stands for it.
    void showCurrentChoice();

private slots:
    void choiceClicked();

private:
    const Rows rows;
    QButtonGroup *choiceGroup = nullptr;
};
