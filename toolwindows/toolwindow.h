#pragma once

#include "widgets/framelesswindow.h"

#include <QImage>
#include <QString>

class ImageButton;
class QEvent;
class QLabel;
class QResizeEvent;

// The base of the small popups opened beside a button of the main window: a frameless tool
// window whose size and background come from one image, a white title at the top left and a
// close button at the top right. The window stands 3 px right of its button, level with the
// button's top, pulled up so that it ends inside the available screen area, and it goes back
// there at every move or resize of its parent, shown or not. Closing it only hides it; the
// parent owns it and deletes it.
//
// GUI thread only.
class ToolWindow : public FramelessWindow
{
    Q_OBJECT

public:
    // background fixes the window's size; toolButton (not owned) is the button it stands beside;
    // parent is the main window, whose move and resize events the window watches.
    ToolWindow(QImage background, ImageButton *toolButton, QWidget *parent, QString title);
    ~ToolWindow() override;

    // Moves the window beside toolButton, pulled up into the available area of the default
    // screen. Nothing happens without a button.
    void alignToToolButton();

    // Realigns on the parent's move and resize events; never consumes an event.
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *titleLabel = nullptr;
    ImageButton *toolButton = nullptr;
    ImageButton *closeButton = nullptr;

protected:
    // Keeps the close button at the top right.
    void resizeEvent(QResizeEvent *event) override;
};
