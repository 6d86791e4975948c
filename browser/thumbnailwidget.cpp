/*
 * Lays out one button per picture path in a row and shows only a window of them, visibleCount
 * cells starting at first. refresh() replaces all buttons and restarts the loader, while scrolling
 * and resizing only move, show or hide the existing ones through setThumbnailButtons(). A button's
 * position in thumbnailButtons equals its path's index in filePaths, and that index ties together
 * loader results, clicks and the source's photographChanged signal.
 */
#include "browser/thumbnailwidget.h"

#include "browser/thumbnailbutton.h"
#include "browser/thumbnailloader.h"
#include "sources/photographsource.h"
#include "widgets/horizontalslider.h"

#include <QButtonGroup>
#include <QPainter>

#include <algorithm>

namespace {

const char *const backgroundPath = ":/icons/Background/THUMBNIL_BAR.png";

} // namespace

ThumbnailWidget::ThumbnailWidget(PhotographSource *source, HorizontalSlider *slider,
                                 QWidget *parent)
    : ImageWidget(QImage(QString::fromLatin1(backgroundPath)), parent), source(source),
      slider(slider), background(QString::fromLatin1(backgroundPath))
{
    loader = new ThumbnailLoader(this);
    connect(loader, &ThumbnailLoader::thumbnailReady, this,
            [this](int index, const QImage &thumbnail, const QString &problem) {
                if (index >= 0 && index < thumbnailButtons.size())
                    thumbnailButtons.at(index)->setImage(thumbnail, problem);
            });
    group = new QButtonGroup(this);
    group->setExclusive(true);
    // Runs before the slider is connected, so setValue() cannot come back through viewChanged()
    // during this first build.
    refresh();
    connect(source, SIGNAL(photographChanged(int)), this, SLOT(photographChanged(int)));
    connect(slider, SIGNAL(valueChanged(int)), this, SLOT(viewChanged(int)));
}

ThumbnailWidget::~ThumbnailWidget()
{
    // The loader may still hand pictures to the buttons; it must end before they go.
    loader->stop();
}

void ThumbnailWidget::refresh()
{
    release();
    filePaths = source->fileNameList();
    const int count = filePaths.size();
    sideReserve = 40;
    spacing = 10;
    top = 5;
    const int cell = spacing + CELL_WIDTH;
    // With a width of 800 and 20 pictures, a cell takes 66 pixels: (800 - 90) / 66 gives 10 cells,
    // and leftMargin becomes (800 - 660) / 2 = 70.
    visibleCount = std::max(0, std::min((width() - 90) / cell, count));
    leftMargin = (width() - visibleCount * cell) / 2;

    for (int i = 0; i < count; ++i) {
        ThumbnailButton *button = new ThumbnailButton(this);
        button->hide();
        connect(button, SIGNAL(clicked()), this, SLOT(photographSelected()));
        thumbnailButtons << button;
        group->addButton(button);
    }

    // The previous folder may have been scrolled further than this one reaches.
    first = std::max(0, std::min(first, count - visibleCount));
    setThumbnailButtons();
    slider->setRange(0, count - visibleCount);
    slider->setValue(first);
    loader->start(filePaths);
}

void ThumbnailWidget::release()
{
    // No thumbnail of the old list arrives after this.
    loader->stop();
    for (ThumbnailButton *button : qAsConst(thumbnailButtons)) {
        group->removeButton(button);
        delete button;
    }
    thumbnailButtons.clear();
}

void ThumbnailWidget::setThumbnailButtons()
{
    for (ThumbnailButton *button : qAsConst(thumbnailButtons))
        button->hide();
    const int last = std::min(first + visibleCount, thumbnailButtons.size());
    // first is negative after photographChanged() was given a negative id; the lower bound keeps
    // at() in range.
    for (int i = std::max(0, first); i < last; ++i) {
        ThumbnailButton *button = thumbnailButtons.at(i);
        button->move(leftMargin + (i - first) * (spacing + CELL_WIDTH), top);
        button->show();
        button->raise();
    }
}

void ThumbnailWidget::photographSelected()
{
    // sender() is null when no signal led here; indexOf() then gives -1 and nothing is selected.
    const int id = thumbnailButtons.indexOf(qobject_cast<ThumbnailButton *>(sender()));
    if (id >= 0)
        source->selectPhotograph(id);
}

void ThumbnailWidget::photographChanged(int id)
{
    if (id < first) {
        slider->setValue(id);
        first = id;
        setThumbnailButtons();
    } else if (id >= first + visibleCount) {
        // Scrolls just far enough to make id the last visible cell: with first 5 and visibleCount
        // 10, id 15 gives first 6. Setting first here as well keeps the layout independent of the
        // slider's signal.
        slider->setValue(id - visibleCount + 1);
        first = id - visibleCount + 1;
        setThumbnailButtons();
    }
    if (id >= 0 && id < thumbnailButtons.size())
        thumbnailButtons.at(id)->setChecked(true);
}

void ThumbnailWidget::viewChanged(int value)
{
    first = value;
    setThumbnailButtons();
}

void ThumbnailWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QRect(0, 0, width(), height()), background);
}

void ThumbnailWidget::resizeEvent(QResizeEvent *event)
{
    ImageWidget::resizeEvent(event);
    const int count = thumbnailButtons.size();
    const int cell = spacing + CELL_WIDTH;
    visibleCount = std::max(0, std::min((width() - leftMargin - sideReserve) / cell, count));
    leftMargin = (width() - cell * visibleCount) / 2;
    slider->setRange(0, count - visibleCount);
    // A wider strip shows more cells, so first may have to move back: with 20 pictures, 13 visible
    // and first at 10, it becomes 7.
    first = std::max(0, std::min(first, count - visibleCount));
    setThumbnailButtons();
}
