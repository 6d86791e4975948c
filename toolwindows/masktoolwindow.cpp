#include "toolwindows/masktoolwindow.h"

#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QButtonGroup>
#include <QMutexLocker>

MaskToolWindow::MaskToolWindow(ImageButton *button, MainWindow *mainWindow)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), button, mainWindow,
                 tr("Effect"))
{
    this->mainWindow = mainWindow;

    maskGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        maskButtons[i] =
            new ImageButton(QStringLiteral("ICON_MASK_SUB_") + maskIconNames.at(i + 1), this, 0, 0);
        maskButtons[i]->setCheckable(true);
        maskButtons[i]->move(4 + 60 * i, 18);
        maskGroup->addButton(maskButtons[i]);
        connect(maskButtons[i], SIGNAL(clicked()), this, SLOT(maskChanged()));
    }

    connect(mainWindow, SIGNAL(modeChanged()), this, SLOT(modeChanged()));
    modeChanged();
}

MaskToolWindow::~MaskToolWindow() = default;

void MaskToolWindow::modeChanged()
{
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (!canvas)
        return;
    int checked = -1;
    for (int row = 1; row <= 4 && checked < 0; ++row) {
        if (canvas->maskMode == maskModes.at(row))
            checked = row - 1;
    }
    if (checked >= 0) {
        maskButtons[checked]->setChecked(true);
    } else {
        // An exclusive group keeps one button checked; lifted for a moment to show none.
        maskGroup->setExclusive(false);
        for (ImageButton *maskButton : maskButtons)
            maskButton->setChecked(false);
        maskGroup->setExclusive(true);
    }
}

void MaskToolWindow::maskChanged()
{
    for (int i = 0; i < 4; ++i) {
        if (sender() == maskButtons[i])
            setCurrentMask(i + 1);
    }
}

void MaskToolWindow::setCurrentMask(int index)
{
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (!canvas || index < 1 || index >= maskModes.size())
        return;
    {
        QMutexLocker locker(&canvas->mutex);
        canvas->maskMode = maskModes.at(index);
    }
    if (toolButton) {
        // setChecked raises no click, so the main window's own mask toggle does not run.
        toolButton->setChecked(true);
        toolButton->setImage(QStringLiteral("ICON_MASK_") + maskIconNames.at(index));
    }
    if (OSDProcessor *osd = mainWindow->osdProcessors.value(canvas))
        osd->osdMask();
}

// Compiled with the window rather than with the rest of the library's meta-objects, so that a
// program that never opens it does not link it and what it reaches.
#include "moc_masktoolwindow.cpp"
