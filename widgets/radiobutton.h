#pragma once

#include <QRadioButton>
#include <QString>

// A radio button in the program's look: white 14 px text and the two drawn indicator images,
// given by one fixed style sheet. GUI thread only.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    RadioButton(QString text, QWidget *parent, int x, int y);

    // The style sheet every radio button of the program carries.
    static const char *const styleSheetText;
};
