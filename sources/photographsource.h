#pragma once

#include <QDir>
#include <QObject>
#include <QRgb>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <atomic>
#include <memory>

class ICaptureCB;
class MainWindow;
class QImage;
class QImageReader;
class ThumbnailWidget;

// The images of one folder, shown one at a time in the photograph canvas: chosen by index,
// stepped, or played as a slide show that wraps round. Everything here runs on the GUI thread
// but the decoding of the shown picture, which runs on a worker thread of the source's own: a
// choice is announced at once, and its picture reaches the canvas, on the GUI thread, once it is
// decoded; a later choice cancels the decode of an earlier one, whose picture never arrives. The
// static helpers below may run on any thread.
//
// While another mode shows (from pauseCapture() to resumeCapture()) the canvas lets its picture
// go, and choices (a slide show goes on) only move the place; the picture on show is decoded
// again from its file when the mode comes back. Should that file be gone or unreadable by then,
// the canvas gets a plain picture of STAND_IN_COLOUR at the size it had, so that the drawing and
// the view stay, and photographShown() says what became of the photograph.
class PhotographSource : public QObject
{
    Q_OBJECT

public:
    // The slide-show intervals offered to the user, in seconds.
    static constexpr std::array<int, 6> PHOTOGRAPH_PLAY_INTERVALS = {1, 2, 5, 10, 15, 30};

    // Pictures whose decoded size would exceed this many pixels are never decoded: a file of a
    // few kilobytes can declare a picture of gigabytes.
    static constexpr qint64 MAX_PHOTOGRAPH_PIXELS = 256LL * 1000 * 1000;
    // A picture longer than this on a side is shown reduced to fit a square of this side.
    static constexpr int MAX_PHOTOGRAPH_SIDE = 8192;
    // The colour of the picture that stands in for a photograph that cannot be had again: a mid
    // grey, on which black ink and white ink both show, and the notice's white letters still
    // read.
    static constexpr QRgb STAND_IN_COLOUR = 0xff808080;

    // window is the main window, the parent of the source; it may be null. The strip comes
    // through setThumbnailWidget().
    PhotographSource(ICaptureCB *cb, MainWindow *window);
    // Cancels the decode under way and waits for its worker.
    ~PhotographSource() override;

    // Lists dir and shows fileName in it. Returns false, changing nothing, when the folder holds
    // no image or fileName is not one of them.
    bool setDirectory(QDir dir, QString fileName);
    int photographCount() const;
    // The full path of every image, in display order.
    QStringList fileNameList() const;
    // Milliseconds; a running slide show keeps its interval until the next play().
    void setPlayInterval(int interval);

    // The strip that setDirectory() rebuilds; the main window sets its thumbnailWidget here.
    // The source does not own it; a deleted strip is forgotten.
    void setThumbnailWidget(ThumbnailWidget *widget);

    // How a photograph's file could be read.
    enum LoadResult
    {
        LoadFine = 0,
        // Nothing of it could be shown: no file, no picture, or a file its format refuses.
        LoadUnreadable,
        // Shown, but its data is damaged or ends early: part of the picture is missing.
        LoadDamaged,
        // It declares a picture larger than MAX_PHOTOGRAPH_PIXELS.
        LoadTooLarge
    };
    // The sentence that tells the user what is wrong with the photograph at path; empty for
    // LoadFine. Any thread.
    static QString loadProblem(LoadResult result, const QString &path);

    // The picture at path turned upright as its orientation metadata says, reduced to fit box
    // (keeping its aspect ratio) when it is larger, never enlarged. A picture longer than
    // MAX_PHOTOGRAPH_SIDE is decoded a row at a time where its format allows (JPEG, PNG), so
    // that little more than the reduced picture is held. A null image when the file does not
    // load, its declared size exceeds MAX_PHOTOGRAPH_PIXELS, or *cancel is set before the
    // decode ends (it is read all along). *result, when given, says how the file could be read
    // (a JPEG is then also checked for damaged or missing data). Any thread.
    static QImage loadPhotograph(const QString &path,
                                 const QSize &box = QSize(MAX_PHOTOGRAPH_SIDE, MAX_PHOTOGRAPH_SIDE),
                                 const std::atomic_bool *cancel = nullptr,
                                 LoadResult *result = nullptr);
    // Whether the picture behind reader, not yet read, declares a size that may be decoded: a
    // valid, non-empty size of at most MAX_PHOTOGRAPH_PIXELS. Any thread.
    static bool decodable(QImageReader &reader);
    // Lists the images of folder as the source shows them, in display order; *signature, when
    // given, also gets each image's size and time of change, to tell whether the folder has
    // changed since.
    static QStringList listImages(const QDir &folder, QStringList *signature = nullptr);
    // A file name's bytes, and back: valid UTF-8 is taken as such; every byte that is not is
    // kept as a code point of its own (U+DC80 to U+DCFF), so that a name that is not valid
    // UTF-8 is still listed, shown and opened. Any thread.
    static QByteArray fileNameBytes(const QString &name);
    static QString fileNameText(const QByteArray &bytes);

public slots:
    void selectPhotograph(int id);
    void play();
    void stop();
    void previous();
    void next();
    // The photograph mode is left: the canvas lets its picture go.
    void pauseCapture();
    // The photograph mode comes back: a folder that changed is read again, and the picture on
    // show is decoded again.
    void resumeCapture();

signals:
    // After every shown image.
    void photographChanged(int id);
    // The picture of image id has reached the canvas; problem says what is wrong with its file,
    // empty when nothing is.
    void photographShown(int id, const QString &problem);
    // When stop() ends the slide show.
    void playDone();

private slots:
    void nextPhotograph();

private:
    ThumbnailWidget *strip() const;
    // The decode under way is cancelled, and a picture it posted already is not shown.
    void cancelDecode();
    // Cancels the decode under way and starts decoding image id on the worker. again: the
    // picture shown before the canvas let it go, which a plain one of its size stands in for
    // should it no longer decode.
    void decodePhotograph(int id, bool again = false);
    // GUI thread: the picture of decode number generation is ready; shown unless a later choice
    // has been made since.
    void showDecoded(quint64 generation, int id, const QImage &image, const QString &problem,
                     bool again);

    int playInterval = 0;
    int currentId = 0;
    QTimer playTimer;
    QStringList fileNames;
    QDir dir;
    bool directorySet = false;
    QString fileName;
    // The listing of the folder when it was last set: names, sizes and times of change.
    QStringList folderSignature;
    ICaptureCB *captureCB = nullptr;
    MainWindow *window = nullptr;
    QPointer<ThumbnailWidget> thumbnailWidget;
    // One worker, so that no two pictures are decoded at once.
    QThreadPool decoder;
    // The cancel flag of the last decode started; shared with its worker.
    std::shared_ptr<std::atomic_bool> decodeCancel;
    quint64 decodeGeneration = 0;
    // Between pauseCapture() and resumeCapture(): nothing is decoded.
    bool paused = false;
    // The canvas holds no picture of the photograph on show (it let it go, or a choice came
    // while paused): it is decoded when the mode comes back.
    bool showPending = false;
    // The size of the last picture the canvas was given; empty after a null one.
    QSize shownSize;
};
