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

// The base of the popups that choose one of a row of settings of the current canvas (the mask,
// the colour effect): one checkable button per choice, 60 px apart from the left, in an
// exclusive group. The button of the current canvas's setting is checked whenever the main
// window changes mode; a click hands its place in the row to choose().
//
// GUI thread only.
class ChooserToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    ~ChooserToolWindow() override;

    MainWindow *mainWindow = nullptr;

protected:
    // button is the main window's button of the setting; each of keys names the pictures of one
    // choice, ICON_<iconPrefix>_SUB_<key>. A derived class calls showCurrentChoice() once its
    // own parts are made.
    ChooserToolWindow(ImageButton *button, MainWindow *mainWindow, const QString &title,
                      const QString &iconPrefix, const QStringList &keys);

    // The place in the row of the canvas's setting, -1 when no button stands for it.
    virtual int choiceOf(const ImageCanvas &canvas) const = 0;
    // Applies the choice at place of the row to the main window's current canvas.
    virtual void choose(int place) = 0;

    // Writes a choice into the main window's current canvas under its lock, gives the tool
    // button the picture named buttonPicture (checking it where checkButton says so) and lets
    // the canvas's overlay show the choice; nothing without a current canvas.
    void applyChoice(const std::function<void(ImageCanvas &)> &write, const QString &buttonPicture,
                     bool checkButton, void (OSDProcessor::*showOverlay)());

    QList<ImageButton *> choiceButtons;

protected slots:
    // Checks the button of the current canvas's setting, none when no button stands for it.
    void showCurrentChoice();

private slots:
    void choiceClicked();

private:
    QButtonGroup *choiceGroup = nullptr;
};
