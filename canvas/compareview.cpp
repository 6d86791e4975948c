#include "canvas/compareview.h"

#include "canvas/imagecanvas.h"
#include "canvas/ipicturetap.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// Between the panes of the composition and around empty ones.
constexpr quint32 separatorColour = 0xff30353du;
constexpr quint32 black = 0xff000000u;

void fillRect(QImage &picture, const QRect &rect, quint32 value)
{
    const QRect r = rect.intersected(picture.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        quint32 *row = reinterpret_cast<quint32 *>(picture.scanLine(y)) + r.left();
        std::fill(row, row + r.width(), value);
    }
}

// scaled (already of its fitted size) centred in cell of target, black around it.
void placeFitted(QImage &target, const QRect &cell, const QImage &scaled)
{
    const QRect place(cell.left() + (cell.width() - scaled.width()) / 2,
                      cell.top() + (cell.height() - scaled.height()) / 2, scaled.width(),
                      scaled.height());
    // The bars only, so that each pixel of the cell is written once.
    fillRect(target, QRect(cell.left(), cell.top(), cell.width(), place.top() - cell.top()), black);
    fillRect(target,
             QRect(cell.left(), place.bottom() + 1, cell.width(), cell.bottom() - place.bottom()),
             black);
    fillRect(target, QRect(cell.left(), place.top(), place.left() - cell.left(), place.height()),
             black);
    fillRect(target,
             QRect(place.right() + 1, place.top(), cell.right() - place.right(), place.height()),
             black);
    const qint64 rowBytes = qint64(place.width()) * 4;
    for (int y = 0; y < place.height(); ++y)
        std::memcpy(target.scanLine(place.top() + y) + qint64(place.left()) * 4,
                    scaled.constScanLine(y), size_t(rowBytes));
}

// picture scaled to fit cell (aspect kept); null when it has no size.
QImage fittedTo(const QImage &picture, const QSize &cell)
{
    const QSize fitted = ImageCanvas::screenSize(picture.size(), cell);
    if (fitted.isEmpty())
        return QImage();
    return ImageCanvas::scaledForScreen(picture, fitted);
}

// picture fitted into cell of target (aspect kept, centred, black around it).
void drawFitted(QImage &target, const QRect &cell, const QImage &picture)
{
    const QImage scaled = fittedTo(picture, cell.size());
    if (scaled.isNull())
        fillRect(target, cell, black);
    else
        placeFitted(target, cell, scaled);
}

// Between a pane's caption and the pane's edges.
constexpr int CAPTION_MARGIN = 10;

// An empty pane's text, framed like a canvas, or lit like the active pane.
QString hintStyle(bool lit)
{
    return QStringLiteral("QLabel { background: #15181c; color: #dce1e7; font-size: 15px; "
                          "border: %1; }")
        .arg(lit ? QStringLiteral("4px solid #3d9be9") : QStringLiteral("2px solid #484848"));
}

// The separator of a composition: a few pixels at any size.
int compositionGap(const QSize &size)
{
    return std::max(2, std::min(size.width(), size.height()) / 240 * 2);
}

} // namespace

// Hears one still canvas's processed pictures.
class CompareView::StillTap : public IPictureTap
{
public:
    StillTap(CompareView *view, int index) : view(view), index(index) {}
    void pictureProcessed(const QImage &picture) override { view->stillProcessed(index, picture); }

private:
    CompareView *view;
    int index;
};

CompareView::CompareView(ImageCanvas *live, std::function<ImageCanvas *()> makeCanvas,
                         QWidget *parent)
    : QWidget(parent), live(live), makeCanvas(std::move(makeCanvas))
{
    setAcceptDrops(true);
    live->setParent(this);
    live->installEventFilter(this);
    panes[0].canvas = live;
    for (Pane &pane : panes) {
        auto *caption = new QLabel(this);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption->setStyleSheet(QStringLiteral(
            "QLabel { background-color: rgba(20, 22, 26, 190); color: white; font-family: Arial; "
            "font-size: 13px; padding: 2px 7px; border-radius: 3px; }"));
        caption->hide();
        pane.caption = caption;
    }
    panes[0].caption->setText(tr("Live"));
    for (int i = 1; i < MAX_PANES; ++i) {
        auto *hint =
            new QLabel(tr("Press Hold, pick a snapshot below or drop a picture here."), this);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        hint->setMargin(12);
        hint->setStyleSheet(hintStyle(false));
        hint->installEventFilter(this);
        hint->hide();
        panes[i].hint = hint;
    }
    layoutPanes();
}

CompareView::~CompareView()
{
    // The live canvas outlives no composition of this view.
    blockSignals(true);
    live->setComposer(nullptr);
    for (int i = 1; i < MAX_PANES; ++i)
        clearPane(i);
}

QVector<QRect> CompareView::paneRects(int panes, const QSize &area, int gap)
{
    const int w = area.width();
    const int h = area.height();
    const int left = (w - gap) / 2;
    const int right = w - left - gap;
    if (panes == 2)
        return {QRect(left + gap, 0, right, h), QRect(0, 0, left, h)};
    if (panes == 4) {
        const int top = (h - gap) / 2;
        const int bottom = h - top - gap;
        return {QRect(left + gap, 0, right, top), QRect(0, 0, left, top),
                QRect(0, top + gap, left, bottom), QRect(left + gap, top + gap, right, bottom)};
    }
    return {QRect(QPoint(0, 0), area)};
}

void CompareView::setPaneCount(int panesWanted)
{
    const int next = (panesWanted == 2 || panesWanted == 4) ? panesWanted : 1;
    if (next == count)
        return;
    for (int i = next; i < MAX_PANES; ++i)
        clearPane(i);
    count = next;
    {
        QMutexLocker locker(&composeLock);
        composeCount = count;
        backgroundDirty = true;
        // Alone again, the live picture keeps no picture of the panes.
        if (count == 1) {
            composition = QImage();
            background = QImage();
        }
    }
    // Set after the count, so that the first composition already has every pane.
    live->setComposer(count > 1 ? this : nullptr);
    if (active >= count)
        setActivePane(0);
    layoutPanes();
    updateHighlight();
    emit paneCountChanged(count);
}

void CompareView::nextLayout()
{
    setPaneCount(count == 1 ? 2 : count == 2 ? 4 : 1);
}

ImageCanvas *CompareView::paneCanvas(int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    return panes[size_t(index)].canvas;
}

QWidget *CompareView::paneWidget(int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    const Pane &pane = panes[size_t(index)];
    if (pane.canvas)
        return pane.canvas;
    return pane.hint;
}

QLabel *CompareView::paneCaption(int index) const
{
    if (count == 1 || !paneCanvas(index))
        return nullptr;
    return panes[size_t(index)].caption;
}

QString CompareView::stillCaption(const QDateTime &taken, const QDateTime &now)
{
    const QString time = taken.time().toString(QStringLiteral("HH:mm:ss"));
    if (taken.date() == now.date())
        return time;
    return QLocale().toString(taken.date(), QLocale::ShortFormat) + QLatin1Char(' ') + time;
}

ImageCanvas *CompareView::activeCanvas() const
{
    ImageCanvas *canvas = paneCanvas(active);
    return canvas ? canvas : live;
}

void CompareView::setActivePane(int index)
{
    if (index < 0 || index >= count)
        index = 0;
    ImageCanvas *before = activeCanvas();
    active = index;
    updateHighlight();
    updateRefresh();
    if (activeCanvas() != before)
        emit activeCanvasChanged(activeCanvas());
}

int CompareView::paneAt(const QPoint &point) const
{
    const QRect area = paneArea();
    const QVector<QRect> rects = paneRects(count, area.size(), PANE_GAP);
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].translated(area.topLeft()).contains(point))
            return i;
    }
    return -1;
}

void CompareView::setFooter(QWidget *widget)
{
    footer = widget;
    layoutPanes();
}

QRect CompareView::paneArea() const
{
    if (!footer || count == 1)
        return rect();
    return QRect(0, 0, width(), std::max(1, height() - footer->height() - PANE_GAP));
}

int CompareView::nextFreePane() const
{
    const int panesShown = count == 1 ? 2 : count;
    // An empty pane just clicked is the one meant.
    if (active > 0 && active < panesShown && !panes[size_t(active)].canvas)
        return active;
    for (int i = 1; i < panesShown; ++i) {
        if (!panes[size_t(i)].canvas)
            return i;
    }
    return active > 0 && active < panesShown ? active : 1;
}

int CompareView::hold()
{
    const QImage picture = live->ownImage();
    if (picture.isNull())
        return -1;
    return placeStill(-1, picture, QDateTime::currentDateTime());
}

int CompareView::placeStill(int index, const QImage &picture, const QDateTime &taken)
{
    if (picture.isNull())
        return -1;
    if (count == 1)
        setPaneCount(2);
    if (index < 1 || index >= count)
        index = nextFreePane();
    clearPane(index);
    ImageCanvas *canvas = makeCanvas();
    canvas->setParent(this);
    canvas->installEventFilter(this);
    // The still is drawn on with the tool and ink the live picture has now.
    canvas->setToolState(live->toolState());
    Pane &pane = panes[size_t(index)];
    pane.caption->setText(stillCaption(taken, QDateTime::currentDateTime()));
    pane.tap = std::make_unique<StillTap>(this, index);
    canvas->setPictureTap(pane.tap.get());
    pane.canvas = canvas;
    canvas->imageCaptured(picture);
    layoutPanes();
    canvas->show();
    updateHighlight();
    updateRefresh();
    // A new canvas in the active pane: the panel follows it.
    if (index == active)
        emit activeCanvasChanged(canvas);
    return index;
}

void CompareView::clearPane(int index)
{
    Pane &pane = panes[size_t(index)];
    if (pane.canvas) {
        ImageCanvas *canvas = pane.canvas;
        pane.canvas = nullptr;
        canvas->stopAutoRefresh();
        canvas->setPictureTap(nullptr);
        const bool wasActive = index == active;
        if (wasActive) {
            active = 0;
            emit activeCanvasChanged(live);
        }
        // Not deleted at once: the pane may be given a new still from inside its own event.
        canvas->hide();
        canvas->deleteLater();
    }
    pane.tap.reset();
    QMutexLocker locker(&composeLock);
    stills[size_t(index)] = QImage();
    scaledStills[size_t(index)] = QImage();
    backgroundDirty = true;
}

void CompareView::stillProcessed(int index, const QImage &picture)
{
    QMutexLocker locker(&composeLock);
    // The refresh of a still whose picture did not change hands on the very same picture.
    if (picture.cacheKey() == stills[size_t(index)].cacheKey())
        return;
    stills[size_t(index)] = picture;
    backgroundDirty = true;
}

QImage CompareView::compose(const QImage &picture)
{
    QMutexLocker locker(&composeLock);
    if (composeCount < 2 || picture.isNull())
        return QImage();
    const QSize size = picture.size();
    const QVector<QRect> cells = paneRects(composeCount, size, compositionGap(size));
    bool whole = false;
    if (backgroundDirty || background.size() != size) {
        background = QImage(size, QImage::Format_RGB32);
        if (background.isNull())
            return QImage();
        background.fill(separatorColour);
        for (int i = 1; i < cells.size(); ++i) {
            const QImage &still = stills[size_t(i)];
            if (still.isNull()) {
                fillRect(background, cells[i], 0xff15181cu);
                continue;
            }
            // Only a still that changed, or a cell of another size, is scaled again.
            QImage &scaled = scaledStills[size_t(i)];
            const QSize fitted = ImageCanvas::screenSize(still.size(), cells[i].size());
            if (scaledKeys[size_t(i)] != still.cacheKey() || scaled.size() != fitted) {
                scaled = fittedTo(still, cells[i].size());
                scaledKeys[size_t(i)] = still.cacheKey();
            }
            if (scaled.isNull())
                fillRect(background, cells[i], black);
            else
                placeFitted(background, cells[i], scaled);
        }
        backgroundDirty = false;
        whole = true;
    }
    // The stills' cells are copied again only when they changed or the buffer is shared.
    if (whole || composition.size() != size || !composition.isDetached()) {
        composition = background.copy();
        if (composition.isNull())
            return QImage();
    }
    drawFitted(composition, cells[0], picture);
    return composition;
}

void CompareView::layoutPanes()
{
    const QRect area = paneArea();
    const QVector<QRect> rects = paneRects(count, area.size(), count > 1 ? PANE_GAP : 0);
    if (footer) {
        // The footer may hold a minimum width of its own (a skin picture's): it takes the view's.
        footer->setFixedWidth(width());
        footer->move(0, height() - footer->height());
        footer->setVisible(count > 1);
        if (count > 1)
            footer->raise();
    }
    for (int i = 0; i < MAX_PANES; ++i) {
        Pane &pane = panes[size_t(i)];
        const bool shown = i < count;
        if (pane.canvas) {
            if (shown)
                pane.canvas->setGeometry(rects[i]);
            pane.canvas->setVisible(shown);
        }
        if (pane.hint) {
            const bool hintShown = shown && !pane.canvas;
            if (hintShown)
                pane.hint->setGeometry(rects[i]);
            pane.hint->setVisible(hintShown);
        }
        // In the top right corner, clear of the overlays along the bottom and of the snapshot
        // mark at the top left; above the canvas, which may be newer.
        const bool captionShown = shown && count > 1 && pane.canvas;
        if (captionShown) {
            pane.caption->adjustSize();
            pane.caption->move(rects[i].right() + 1 - CAPTION_MARGIN - pane.caption->width(),
                               rects[i].top() + CAPTION_MARGIN);
            pane.caption->raise();
        }
        pane.caption->setVisible(captionShown);
    }
}

void CompareView::updateRefresh()
{
    for (int i = 1; i < MAX_PANES; ++i) {
        ImageCanvas *canvas = panes[size_t(i)].canvas;
        if (!canvas)
            continue;
        if (i == active && isVisible())
            canvas->startAutoRefresh();
        else
            canvas->stopAutoRefresh();
    }
}

void CompareView::updateHighlight()
{
    for (int i = 0; i < MAX_PANES; ++i) {
        const bool lit = count > 1 && i == active;
        if (QLabel *hint = panes[size_t(i)].hint)
            hint->setStyleSheet(hintStyle(lit));
        ImageCanvas *canvas = panes[size_t(i)].canvas;
        if (!canvas)
            continue;
        if (canvas->highlighted != lit) {
            canvas->highlighted = lit;
            canvas->update();
        }
    }
}

bool CompareView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && count > 1) {
        // Only the active still refreshes by itself: another one shows its new zoom once the
        // canvas has taken the wheel.
        for (int i = 1; i < count; ++i) {
            ImageCanvas *canvas = panes[size_t(i)].canvas;
            if (watched == canvas && !canvas->autoRefreshTimer.isActive())
                QMetaObject::invokeMethod(canvas, &ImageCanvas::autoRefresh, Qt::QueuedConnection);
        }
    }
    if (event->type() == QEvent::MouseButtonPress && count > 1) {
        for (int i = 0; i < count; ++i) {
            const Pane &pane = panes[size_t(i)];
            if (watched == pane.canvas || watched == pane.hint) {
                if (i != active)
                    setActivePane(i);
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CompareView::resizeEvent(QResizeEvent *)
{
    layoutPanes();
}

void CompareView::showEvent(QShowEvent *)
{
    updateRefresh();
}

void CompareView::hideEvent(QHideEvent *)
{
    updateRefresh();
}

void CompareView::dragEnterEvent(QDragEnterEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void CompareView::dropEvent(QDropEvent *event)
{
    QString path;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            path = url.toLocalFile();
            break;
        }
    }
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Onto a still pane it replaces that pane's still; onto the live pane it goes to the next
    // free one.
    const int pane = count > 1 ? paneAt(event->pos()) : -1;
    emit pictureDropped(path, pane >= 1 ? pane : -1);
}
