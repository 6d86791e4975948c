#pragma once

#include "browser/thumbnailloader.h"
#include "widgets/imagewidget.h"

#include <QList>
#include <QStringList>

class HorizontalSlider;
class PhotographSource;
class QButtonGroup;
class ThumbnailButton;

// The strip of thumbnails under the photograph canvas: one cell per image of the source's
// folder, as many shown as fit, scrolled by a HorizontalSlider. Cells appear at once and fill in
// as the loader thread delivers their pictures. GUI thread only.
class ThumbnailWidget : public ImageWidget
{
    Q_OBJECT

public:
    // Every cell is this wide and high, as large as a thumbnail; cells stand spacing apart.
    static constexpr int CELL_WIDTH = ThumbnailLoader::THUMBNAIL_WIDTH;
    static constexpr int CELL_HEIGHT = ThumbnailLoader::THUMBNAIL_HEIGHT;

    ThumbnailWidget(PhotographSource *source, HorizontalSlider *slider, QWidget *parent);
    ~ThumbnailWidget() override;

    // Rebuilds the strip from the source's current list and starts the loader on it.
    void refresh();
    // Stops the loader and deletes every cell.
    void release();
    // Shows the cells from first on, hiding the others.
    void setThumbnailButtons();

public slots:
    // A cell was clicked: shows its image.
    void photographSelected();
    // The source shows image id: scrolls it into view and marks its cell.
    void photographChanged(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void viewChanged(int first);

private:
    PhotographSource *source = nullptr;
    HorizontalSlider *slider = nullptr;
    int visibleCount = 0;
    int first = 0;
    int leftMargin = 0;
    ThumbnailLoader *loader = nullptr;
    QButtonGroup *group = nullptr;
    QList<ThumbnailButton *> thumbnailButtons;
    int sideReserve = 40;
    int spacing = 10;
    int top = 5;
    QStringList filePaths;
    QImage background;
};
