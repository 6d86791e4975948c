#pragma once

#include <QWidget>

class LiveSource;
class ThumbnailWidget;

// The one top-level window of the program. (Being built up: for now the frame that the sources
// and the overlays reach through the members below.)
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    // The live camera source; null until the live source exists.
    LiveSource *liveSource = nullptr;
    // The photograph mode's thumbnail strip; null until it is built.
    ThumbnailWidget *thumbnailWidget = nullptr;

public slots:
    void streamFrameUpdate();
};
