#pragma once

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <array>

class ICaptureCB;
class MainWindow;
class QImage;
class QImageReader;
class QSize;
class ThumbnailWidget;

// The images of one folder, shown one at a time in the photograph canvas: chosen by index,
// stepped, or played as a slide show that wraps round. Everything here runs on the GUI thread;
// images are loaded synchronously when shown. The static helpers below may run on any thread.
class PhotographSource : public QObject
{
    Q_OBJECT

public:
    // The slide-show intervals offered to the user, in seconds.
    static constexpr std::array<int, 6> PHOTOGRAPH_PLAY_INTERVALS = {1, 2, 5, 10, 15, 30};

    // Pictures whose decoded size would exceed this many pixels are never decoded: a file of a
    // few kilobytes can declare a picture of gigabytes.
    static constexpr qint64 MAX_PHOTOGRAPH_PIXELS = 256LL * 1000 * 1000;

    // window is the main window, the parent of the source; it may be null. The strip comes
    // through setThumbnailWidget().
    PhotographSource(ICaptureCB *cb, MainWindow *window);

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

    // The picture at path, or a null image when it does not load or its declared size exceeds
    // MAX_PHOTOGRAPH_PIXELS. Any thread.
    static QImage loadPhotograph(const QString &path);
    // Whether the picture behind reader, not yet read, declares a size that may be decoded: a
    // valid, non-empty size of at most MAX_PHOTOGRAPH_PIXELS. Any thread.
    static bool decodable(QImageReader &reader);
    // Lists the images of folder as the source shows them, in display order.
    static QStringList listImages(const QDir &folder);

public slots:
    void selectPhotograph(int id);
    void play();
    void stop();
    void previous();
    void next();
    void pauseCapture();
    void resumeCapture();

signals:
    // After every shown image.
    void photographChanged(int id);
    // When stop() ends the slide show.
    void playDone();

private slots:
    void nextPhotograph();

private:
    ThumbnailWidget *strip() const;

    int playInterval = 0;
    int currentId = 0;
    QTimer playTimer;
    QStringList fileNames;
    QDir dir;
    bool directorySet = false;
    QString fileName;
    ICaptureCB *captureCB = nullptr;
    MainWindow *window = nullptr;
    QPointer<ThumbnailWidget> thumbnailWidget;
};
