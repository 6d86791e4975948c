/*
 * Searches the window's whole tree of descendants, nested ones included, and returns the first
 * button whose text matches exactly.
 */
#include "tests/support/captionedbutton.h"

#include "widgets/imagebutton.h"

#include <QList>
#include <QWidget>

ImageButton *captionedButton(QWidget *window, const QString &caption)
{
    const QList<ImageButton *> buttons = window->findChildren<ImageButton *>();
    for (ImageButton *button : buttons) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}
