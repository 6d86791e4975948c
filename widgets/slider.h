#pragma once

#include <QSlider>

// A QSlider in the program's look, given by one fixed style sheet: the film's volume and the
// slide show's interval. GUI thread only.
class Slider : public QSlider
{
    Q_OBJECT

public:
    Slider(Qt::Orientation orientation, QWidget *parent);

    // The style sheet every slider of the program carries.
    static const char *const styleSheetText;

public slots:
    // Hides the slider when it is shown and shows it when it is hidden; the slider's own state
    // decides, whether or not its window is on the screen.
    void showOrHide();
};
