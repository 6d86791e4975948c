#pragma once

#include "toolwindows/toolwindow.h"

#include <QList>
#include <QStringList>

class ImageButton;
class ImageCanvas;
class MainWindow;
class QButtonGroup;
class QComboBox;

// The popup of the text tool: font family, font size (editable: every number typed applies at
// once, anything else is ignored) and one row of four text colours. A choice goes into the
// current canvas through its text setters.
//
// GUI thread only.
class TextToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    TextToolWindow(ImageButton *button, MainWindow *mainWindow);
    ~TextToolWindow() override;

    QComboBox *fontFaceCombo = nullptr;
    QComboBox *fontSizeCombo = nullptr;
    // The families and sizes listed in the two combos, in the same order.
    QStringList fontFamilies;
    QList<int> fontSizes;
    ImageButton *colorButtons[4] = {};
    ImageCanvas *canvas = nullptr;
    MainWindow *mainWindow = nullptr;

private slots:
    // Takes the main window's current canvas and shows its text colour, face and size, without
    // writing anything back into it.
    void modeChanged();
    void colorChanged();
    void fontFaceChanged();
    void fontSizeChanged();

private:
    QButtonGroup *colorGroup = nullptr;
};
