#include "sources/photographsource.h"

#include "app/logging.h"
#include "browser/thumbnailwidget.h"
#include "mainwindow/mainwindow.h"
#include "canvas/icapturecb.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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

QByteArray PhotographSource::fileNameBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A kept byte: a low surrogate on its own.
        if (c.unicode() >= 0xdc80 && c.unicode() <= 0xdcff &&
            (i == 0 || !name.at(i - 1).isHighSurrogate())) {
            bytes += char(c.unicode() - 0xdc00);
            continue;
        }
        const int length = c.isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        bytes += name.mid(i, length).toUtf8();
        i += length - 1;
    }
    return bytes;
}

QString PhotographSource::fileNameText(const QByteArray &bytes)
{
    const auto continuation = [&](int at) {
        return at < bytes.size() && (uchar(bytes.at(at)) & 0xc0) == 0x80;
    };
    QString text;
    int i = 0;
    while (i < bytes.size()) {
        const uchar lead = uchar(bytes.at(i));
        int length = 0;
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
            length = 3;
        else if (lead >= 0xf0 && lead <= 0xf4)
            length = 4;
        bool valid = length > 0;
        for (int k = 1; valid && k < length; ++k)
            valid = continuation(i + k);
        if (valid && length > 1) {
            // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
            const QString decoded = QString::fromUtf8(bytes.constData() + i, length);
            valid = decoded.toUtf8() == bytes.mid(i, length) && !decoded.contains(QChar(0xfffd));
            if (valid)
                text += decoded;
        } else if (valid) {
            text += QChar(lead);
        }
        if (!valid) {
            text += QChar(0xdc00 + lead);
            length = 1;
        }
        i += length;
    }
    return text;
}

QStringList PhotographSource::listImages(const QDir &folder, QStringList *signature)
{
    // Listed by the bytes of the names, which Qt's own listing would lose for a name that is not
    // valid UTF-8: files (or links to them) that can be read, not hidden, with one of the image
    // suffixes in any case, sorted by name.
    static const QStringList suffixes = {QStringLiteral(".bmp"), QStringLiteral(".jpg"),
                                         QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                         QStringLiteral(".gif")};
    QStringList names;
    const QByteArray folderBytes = fileNameBytes(folder.absolutePath());
    DIR *listing = opendir(folderBytes.constData());
    if (!listing)
        return names;
    QHash<QString, QString> details;
    while (const dirent *entry = readdir(listing)) {
        const QByteArray bytes(entry->d_name);
        if (bytes.startsWith('.'))
            continue;
        const QString name = fileNameText(bytes);
        const bool image = std::any_of(suffixes.begin(), suffixes.end(), [&](const QString &s) {
            return name.endsWith(s, Qt::CaseInsensitive) && name.size() > s.size();
        });
        if (!image)
            continue;
        const QByteArray path = folderBytes + '/' + bytes;
        struct stat status;
        if (stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
            access(path.constData(), R_OK) != 0)
            continue;
        names << name;
        if (signature) {
            details.insert(name, QStringLiteral("%1 %2 %3.%4")
                                     .arg(name)
                                     .arg(qint64(status.st_size))
                                     .arg(qint64(status.st_mtim.tv_sec))
                                     .arg(qint64(status.st_mtim.tv_nsec)));
        }
    }
    closedir(listing);
    std::sort(names.begin(), names.end());
    if (signature) {
        signature->clear();
        for (const QString &name : qAsConst(names))
            *signature << details.value(name);
    }
    return names;
}

bool PhotographSource::setDirectory(QDir dir, QString fileName)
{
    QStringList signature;
    const QStringList names = listImages(dir, &signature);
    if (names.isEmpty())
        return false;
    int found = names.indexOf(fileName);
    // A name that is not valid UTF-8 comes from Qt's file dialog with its odd bytes replaced.
    for (int i = 0; found < 0 && i < names.size(); ++i) {
        if (QFile::decodeName(fileNameBytes(names.at(i))) == fileName)
            found = i;
    }
    if (found < 0)
        return false;

    playTimer.stop();
    directorySet = true;
    this->dir = dir;
    this->fileName = names.at(found);
    fileNames = names;
    folderSignature = signature;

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
    if (paused) {
        // Nothing is shown now: the picture is decoded when the mode comes back.
        cancelDecode();
        showPending = true;
    } else {
        decodePhotograph(id);
    }
    emit photographChanged(id);
}

void PhotographSource::cancelDecode()
{
    if (decodeCancel)
        *decodeCancel = true;
    // A picture already decoded and on its way is not shown either.
    ++decodeGeneration;
}

void PhotographSource::decodePhotograph(int id, bool again)
{
    cancelDecode();
    showPending = false;
    const auto cancel = std::make_shared<std::atomic_bool>(false);
    decodeCancel = cancel;
    const quint64 generation = decodeGeneration;
    const QString path = dir.filePath(fileNames.at(id));
    decoder.start([this, path, cancel, generation, id, again] {
        LoadResult result = LoadFine;
        const QImage image = loadPhotograph(path, QSize(MAX_PHOTOGRAPH_SIDE, MAX_PHOTOGRAPH_SIDE),
                                            cancel.get(), &result);
        if (*cancel)
            return;
        QString problem = loadProblem(result, path);
        if (again && image.isNull() && !QFileInfo::exists(path))
            problem = tr("The photograph \"%1\" is no longer there, so it cannot be shown again.")
                          .arg(QDir::toNativeSeparators(path));
        // The destructor waits for this worker, so the source is still there to post to.
        QMetaObject::invokeMethod(
            this,
            [this, generation, id, image, problem, again] {
                showDecoded(generation, id, image, problem, again);
            },
            Qt::QueuedConnection);
    });
}

void PhotographSource::showDecoded(quint64 generation, int id, const QImage &image,
                                   const QString &problem, bool again)
{
    if (generation != decodeGeneration)
        return;
    QImage shown = image;
    if (shown.isNull() && again && shownSize.isValid()) {
        // The picture the canvas let go cannot be had again: a plain one of its size keeps
        // the drawing on it and the view, and the notice says why the photograph is missing.
        shown = QImage(shownSize, QImage::Format_RGB32);
        shown.fill(STAND_IN_COLOUR);
    } else {
        shownSize = shown.size();
    }
    if (captureCB)
        captureCB->imageCaptured(shown);
    emit photographShown(id, problem);
}

QString PhotographSource::loadProblem(LoadResult result, const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    switch (result) {
    case LoadFine:
        break;
    case LoadUnreadable:
        return tr("The photograph \"%1\" cannot be read: the file is damaged or holds no picture.")
            .arg(name);
    case LoadDamaged:
        return tr("The photograph \"%1\" is damaged: part of the picture is missing.").arg(name);
    case LoadTooLarge:
        return tr("The photograph \"%1\" is too large to be shown.").arg(name);
    }
    return QString();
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
    paused = true;
    if (captureCB)
        captureCB->stopAutoRefresh();
    if (!directorySet)
        return;
    // Nothing of the folder is shown until the mode comes back: a decode under way is dropped,
    // and the canvas lets its picture go, to be decoded again from its file then.
    cancelDecode();
    showPending = true;
    if (captureCB)
        captureCB->releasePicture();
}

void PhotographSource::resumeCapture()
{
    paused = false;
    // A folder that has not changed keeps its strip and the picture on show; one that has is
    // read again, so that new snapshots appear, and shows the picture first opened.
    if (directorySet && dir.exists()) {
        QStringList signature;
        listImages(dir, &signature);
        if (signature != folderSignature)
            setDirectory(dir, fileName);
    }
    // The picture let go (or chosen meanwhile) is decoded on the worker; until it comes the
    // canvas shows nothing, and the window goes on.
    if (showPending && currentId < fileNames.size())
        decodePhotograph(currentId, true);
    if (captureCB)
        captureCB->startAutoRefresh();
}
