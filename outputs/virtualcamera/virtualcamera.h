#pragma once

#include "canvas/ipicturetap.h"
#include "outputs/virtualcamera/frameconverter.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class LoopbackDevice;
class PipeWireCamera;

// What the class sees, offered as a camera that meeting programs can choose: the processed
// pictures handed to pictureProcessed() go out as YUYV frames at the first picture's aspect
// ratio, through a PipeWire camera node where a PipeWire daemon runs and through a v4l2loopback
// device where one exists. A picture is converted once, when a frame is due after it changed;
// a still that does not change, or the same picture handed on again, is repeated without being
// converted again, and only while a consumer of the PipeWire node is linked. When the daemon
// goes away the node is offered again as soon as a daemon answers.
//
// GUI thread, but for pictureProcessed() (any thread, under the canvas's lock: it only keeps a
// shallow copy) and the frame writing, which runs on PipeWire's thread and on the loopback
// writer's own thread and never blocks the canvas or the camera.
class VirtualCamera : public QObject, public IPictureTap
{
    Q_OBJECT

public:
    enum State
    {
        StateOff,
        // Frames go out on at least one way.
        StateOn,
        // The PipeWire daemon went away and no loopback device takes frames: waiting for it.
        StateWaiting,
    };

    static constexpr int DEFAULT_RATE = 30;
    static constexpr int MAX_WIDTH = 1920;
    static constexpr int MAX_HEIGHT = 1080;

    explicit VirtualCamera(QObject *parent = nullptr);
    // Stops.
    ~VirtualCamera() override;

    // Starts both ways that are open, with frames of the aspect ratio of pictureSize (where
    // valid: the size the pictures will have, such as the camera's while it has not yet sent
    // one), else of current (the picture the canvas shows now; 1280 x 720 without one), at rate
    // frames a second; false, with errorString() saying what to install, when neither is open.
    // A running camera is stopped first.
    bool start(const QImage &current, QSize pictureSize = QSize(), int rate = DEFAULT_RATE);
    void stop();
    State state() const;
    bool isRunning() const;
    // Where the frames go, for the presenter: the PipeWire node and the loopback device's path.
    QString destination() const;
    QString errorString() const;
    QSize frameSize() const;
    // A consumer is linked to the PipeWire node.
    bool hasConsumer() const;
    // Any thread: the pictures converted into frames since the start, for what a still costs.
    quint64 framesConverted() const;

    // The loopback device searched for, in this order; the machine's video devices by default.
    QStringList loopbackPaths;

    void pictureProcessed(const QImage &picture) override;

signals:
    void stateChanged(VirtualCamera::State state);
    void consumerChanged(bool connected);
    // The camera stopped by itself: the only way out went away. why says so for the presenter.
    void stopped(const QString &why);

private slots:
    void pipewireStateChanged();
    void retryPipeWire();
    void loopbackLost();

private:
    bool startPipeWire();
    void startLoopback();
    void stopLoopback();
    // Copies the newest frame into frame, converting the picture first if it changed since the
    // last conversion. The writing threads, one at a time.
    bool fillFrame(uint8_t *frame, int bytes);
    void setState(State newState);

    std::unique_ptr<PipeWireCamera> pipewire;
    std::unique_ptr<LoopbackDevice> loopback;
    std::thread loopbackWriter;
    std::atomic_bool loopbackStop{false};
    QTimer retryTimer;
    State currentState = StateOff;
    bool lastConsumer = false;
    QSize size;
    int rate = DEFAULT_RATE;
    QString lastError;

    // The newest picture and its number; pictureLock guards both.
    std::mutex pictureLock;
    QImage picture;
    quint64 pictureRevision = 0;
    // The writers' converted frame of picture revision frameRevision; frameLock guards both.
    std::mutex frameLock;
    QByteArray frame;
    quint64 frameRevision = 0;
    std::atomic<quint64> conversions{0};
};

Q_DECLARE_METATYPE(VirtualCamera::State)
