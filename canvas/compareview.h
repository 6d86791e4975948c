#pragma once

#include "canvas/ipicturecomposer.h"

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ImageCanvas;
class QDateTime;
class QLabel;

// The live picture beside stills: the live canvas alone, or split into two panes side by side
// (the still before, at the left, the live picture at the right), or four in a 2 x 2 grid. Pane 0
// is the live canvas; the others each hold a still in a canvas of
// their own (with its own drawing layer, view and history) or stand empty. The pane last clicked
// is the active one, which the panel's tools act on, and is painted with a highlighted frame.
// While split, each pane that shows a picture says in its corner what it shows: "Live", or the
// time of day its still was taken. The wheel over any pane zooms that pane's picture at once.
//
// What the class sees is the composition: while split, the live canvas hands on, instead of its
// own picture, the panes laid out at the live picture's size, each pane's picture fitted into
// its rectangle. The stills are scaled into a kept background only when they change; a live
// frame costs the copy of its own pane.
//
// Threads: the widget and the pane operations run on the GUI thread; compose() runs on the live
// canvas's delivering thread with that canvas's lock held, and the stills' pictures reach the view
// with their canvases' locks held. `composeLock` guards what those share and is never held while a
// canvas is called.
class CompareView : public QWidget, public IPictureComposer
{
    Q_OBJECT

public:
    static constexpr int MAX_PANES = 4;
    // Pixels between the panes on the screen.
    static constexpr int PANE_GAP = 6;

    // makeCanvas builds the canvas of a still pane (its parent then becomes this view); it is
    // deleted with the pane's still.
    CompareView(ImageCanvas *live, std::function<ImageCanvas *()> makeCanvas, QWidget *parent);
    ~CompareView() override;

    // The rectangles of count panes (1, 2 or 4) in area, gap pixels apart, in pane order: the
    // live pane 0 at the right of two, at the top right of four (where it was in two); the stills
    // at the left, or at the top left, bottom left and bottom right. Any other count is taken
    // as 1.
    static QVector<QRect> paneRects(int count, const QSize &area, int gap);

    int paneCount() const { return count; }
    // 1, 2 or 4 panes. Back to one, every still ends with its drawing and history; from four to
    // two, the stills of the lower panes end.
    void setPaneCount(int panes);
    // One, two, four, one, ...
    void nextLayout();

    ImageCanvas *liveCanvas() const { return live; }
    // The canvas of pane index, or null for an empty pane or one that the layout does not show.
    ImageCanvas *paneCanvas(int index) const;
    // What shows in pane index: its canvas, or the empty pane's text; null outside the layout.
    QWidget *paneWidget(int index) const;
    // The label that says what pane index shows, over its corner; null while the view is not
    // split, for an empty pane and outside the layout.
    QLabel *paneCaption(int index) const;
    // What a still taken at taken is called in its pane, seen at now: the time of day, with the
    // date before it when it is not of now's day.
    static QString stillCaption(const QDateTime &taken, const QDateTime &now);
    // The canvas the panel's tools act on: the active pane's, the live canvas when the active pane
    // is empty.
    ImageCanvas *activeCanvas() const;
    int activePane() const { return active; }
    void setActivePane(int index);
    // The pane whose rectangle holds point (widget coordinates), or -1.
    int paneAt(const QPoint &point) const;
    // Shows footer (a child of this view, at its own height) along the bottom while the view is
    // split; the panes share the rest.
    void setFooter(QWidget *footer);
    // Where the panes are laid out: the whole view, or what the footer leaves while it shows.
    QRect paneArea() const;

    // Copies the live canvas's picture as it shows it (drawings included) into the next free
    // still pane, splitting into two panes first when there is one; its caption is the time now.
    // Returns the pane, or -1 when the live canvas has no picture.
    int hold();
    // Shows picture, taken at taken, as the still of pane index (a fresh canvas: no drawing,
    // best fit); an index outside the still panes of the layout means the next free one. The
    // active pane stays the active one. Returns the pane, or -1 for a null picture.
    int placeStill(int index, const QImage &picture, const QDateTime &taken);
    // The pane a still goes to when none is named: the first empty still pane; with none empty,
    // the active pane when it holds a still, else pane 1.
    int nextFreePane() const;

    // Lock of the live canvas held (any thread).
    QImage compose(const QImage &picture) override;

signals:
    // The active pane, and with it activeCanvas(), changed.
    void activeCanvasChanged(ImageCanvas *canvas);
    void paneCountChanged(int panes);
    // A file was dropped onto the view: its picture is meant for pane (-1: the next free one).
    void pictureDropped(const QString &path, int pane);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    class StillTap;
    struct Pane
    {
        ImageCanvas *canvas = nullptr;
        QLabel *hint = nullptr;
        QLabel *caption = nullptr;
        std::unique_ptr<StillTap> tap;
    };

    void layoutPanes();
    void clearPane(int index);
    // Runs the refresh timer of the active still only while the view shows.
    void updateRefresh();
    void updateHighlight();
    // A still's processed picture (its canvas's lock held).
    void stillProcessed(int index, const QImage &picture);

    ImageCanvas *live = nullptr;
    QPointer<QWidget> footer;
    std::function<ImageCanvas *()> makeCanvas;
    std::array<Pane, MAX_PANES> panes;
    int count = 1;
    int active = 0;

    // Shared with the delivering thread, under composeLock.
    QMutex composeLock;
    int composeCount = 1;
    std::array<QImage, MAX_PANES> stills;
    // Each still as its cell shows it, and the still it was scaled from.
    std::array<QImage, MAX_PANES> scaledStills;
    std::array<qint64, MAX_PANES> scaledKeys{};
    bool backgroundDirty = true;
    QImage background;
    QImage composition;
};
