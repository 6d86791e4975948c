#pragma once

#include "canvas/imagecanvas.h"

#include <QObject>
#include <QSize>
#include <QString>

class QSettings;

// The user's persistent settings: loaded once at the first use, kept in memory and written
// through to QSettings ("Halvex"/"Tavolux", native format) at every set.
//
// self() may be called from any thread; the getters and setters take no lock and are used from
// the GUI thread only. The organisation and application names must be set before the first use.
class Config : public QObject
{
    Q_OBJECT

public:
    // The singleton, created at the first call; null once it has been destroyed at exit.
    static Config *self();

    static int snapshotMode();
    static unsigned long long snapshotInterval();
    static QString snapshotPath();
    static QString recordPath();
    static QSize resolution();
    static QSize recordingResolution();
    static QString getLanguage();
    static unsigned long long flicker();
    // The JPEG quality (1 to 100) and the most pictures a second of the shared picture.
    static int shareQuality();
    static int shareRate();
    // The microphone recordings take, as MicrophoneMonitor names a choice; the camera's own
    // unless chosen otherwise.
    static QString microphone();
    // The streaming server the Broadcast button goes live to (its key lives apart, in
    // StreamKey's file), empty until one is entered; and the bitrate in kbit/s.
    static QString broadcastAddress();
    static int broadcastBitrate();
    // The scan window's last choices: the look of the pages (0 colour, 1 greys, 2 document, the
    // default) and whether the drawing and masks go with them.
    static int scanLook();
    static bool scanWithDrawing();

    static void setSnapshotMode(ImageCanvas::SnapshotMode mode);
    static void setSnapshotInterval(unsigned long long interval);
    static void setSnapshotPath(const QString &path);
    static void setRecordPath(const QString &path);
    static void setResolution(const QSize &size);
    static void setRecordingResolution(const QSize &size);
    static void setLanguage(const QString &language);
    static void setFlicker(unsigned long long flicker);
    static void setShareQuality(int quality);
    static void setShareRate(int rate);
    static void setMicrophone(const QString &choice);
    static void setBroadcastAddress(const QString &address);
    static void setBroadcastBitrate(int kbps);
    static void setScanLook(int look);
    static void setScanWithDrawing(bool withDrawing);
    // Whether the presenting view shows that its picture is shared, with the viewer count.
    static bool shareMark();
    static void setShareMark(bool shown);

    // The folder <documents>/Tavolux/<name>, created on disk if it can be; its path is returned
    // even when it could not be created.
    static QString defaultSaveDirectory(const QString &name);

    // Use self(); public only so that the process-wide holder can build it.
    Config();

private:
    QSettings *settings = nullptr;
    int snapshotModeValue = 0;
    unsigned long long snapshotIntervalValue = 0;
    QString snapshotPathValue;
    QString recordPathValue;
    QSize resolutionValue{-1, -1};
    QSize recordingResolutionValue{-1, -1};
    QString languageValue;
    unsigned long long flickerValue = 0;
    int shareQualityValue = 80;
    int shareRateValue = 15;
    QString microphoneValue;
    QString broadcastAddressValue;
    int broadcastBitrateValue = 3000;
    int scanLookValue = 2;
    bool scanWithDrawingValue = false;
    bool shareMarkValue = true;
};
