/*
 * Builds a radio button that styles and places itself; with a parent given, x and y count from the
 * parent's top-left corner.
 */
#include "widgets/radiobutton.h"

const char *const RadioButton::styleSheetText =
    "QRadioButton {    color: white;    font-size: 14px;    spacing: 2px;}"
    "QRadioButton::indicator::unchecked {    image: url(:/icons/settings_select_gray.png)}"
    "QRadioButton::indicator::checked {    image: url(:/icons/settings_selected.png)}";

RadioButton::RadioButton(QString text, QWidget *parent, int x, int y) : QRadioButton(text, parent)
{
    setStyleSheet(QString::fromLatin1(styleSheetText));
    move(x, y);
}
