#include "sources/photographsource.h"

#include "app/logging.h"
#include "browser/thumbnailwidget.h"
#include "mainwindow/mainwindow.h"
#include "canvas/icapturecb.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

PhotographSource::PhotographSource(ICaptureCB *cb, MainWindow *window)
    : QObject(window), captureCB(cb), window(window)
{
    connect(&playTimer, SIGNAL(timeout()), this, SLOT(nextPhotograph()));
    decoder.setMaxThreadCount(1);
}

PhotographSource::~PhotographSource()
{
    if (decodeCancel)
        *decodeCancel = true;
    // No worker may post to the source once it is gone.
    decoder.waitForDone();
}

QStringList PhotographSource::listImages(const QDir &folder)
{
    const QStringList filters = {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
                                 QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                                 QStringLiteral("*.gif")};
    return folder.entryList(filters, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot,
                            QDir::Name);
}

bool PhotographSource::setDirectory(QDir dir, QString fileName)
{
    const QStringList names = listImages(dir);
    if (names.isEmpty())
        return false;
    if (!names.contains(fileName, Qt::CaseSensitive))
        return false;
    const int found = names.indexOf(fileName);

    playTimer.stop();
    directorySet = true;
    this->dir = dir;
    this->fileName = fileName;
    fileNames = names;

    if (ThumbnailWidget *widget = strip())
        widget->refresh();

    selectPhotograph(found);
    return true;
}

void PhotographSource::selectPhotograph(int id)
{
    if (id < 0 || id >= fileNames.size())
        return;
    currentId = id;
    decodePhotograph(id);
    emit photographChanged(id);
}

void PhotographSource::decodePhotograph(int id)
{
    if (decodeCancel)
        *decodeCancel = true;
    const auto cancel = std::make_shared<std::atomic_bool>(false);
    decodeCancel = cancel;
    const quint64 generation = ++decodeGeneration;
    const QString path = dir.filePath(fileNames.at(id));
    decoder.start([this, path, cancel, generation] {
        const QImage image =
            loadPhotograph(path, QSize(MAX_PHOTOGRAPH_SIDE, MAX_PHOTOGRAPH_SIDE), cancel.get());
        if (*cancel)
            return;
        // The destructor waits for this worker, so the source is still there to post to.
        QMetaObject::invokeMethod(
            this, [this, generation, image] { showDecoded(generation, image); },
            Qt::QueuedConnection);
    });
}

void PhotographSource::showDecoded(quint64 generation, const QImage &image)
{
    if (generation != decodeGeneration)
        return;
    if (captureCB)
        captureCB->imageCaptured(image);
}

int PhotographSource::photographCount() const
{
    return fileNames.size();
}

QStringList PhotographSource::fileNameList() const
{
    QStringList paths;
    paths.reserve(fileNames.size());
    for (const QString &name : fileNames)
        paths << dir.filePath(name);
    return paths;
}

void PhotographSource::setPlayInterval(int interval)
{
    playInterval = interval;
}

void PhotographSource::setThumbnailWidget(ThumbnailWidget *widget)
{
    thumbnailWidget = widget;
}

ThumbnailWidget *PhotographSource::strip() const
{
    // The main window hands its strip over with setThumbnailWidget() rather than being read
    // here, so that this file needs nothing of the window's type (a sanitizer's type check of a
    // member read would pull the whole window, and the camera library with it, into every
    // program that links the source).
    return thumbnailWidget.data();
}

void PhotographSource::play()
{
    playTimer.setInterval(playInterval);
    playTimer.start();
}

void PhotographSource::stop()
{
    playTimer.stop();
    emit playDone();
}

void PhotographSource::previous()
{
    playTimer.stop();
    selectPhotograph(std::max(0, currentId - 1));
}

void PhotographSource::next()
{
    playTimer.stop();
    selectPhotograph(std::min(photographCount() - 1, currentId + 1));
}

void PhotographSource::nextPhotograph()
{
    if (fileNames.isEmpty())
        return;
    currentId = (currentId + 1) % fileNames.size();
    selectPhotograph(currentId);
}

void PhotographSource::pauseCapture()
{
    if (captureCB)
        captureCB->stopAutoRefresh();
}

void PhotographSource::resumeCapture()
{
    if (directorySet && dir.exists())
        setDirectory(dir, fileName);
    if (captureCB)
        captureCB->startAutoRefresh();
}
