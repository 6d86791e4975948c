#pragma once

#include "widgets/framelesswindow.h"

#include <QColor>
#include <QImage>
#include <QString>

class ImageButton;
class QEvent;
class QKeyEvent;
class QLabel;
class QResizeEvent;

// The base of the small popups opened beside a button of the main window: a frameless tool
// window whose size and background come from one image, a white title at the top left and a
// close button at the top right. The window stands 3 px right of its button (left of it when
// the right has no room), level with the button's top, pulled up so that it ends inside the
// available screen area and never leaves it, and it goes back
// there at every move or resize of its parent, shown or not. Closing it only hides it; the
// parent owns it and deletes it. Esc closes it too.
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

    // The caption colour of the popups' buttons, light on their dark skins.
    static inline const QColor POPUP_CAPTION = QColor(0xf2, 0xf4, 0xf7);

    QLabel *titleLabel = nullptr;
    ImageButton *toolButton = nullptr;
    ImageButton *closeButton = nullptr;

protected:
    // Keeps the close button at the top right.
    void resizeEvent(QResizeEvent *event) override;
    // Esc closes the window as its close button (and a Cancel) would.
    void keyPressEvent(QKeyEvent *event) override;
};
