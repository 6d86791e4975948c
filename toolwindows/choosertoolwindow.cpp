#include "toolwindows/choosertoolwindow.h"

#include "canvas/imagecanvas.h"
#include "canvas/osdprocessor.h"
#include "mainwindow/mainwindow.h"
#include "widgets/imagebutton.h"

#include <QButtonGroup>
#include <QMutexLocker>

ChooserToolWindow::ChooserToolWindow(ImageButton *button, MainWindow *mainWindow,
                                     const QString &title, Rows rows)
    : ToolWindow(QImage(QStringLiteral(":/icons/Background/POP_BK_TOOL.png")), button, mainWindow,
                 title),
      mainWindow(mainWindow), rows(std::move(rows))
{
    choiceGroup = new QButtonGroup(this);
    for (int i = 0; i + this->rows.firstRow < this->rows.keys.size(); ++i) {
        auto *choiceButton = new ImageButton(
            QStringLiteral("ICON_%1_SUB_%2")
                .arg(this->rows.iconPrefix, this->rows.keys.at(i + this->rows.firstRow)),
            this, 0, 0);
        choiceButton->setCheckable(true);
        choiceButton->move(4 + 60 * i, 18);
        choiceGroup->addButton(choiceButton);
        connect(choiceButton, SIGNAL(clicked()), this, SLOT(choiceClicked()));
        choiceButtons.append(choiceButton);
    }
    connect(mainWindow, SIGNAL(modeChanged()), this, SLOT(showCurrentChoice()));
    showCurrentChoice();
}

ChooserToolWindow::~ChooserToolWindow() = default;

void ChooserToolWindow::showCurrentChoice()
{
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (!canvas)
        return;
    const int checked = rows.rowOf(*canvas) - rows.firstRow;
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

void ChooserToolWindow::chooseRow(int row)
{
    const int place = row - rows.firstRow;
    ImageCanvas *canvas = mainWindow->currentCanvas;
    if (place < 0 || place >= choiceButtons.size() || !canvas)
        return;
    {
        QMutexLocker locker(&canvas->mutex);
        rows.write(*canvas, row);
    }
    if (toolButton) {
        // setChecked raises no click, so the main window's own toggle of the setting does not run.
        if (rows.checkButton)
            toolButton->setChecked(true);
        toolButton->setImage(QStringLiteral("ICON_%1_%2").arg(rows.iconPrefix, rows.keys.at(row)));
    }
    if (OSDProcessor *osd = mainWindow->osdProcessors.value(canvas))
        (osd->*rows.showOverlay)();
}

void ChooserToolWindow::choiceClicked()
{
    const int place = choiceButtons.indexOf(qobject_cast<ImageButton *>(sender()));
    if (place >= 0)
        chooseRow(place + rows.firstRow);
}

// Compiled with the choosers rather than with the rest of the library's meta-objects, so that a
// program that never opens one does not link it and what it reaches.
#include "moc_choosertoolwindow.cpp"
