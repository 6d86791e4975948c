#include "toolwindows/choosertoolwindow.h"

#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QButtonGroup>
#include <QMutexLocker>

ChooserToolWindow::ChooserToolWindow(ImageButton *button, MainWindow *mainWindow,
                                     const QString &title, const QString &iconPrefix,
                                     const QStringList &keys)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), button, mainWindow,
                 title),
      mainWindow(mainWindow)
{
    choiceGroup = new QButtonGroup(this);
    for (int i = 0; i < keys.size(); ++i) {
        auto *choiceButton = new ImageButton(
            QStringLiteral("ICON_%1_SUB_%2").arg(iconPrefix, keys.at(i)), this, 0, 0);
        choiceButton->setCheckable(true);
        choiceButton->move(4 + 60 * i, 18);
        choiceGroup->addButton(choiceButton);
        connect(choiceButton, SIGNAL(clicked()), this, SLOT(choiceClicked()));
        choiceButtons.append(choiceButton);
    }
    connect(mainWindow, SIGNAL(modeChanged()), this, SLOT(showCurrentChoice()));
}

ChooserToolWindow::~ChooserToolWindow() = default;

void ChooserToolWindow::showCurrentChoice()
{
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (!canvas)
        return;
    const int checked = choiceOf(*canvas);
    if (checked >= 0 && checked < choiceButtons.size()) {
        choiceButtons.at(checked)->setChecked(true);
    } else {
        // An exclusive group keeps one button checked; lifted for a moment to show none.
        choiceGroup->setExclusive(false);
        for (ImageButton *choiceButton : qAsConst(choiceButtons))
            choiceButton->setChecked(false);
        choiceGroup->setExclusive(true);
    }
}

void ChooserToolWindow::applyChoice(const std::function<void(ImageCanvas &)> &write,
                                    const QString &buttonPicture, bool checkButton,
                                    void (OSDProcessor::*showOverlay)())
{
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (!canvas)
        return;
    {
        QMutexLocker locker(&canvas->mutex);
        write(*canvas);
    }
    if (toolButton) {
        // setChecked raises no click, so the main window's own toggle of the setting does not run.
        if (checkButton)
            toolButton->setChecked(true);
        toolButton->setImage(buttonPicture);
    }
    if (OSDProcessor *osd = mainWindow->osdProcessors.value(canvas))
        (osd->*showOverlay)();
}

void ChooserToolWindow::choiceClicked()
{
    const int place = choiceButtons.indexOf(qobject_cast<ImageButton *>(sender()));
    if (place >= 0)
        choose(place);
}

// Compiled with the choosers rather than with the rest of the library's meta-objects, so that a
// program that never opens one does not link it and what it reaches.
#include "moc_choosertoolwindow.cpp"
