#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QString>
#include <QTimer>

// A push button drawn entirely from one skin: ":/icons/Normal/NAME.png" at rest (its size is the
// button's size), ":/icons/Click/NAME.png" while pressed or checked and ":/icons/Over/NAME.png"
// under the mouse; a missing Click or Over image falls back to the Normal one. Optional text is
// centred on the images. Holding the left button for 500 ms emits hold() once, and the usual
// clicked() still follows on release; a shorter click with the mouse on a button that was checked
// already emits clickedAgain() after clicked(). The button never takes the keyboard focus, so a key
// never presses it; a disabled button is drawn dimmed. GUI thread only.
class ImageButton : public QPushButton
{
    Q_OBJECT

public:
    ImageButton(QString image, QWidget *parent, int x, int y);
    ImageButton(QString image, QString toolTip, QWidget *parent, int x, int y);

    // Loads the three images of the skin, fixes the button's size to the Normal image's size
    // (0 x 0 when the skin has no image at all) and repaints.
    void setImage(QString image);
    void setTextColor(const QColor &color);
    // A short text in a small red disc at the top right corner (a count, say); empty for none.
    void setBadge(const QString &text);
    QString badge() const { return badgeText; }
    // Shows the skin at scale times its size (1 at first); the button's size follows.
    void setSkinScale(double scale);
    // The size of the skin's Normal image.
    QSize skinSize() const { return normalImage.size(); }

signals:
    // The left button has been held down on the button for 500 ms.
    void hold();
    // A mouse click, released before the hold, on a button that was checked when it was pressed
    // (never for click() or a key).
    void clickedAgain();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void prepareHoldTimer();
    QSize scaledSkinSize() const;

    QColor textColor;
    QString badgeText;
    QImage normalImage;
    QImage overImage;
    QImage clickImage;
    QTimer holdTimer;
    double skinScale = 1.0;
    bool hovered = false;
    // The press under way found the button checked / has been held long enough for hold().
    bool pressedChecked = false;
    bool held = false;
};
