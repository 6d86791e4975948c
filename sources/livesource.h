#pragma once

#include "sources/framedecodepool.h"
#include "sources/livesourcebase.h"
#include "sources/recordingstate.h"

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

class ICaptureCB;
class LiveSourcePrivate;

// The live camera source: watches the USB bus for a supported camera, opens it once it has been
// seen for two seconds without a miss, streams motion-JPEG frames at the chosen resolution,
// decodes each into 32-bit BGRX (FrameDecoder) and hands it to its canvas through
// ICaptureCB::cameraFrameCaptured(). A frame whose picture has another size than
// the stream's, or that does not decode, is skipped and counted. It carries the camera controls
// of LiveSourceBase onto the wire over libuvc; no libuvc type appears in this header.
//
// Threads: the GUI thread constructs and destroys the source and calls every public operation,
// including the device watch. libuvc's streaming thread runs the frame callback, which only
// queues the frame for the stream's decode pool (FrameDecodePool); the pool's workers decode and
// call the receiver, one frame at a time in arrival order. Tear-down stops the stream on a
// worker thread, and libuvc returns from that only after the last frame callback has finished;
// then the pool hands on what it still holds. A stop that does not return within STOP_TIMEOUT
// (libuvc can wait forever after an unplug) is left behind with its handle, untouched until it
// returns, and the camera counts as disconnected.
class LiveSource : public LiveSourceBase
{
    Q_OBJECT

public:
    // Why a recording ended without stopRecord() being asked for it.
    enum RecordingEnd
    {
        RecordingEndCamera = 0, // the camera or its stream was lost
        RecordingEndDiskFull,
        RecordingEndWriter // writing the movie failed otherwise
    };

    // What the running recording does for sound, known once its writer has started.
    enum RecordingSound
    {
        SoundRecording = 0, // the microphone records
        SoundNoneChosen,    // the settings ask for no sound
        SoundNoMicrophone,  // the chosen microphone, and any to fall back on, is not there
        SoundFailed,        // the microphone was there but did not start
        SoundLost           // the microphone stopped during the recording, which goes on silent
    };

    // One supported camera: USB vendor and product.
    struct UsbId
    {
        unsigned int vendor;
        unsigned int product;
    };
    // The supported cameras in search order, ended by an entry whose vendor is 0.
    static const UsbId usbIdData[];
    // The guidExtensionCode of the camera's vendor extension unit, in descriptor byte order.
    static const unsigned char UVC_EXTENSION_UNIT_GUID[16];
    // How long, in milliseconds, the GUI thread waits for a stream to stop.
    static constexpr int STOP_TIMEOUT = 1000;

    // Whether a capture device, known by its model-identifier string, is a supported camera: the
    // video pattern "UVC Camera VendorID_%d ProductID_%d" or the audio pattern
    // "Tavolux:%04X:%04X" of some usbIdData entry. Any thread.
    static bool isSupportDevice(const QString &modelIdentifier);

    // The parent is the main window; its slot handleDevicePlugIn() receives devicePlugIn().
    LiveSource(ICaptureCB *cb, QSize resolution, QSize recordingResolution, QObject *parent);
    ~LiveSource() override;

    // The primitives of LiveSourceBase over libuvc; the control operations assume an open camera.
    bool running() const override;
    int ksPropSet(unsigned long selector, void *data, unsigned long length) override;
    int ksPropGet(unsigned long selector, void *data, unsigned long length) override;
    void uvcAutoFocus() override;
    short uvcGetBrightness() override;
    void uvcSetBrightness(short value) override;
    short uvcBrightnessMax() override;
    short uvcBrightnessMin() override;
    int flicker() override;
    void setFlicker(int code) override;

    // When running, rebuilds the stream (without recording) at size; otherwise only stores it for
    // the next connection. A size the camera does not offer streams at the nearest one it does.
    void setResolution(QSize size);
    // The motion-JPEG frame sizes of the open camera, smallest first, from its format
    // descriptors; empty while no camera is open.
    QVector<QSize> cameraResolutions() const;
    // The index of the size in sizes nearest to wanted by the sum of the differences of width
    // and height; among equal distances the first; -1 for no sizes. Any thread.
    static int nearestResolution(const QVector<QSize> &sizes, QSize wanted);
    // Stored only: every build of the stream sets the recording resolution to the live one.
    void setRecordingResolution(QSize size);
    void startCapture();
    void stopCapture();
    // The camera keeps streaming into its canvas while another mode is shown.
    void pauseCapture();
    void resumeCapture();
    bool isExist() const;
    // Gives the camera up: tears the stream down (ending a recording with it) and closes the
    // device; the device watch looks for a camera again at its next tick.
    void disconnect();

    // When running: starts recording the stream into path / stops the recording. Both return at
    // once; the movie's writer is built and finished on the source's recorder thread, and
    // recordingStateChanged() tells each step. The movie starts at the start command and takes
    // the frames that arrived before the stop command. A start is refused while a recording
    // starts or runs, and for the path of a movie still being compacted. Nothing happens while
    // no camera is connected.
    void startRecord(const QString &path);
    void stopRecord();
    // True from a start until its stop.
    bool isRecording() const;
    // The recording's state. Any thread.
    RecordingState::State recordingState() const;
    // What became of the camera's frames since the source was made. GUI thread.
    FrameDecodePool::Tally frameTally() const;
    // Decode workers of the current stream (each with a picture buffer); 0 without a stream.
    int decodeWorkers() const;
    // The file of the current or last recording.
    QString recordFile() const;
    // Which microphone recordings take, as MicrophoneMonitor names a choice (the camera's own
    // unless set). Takes effect at the next recording.
    void setMicrophone(const QString &choice);
    QString microphone() const;
    // What the current or last recording does for sound (meaningful after recordingSound()).
    RecordingSound recordingSoundState() const;

    // The folder that takes a movie whose own folder vanished during the recording and cannot
    // be made again.
    void setRescueFolder(const QString &folder);
    // Where the files of the last recording were saved, once it has ended; an empty entry is a
    // file that could not be saved. See MovieWriter::savedPaths().
    QStringList savedFiles() const;
    // Whether the last recording's movie had to be saved elsewhere than it was being written,
    // because its file or folder was deleted.
    bool recordingRescued() const;
    // Why the last recording ended by itself (meaningful after recordingEnded()).
    RecordingEnd recordingEndReason() const;

    // The frame watchdog's measures, both taken from the frames' arrival on the streaming
    // thread, so that a busy GUI thread cannot make a streaming camera look stalled. The
    // milliseconds since the last frame arrived or the stream started; and the longest gap
    // between two arrivals since the last call, which it resets. Any thread.
    qint64 millisSinceLastFrame() const;
    qint64 takeLongestFrameGap();

    // Build and tear down the stream of the connected camera. GUI thread.
    void createCaptureGraph(bool record);
    void tearDownCaptureGraph();

    // The search of the bus, in usbIdData order; 0 when a supported camera was found.
    int uvcFindDevice();
    // Finds the vendor extension unit of the open camera; its identifier stays 0 without one.
    void initUVCControl();

signals:
    // A supported camera has been opened and its stream started.
    void devicePlugIn();
    // A recording ended without stopRecord() being asked for it. Emitted on the GUI thread.
    void recordingEnded();
    // A recording's writer has started: sound (a RecordingSound) says whether the movie records
    // sound, and if not, why; emitted again with SoundLost when the microphone stops during the
    // recording. Emitted on the GUI thread.
    void recordingSound(int sound);
    // The loudest sound of the last tenth of a second while the microphone records, in
    // decibels of full scale (0 the loudest). Emitted on the GUI thread, about ten times a
    // second.
    void soundLevel(double peakDecibels);
    // A recording's files are finished: savedFiles() and recordingRescued() tell where they
    // went (no file: nothing was recorded). Emitted on the GUI thread.
    void recordingSaved();
    // The recording's state changed. Emitted on the GUI thread.
    void recordingStateChanged();
    // The camera refused to stream at refused, a size it offers, and streams at its default
    // size used instead. Emitted on the GUI thread.
    void resolutionRefused(QSize refused, QSize used);

public slots:
    // One step of the device watch: search, settle, open, stream.
    void checkExistance();

private:
    friend class LiveSourcePrivate;

    // Stops the stream (closing the handle with closeHandle), ends a recording with it and
    // releases the frame buffer; a stop that does not return in time disconnects the camera.
    void tearDown(bool closeHandle);

    LiveSourcePrivate *d;
    QTimer checkTimer;
    // The running state: the camera is open and its stream set up, until disconnect().
    bool connected = false;
    ICaptureCB *captureCB;
    QElapsedTimer settleTimer;
    QString recordPath;
    QString rescueFolder;
    // The wall-clock time of the last startRecord(), in microseconds.
    qint64 recordStartMicros = 0;
    RecordingEnd endReason = RecordingEndCamera;
    QString microphoneChoice;
    RecordingSound sound = SoundRecording;
    QSize resolution;
    QSize recordingResolution;
};
