/*
 * Styles a QSlider from one sheet with separate horizontal and vertical rules, so either
 * orientation finds its own images.
 */
#include "widgets/slider.h"

const char *const Slider::styleSheetText =
    "QSlider::groove:horizontal {  border-image: url(:/icons/Background/TIME_SLIDE_BK_1.png);}"
    "QSlider::handle:horizontal {  image: url(:/icons/Background/TIME_SLIDE_ADJUSTMENT.png);}"
    "QSlider::groove:vertical {  border-image: url(:/icons/Background/POP_VOL_BK.png);  "
    "border-width: 10px}"
    "QSlider::handle:vertical {  image: url(:/icons/Background/TIME_SLIDE_ADJUSTMENT.png);}";

Slider::Slider(Qt::Orientation orientation, QWidget *parent) : QSlider(orientation, parent)
{
    setStyleSheet(QString::fromLatin1(styleSheetText));
}

void Slider::showOrHide()
{
    // An isVisible() test would differ here: it is also false while only a parent is hidden.
    setVisible(isHidden());
}
