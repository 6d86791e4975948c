#pragma once

#include "scan/pagedetector.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMetaType>
#include <QMutex>
#include <QObject>

#include <atomic>

class QThread;

// Finds the sheet in a live picture for the outline over it, off the camera's and the GUI's
// threads: at most detectionsPerSecond frames a second are taken, each on a worker thread with
// one PageDetector that follows the scene, so that the outline is smoothed and still on a still
// sheet. Handing a frame over neither copies nor waits, and never slows the live picture.
class LiveSheetFinder : public QObject
{
    Q_OBJECT

public:
    static constexpr int detectionsPerSecond = 4;

    explicit LiveSheetFinder(QObject *parent = nullptr);
    ~LiveSheetFinder() override;

    // Any thread (the camera's): takes frame for a detection unless one is running or the last
    // began less than a detection's interval ago; whether it was taken. frame's pixels must not
    // be written to afterwards (QImage shares them).
    bool offerFrame(const QImage &frame);
    // GUI thread: the next frame starts a new scene (another source, the camera's new size).
    void reset();

signals:
    // The sheet in the frame last taken, in its pixels; emitted on the worker thread, received
    // queued.
    void outlineFound(const PageOutline &outline, const QSize &frameSize);

private:
    QThread *worker = nullptr;
    QObject *tracker = nullptr;
    std::atomic<bool> busy{false};
    QMutex intervalLock;
    QElapsedTimer sinceLast;
};

Q_DECLARE_METATYPE(PageOutline)
