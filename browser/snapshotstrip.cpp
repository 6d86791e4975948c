#include "browser/snapshotstrip.h"

#include "browser/thumbnailbutton.h"
#include "browser/thumbnailloader.h"
#include "sources/photographsource.h"

#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

const char *const backgroundPath = ":/icons/Background/THUMBNIL_BAR.png";

// The photograph strip's measures, so that both strips place their cells alike: cells stand
// spacing apart, top pixels below the strip's edge, and sideReserve pixels in all stay free
// beside them.
constexpr int cellWidth = ThumbnailLoader::THUMBNAIL_WIDTH;
constexpr int cellHeight = ThumbnailLoader::THUMBNAIL_HEIGHT;
constexpr int spacing = 10;
constexpr int top = 5;
constexpr int sideReserve = 90;
// One notch of a common mouse wheel, in eighths of a degree, scrolls one cell.
constexpr int wheelStep = 120;
// The scroll arrows in the margins: this wide and high, centred in the margin.
constexpr int arrowWidth = 10;
constexpr int arrowHeight = 18;

struct Listed
{
    qint64 seconds;
    qint64 nanoseconds;
    QString name;
};

// Whether folder exists as a folder that may be listed.
bool readableFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray bytes = PhotographSource::fileNameBytes(QDir(folder).absolutePath());
    struct stat status;
    return stat(bytes.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           access(bytes.constData(), R_OK | X_OK) == 0;
}

// Whether nothing at all stands at folder yet; an empty name is no folder.
bool missingFolder(const QString &folder)
{
    if (folder.isEmpty())
        return true;
    const QByteArray bytes = PhotographSource::fileNameBytes(QDir(folder).absolutePath());
    struct stat status;
    return stat(bytes.constData(), &status) != 0 && errno == ENOENT;
}

} // namespace

SnapshotStrip::SnapshotStrip(QWidget *parent)
    : ImageWidget(QImage(QString::fromLatin1(backgroundPath)), parent),
      background(QString::fromLatin1(backgroundPath))
{
    loader = new ThumbnailLoader(this);
    connect(loader, &ThumbnailLoader::thumbnailReady, this, &SnapshotStrip::thumbnailArrived);
    group = new QButtonGroup(this);
    group->setExclusive(true);
    message = new QLabel(this);
    message->setAlignment(Qt::AlignCenter);
    QPalette palette = message->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    message->setPalette(palette);
    message->hide();
}

SnapshotStrip::~SnapshotStrip()
{
    // The run hands thumbnails to this strip's cells; it must be over before they go.
    loader->stop();
}

void SnapshotStrip::setFolder(const QString &folder)
{
    const QDir dir(folder);
    // An empty name would list the working folder.
    const QStringList names = folder.isEmpty() ? QStringList() : PhotographSource::listImages(dir);
    std::vector<Listed> listed;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        struct stat status;
        Listed entry{0, 0, name};
        // A file gone since the listing sorts last.
        if (stat(PhotographSource::fileNameBytes(path).constData(), &status) == 0) {
            entry.seconds = status.st_mtim.tv_sec;
            entry.nanoseconds = status.st_mtim.tv_nsec;
        }
        listed.push_back(entry);
    }
    std::sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) {
        return std::tie(a.seconds, a.nanoseconds, a.name) >
               std::tie(b.seconds, b.nanoseconds, b.name);
    });
    QStringList sorted;
    for (const Listed &entry : listed)
        sorted << dir.filePath(entry.name);

    QString emptyText;
    if (readableFolder(folder) || missingFolder(folder))
        emptyText = tr("No snapshots yet.");
    else
        emptyText = tr("The snapshot folder cannot be read.");
    setPaths(sorted, emptyText);
}

void SnapshotStrip::setPaths(const QStringList &paths, const QString &emptyText)
{
    loader->stop();
    // Deleted later: this may be called from a slot behind a cell's own click.
    for (ThumbnailButton *cell : qAsConst(cells)) {
        group->removeButton(cell);
        cell->hide();
        cell->deleteLater();
    }
    cells.clear();
    loaded = 0;
    first = 0;
    wheelRest = 0;
    filePaths = paths;
    rebuildCells(emptyText);
}

void SnapshotStrip::rebuildCells(const QString &emptyText)
{
    for (const QString &path : qAsConst(filePaths)) {
        ThumbnailButton *cell = new ThumbnailButton(this);
        cell->hide();
        // Cells never take the keyboard, so that Space and the window's keys keep their meaning.
        cell->setFocusPolicy(Qt::NoFocus);
        connect(cell, &ThumbnailButton::clicked, this, &SnapshotStrip::cellClicked);
        cell->installEventFilter(this);
        group->addButton(cell);
        cells << cell;
        if (path == chosenPath)
            cell->setChecked(true);
    }
    if (filePaths.isEmpty())
        message->setText(emptyText);
    else
        message->clear();
    layoutCells();
    update();
    if (!filePaths.isEmpty())
        loader->start(filePaths);
}

void SnapshotStrip::setPending(int index, bool on, const QString &note)
{
    if (index >= 0 && index < cells.size())
        cells.at(index)->setPending(on, note);
}

bool SnapshotStrip::isPending(int index) const
{
    return index >= 0 && index < cells.size() && cells.at(index)->isPending();
}

QStringList SnapshotStrip::paths() const
{
    return filePaths;
}

int SnapshotStrip::loadedCount() const
{
    return loaded;
}

void SnapshotStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), background);
    if (cells.isEmpty())
        return;

    // An arrow in a margin says that cells lie beyond it.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const int middle = top + cellHeight / 2;
    if (first > 0) {
        const int x = (leftMargin - spacing - arrowWidth) / 2;
        QPainterPath arrow;
        arrow.moveTo(x + arrowWidth, middle - arrowHeight / 2);
        arrow.lineTo(x, middle);
        arrow.lineTo(x + arrowWidth, middle + arrowHeight / 2);
        arrow.closeSubpath();
        painter.drawPath(arrow);
    }
    if (first + visibleCount < cells.size()) {
        const int right = leftMargin + visibleCount * (cellWidth + spacing) - spacing;
        const int x = right + (width() - right - arrowWidth) / 2;
        QPainterPath arrow;
        arrow.moveTo(x, middle - arrowHeight / 2);
        arrow.lineTo(x + arrowWidth, middle);
        arrow.lineTo(x, middle + arrowHeight / 2);
        arrow.closeSubpath();
        painter.drawPath(arrow);
    }
}

void SnapshotStrip::resizeEvent(QResizeEvent *event)
{
    ImageWidget::resizeEvent(event);
    layoutCells();
}

bool SnapshotStrip::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel scrolls over a cell as between cells, whether or not Qt would pass it on.
    if (event->type() == QEvent::Wheel && cells.contains(static_cast<ThumbnailButton *>(watched))) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return ImageWidget::eventFilter(watched, event);
}

void SnapshotStrip::wheelEvent(QWheelEvent *event)
{
    const QPoint turn = event->angleDelta();
    // A wheel turned towards the user, as a list scrolls down, shows older pictures.
    wheelRest -= std::abs(turn.y()) >= std::abs(turn.x()) ? turn.y() : turn.x();
    const int steps = wheelRest / wheelStep;
    wheelRest -= steps * wheelStep;
    if (steps != 0)
        scrollTo(first + steps);
    event->accept();
}

void SnapshotStrip::mousePressEvent(QMouseEvent *event)
{
    // The margins left and right of the cells scroll by a strip's width.
    if (event->button() == Qt::LeftButton && !cells.isEmpty()) {
        const int right = leftMargin + visibleCount * (cellWidth + spacing) - spacing;
        if (event->x() < leftMargin - spacing / 2) {
            scrollTo(first - std::max(1, visibleCount));
        } else if (event->x() >= right + spacing / 2) {
            scrollTo(first + std::max(1, visibleCount));
        }
    }
    event->accept();
}

void SnapshotStrip::cellClicked()
{
    const int index = cells.indexOf(qobject_cast<ThumbnailButton *>(sender()));
    if (index < 0 || index >= filePaths.size())
        return;
    chosenPath = filePaths.at(index);
    emit chosen(chosenPath);
}

void SnapshotStrip::layoutCells()
{
    const int count = cells.size();
    const int cell = cellWidth + spacing;
    visibleCount = std::max(0, std::min((width() - sideReserve) / cell, count));
    leftMargin = (width() - visibleCount * cell) / 2;
    first = std::max(0, std::min(first, count - visibleCount));
    for (int i = 0; i < count; ++i) {
        ThumbnailButton *button = cells.at(i);
        if (i >= first && i < first + visibleCount) {
            button->move(leftMargin + (i - first) * cell, top);
            button->show();
            button->raise();
        } else {
            button->hide();
        }
    }
    message->setGeometry(rect());
    message->setVisible(count == 0);
    update();
}

void SnapshotStrip::scrollTo(int wanted)
{
    const int last = std::max(0, cells.size() - visibleCount);
    const int clamped = std::max(0, std::min(wanted, last));
    if (clamped == first)
        return;
    first = clamped;
    layoutCells();
}

void SnapshotStrip::thumbnailArrived(int index, const QImage &thumbnail, const QString &problem)
{
    if (index < 0 || index >= cells.size())
        return;
    cells.at(index)->setImage(thumbnail, problem);
    ++loaded;
}
