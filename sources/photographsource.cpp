#include "sources/photographsource.h"

#include "app/logging.h"
#include "browser/thumbnailwidget.h"
#include "mainwindow/mainwindow.h"
#include "canvas/icapturecb.h"

#include <QDebug>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>

PhotographSource::PhotographSource(ICaptureCB *cb, MainWindow *window)
    : QObject(window), captureCB(cb), window(window)
{
    connect(&playTimer, SIGNAL(timeout()), this, SLOT(nextPhotograph()));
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
    const QImage image = loadPhotograph(dir.filePath(fileNames.at(id)));
    if (captureCB)
        captureCB->imageCaptured(image);
    emit photographChanged(id);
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

bool PhotographSource::decodable(QImageReader &reader)
{
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    const qint64 pixels = qint64(size.width()) * qint64(size.height());
    if (pixels > MAX_PHOTOGRAPH_PIXELS) {
        qCWarning(lcPhoto) << "image too large" << reader.fileName() << size.width() << "x" << size.height();
        return false;
    }
    return true;
}

QImage PhotographSource::loadPhotograph(const QString &path)
{
    QImageReader reader(path);
    if (!decodable(reader))
        return QImage();
    return reader.read();
}
