#pragma once

#include "widgets/imagewidget.h"

#include <QList>
#include <QStringList>

class QButtonGroup;
class QLabel;
class ThumbnailButton;
class ThumbnailLoader;

// A strip of thumbnails of the snapshot folder's pictures, newest first, drawn like the
// photograph mode's strip (its background, its 56 x 50 cells 10 pixels apart, the chosen cell
// framed red). As many cells as fit are shown; the mouse wheel and the arrows in the margins
// scroll the others into view. Cells appear at once and fill in as the loader thread delivers
// their thumbnails. GUI thread only.
class SnapshotStrip : public ImageWidget
{
    Q_OBJECT

public:
    explicit SnapshotStrip(QWidget *parent);
    // Cancels the loader and waits for it.
    ~SnapshotStrip() override;

    // Lists the images of folder newest first (by time of last change, then by name
    // descending), rebuilds the cells at once and starts loading their thumbnails; a load still
    // under way for the previous list is cancelled first and none of its thumbnails arrives. A
    // folder that is empty, missing or unreadable shows a line of text instead of cells. The
    // previously chosen picture stays marked when it is listed again.
    void setFolder(const QString &folder);
    // Shows paths as they are given, in their order, instead of a folder's pictures, with
    // emptyText in place of cells when there are none; otherwise as setFolder().
    void setPaths(const QStringList &paths, const QString &emptyText);
    // Marks cell index as still being worked on (ThumbnailButton::setPending()).
    void setPending(int index, bool on, const QString &note = QString());
    bool isPending(int index) const;
    // The listed paths in shown order.
    QStringList paths() const;
    // How many cells of the current list the loader has filled in, a picture that could not be
    // decoded (left black) included.
    int loadedCount() const;

signals:
    // A cell was clicked; path is its entry of paths().
    void chosen(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void cellClicked();

private:
    // Rebuilds the cells for filePaths and starts the loader, emptyText showing when there are
    // none.
    void rebuildCells(const QString &emptyText);
    // Places the cells from first on that fit, hides the others, and shows the text line when
    // there are no cells.
    void layoutCells();
    // Shows the cells from first on, kept within the list.
    void scrollTo(int first);
    // A thumbnail handed over by the loader for cell index.
    void thumbnailArrived(int index, const QImage &thumbnail, const QString &problem);

    QImage background;
    QLabel *message = nullptr;
    QButtonGroup *group = nullptr;
    QList<ThumbnailButton *> cells;
    QStringList filePaths;
    QString chosenPath;
    int first = 0;
    int visibleCount = 0;
    int leftMargin = 0;
    // Eighths of a degree of wheel turn not yet spent on a whole cell.
    int wheelRest = 0;
    int loaded = 0;
    ThumbnailLoader *loader = nullptr;
};
