/*
 * Keeps the list of scanned pages in step with a folder on disk, and hands reading, decoding and
 * PDF writing to one worker thread. A new page goes through keep(), writeList() and read(), in
 * that order, and its text comes back through a queued signal to takeReading(). The worker gets
 * copies and never touches pages, so the list needs no lock. Readings find their page by serial,
 * as indexes shift when pages are removed or restored. With pages left in the folder, restore()
 * has to come before the first addPage(), because writeList() replaces the whole list.
 */
#include "scan/scandocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QThread>

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <memory>

namespace {

const char *const listName = "pages.json";

// Reads pages and writes PDFs on the document's worker thread; one Tesseract instance, made at
// the first page.
class PageReader : public QObject
{
    Q_OBJECT

public:
    explicit PageReader(const QString &languages) : languages(languages) {}

    // Worker thread.
    void readPage(quint64 serial, const QImage &image)
    {
        // Loading the language data is slow, so it waits for the first page and happens here, off
        // the GUI thread. When neither languages nor English loads, the page is reported with
        // empty text.
        if (!api) {
            api = std::make_unique<tesseract::TessBaseAPI>();
            if (api->Init(nullptr, languages.toLatin1().constData()) != 0 &&
                api->Init(nullptr, "eng") != 0) {
                emit pageRead(serial, QString());
                return;
            }
        }
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        api->SetImage(grey.constBits(), grey.width(), grey.height(), 1, grey.bytesPerLine());
        api->SetSourceResolution(PageFlattener::dotsPerInch);
        std::unique_ptr<char[]> text(api->GetUTF8Text());
        // Drops the image and the results but keeps the loaded languages for the next page.
        api->Clear();
        emit pageRead(serial, QString::fromUtf8(text ? text.get() : "").trimmed());
    }

    // Worker thread: the pictures of the pages left in a folder, in their order; a picture that
    // was not written whole is left out.
    static void loadPages(const QList<ScannedPage> &listed, const QStringList &files,
                          QList<ScannedPage> &found, QStringList &foundFiles)
    {
        for (int i = 0; i < listed.size(); ++i) {
            ScannedPage page = listed.at(i);
            if (!page.image.load(files.at(i)))
                continue;
            // 300 / 0.0254 rounds to 11811 dots per metre, the value flatten() sets on a fresh
            // page.
            page.image.setDotsPerMeterX(qRound(PageFlattener::dotsPerInch / 0.0254));
            page.image.setDotsPerMeterY(qRound(PageFlattener::dotsPerInch / 0.0254));
            found << page;
            foundFiles << files.at(i);
        }
    }

    // Worker thread.
    void writePdf(const QString &path, const QList<ScannedPage> &pages)
    {
        ScanPdfWriter writer;
        const bool ok = writer.write(path, pages, languages);
        emit pdfWritten(ok, path, writer.errorString);
    }

signals:
    void pageRead(quint64 serial, const QString &text);
    void pdfWritten(bool ok, const QString &path, const QString &errorString);

private:
    QString languages;
    std::unique_ptr<tesseract::TessBaseAPI> api;
};

QString lookFile(const QString &folder, quint64 serial)
{
    return QStringLiteral("%1/page-%2.png").arg(folder).arg(serial, 6, 10, QLatin1Char('0'));
}

} // namespace

ScanDocument::ScanDocument(const QString &folder, const QString &languages, QObject *parent)
    : QObject(parent), folder(folder), languages(languages)
{
    worker = new QThread(this);
    // No parent is given, because Qt does not move an object with a parent to another thread;
    // deleteLater() frees it instead.
    auto *pageReader = new PageReader(languages);
    pageReader->moveToThread(worker);
    connect(worker, &QThread::finished, pageReader, &QObject::deleteLater);
    connect(pageReader, &PageReader::pageRead, this, &ScanDocument::takeReading);
    connect(pageReader, &PageReader::pdfWritten, this,
            [this](bool ok, const QString &path, const QString &errorString) {
                saving = false;
                emit saved(ok, path, errorString);
            });
    // Kept as a plain QObject because PageReader is local to this file; read() and savePdf() cast
    // it back.
    reader = pageReader;
    worker->start();
}

ScanDocument::~ScanDocument()
{
    // A job in hand is finished before wait() returns. The job posted by restore() uses this on
    // the worker, so the thread has to stop before the members are destroyed.
    worker->quit();
    worker->wait();
}

// Looks at the list alone, not at the pictures, so restore() can still find no usable page after a
// true here. A list that cannot be parsed counts as empty.
bool ScanDocument::hasPagesLeft(const QString &folder)
{
    QFile list(folder + QLatin1Char('/') + QLatin1String(listName));
    if (!list.open(QIODevice::ReadOnly))
        return false;
    return !QJsonDocument::fromJson(list.readAll()).array().isEmpty();
}

bool ScanDocument::writeList() const
{
    // Pages still being taken up stay listed first, so that a page taken meanwhile never puts
    // them out of the list.
    QJsonArray list = restoringList;
    for (const Page &page : pages) {
        QJsonObject entry;
        entry[QStringLiteral("file")] = QFileInfo(page.file).fileName();
        entry[QStringLiteral("width")] = page.page.paperSize.width();
        entry[QStringLiteral("height")] = page.page.paperSize.height();
        entry[QStringLiteral("paper")] = page.page.paperName;
        entry[QStringLiteral("sheet")] = page.page.sheetFound;
        list.append(entry);
    }
    QSaveFile file(folder + QLatin1Char('/') + QLatin1String(listName));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(list).toJson());
    // commit() also fails when an earlier write did, so write() needs no check of its own. On
    // failure the former list stays.
    return file.commit();
}

QByteArray ScanDocument::encodePage(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

bool ScanDocument::keep(Page &page, const QByteArray &encoded)
{
    if (!QDir().mkpath(folder))
        return false;
    // Pages taken up again keep the names they were given; a new one never takes one of those.
    do {
        // With page-000001.png and page-000002.png on disk and nextSerial at 1, the loop settles
        // on serial 3 and leaves nextSerial at 4.
        page.serial = nextSerial++;
        page.file = lookFile(folder, page.serial);
    } while (QFileInfo::exists(page.file));
    const QByteArray bytes = encoded.isEmpty() ? encodePage(page.page.image) : encoded;
    QSaveFile file(page.file);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size() && file.commit();
}

void ScanDocument::read(const Page &page)
{
    // The job gets its own copies, so the page may be removed or replaced before the worker
    // reaches it. Copying a QImage shares its pixels.
    const quint64 serial = page.serial;
    const QImage image = page.page.image;
    auto *pageReader = static_cast<PageReader *>(reader);
    QMetaObject::invokeMethod(
        reader, [pageReader, serial, image] { pageReader->readPage(serial, image); },
        Qt::QueuedConnection);
}

void ScanDocument::takeReading(quint64 serial, const QString &text)
{
    for (int i = 0; i < pages.size(); ++i) {
        if (pages[i].serial == serial) {
            pages[i].read = true;
            pages[i].text = text;
            emit pageRead(i);
            return;
        }
    }
}

// The picture is on disk before the list names it. If the list cannot be written, the page and its
// picture are both taken back, so memory and folder agree again.
bool ScanDocument::addPage(const ScannedPage &scanned, const QByteArray &encoded)
{
    Page page;
    page.page = scanned;
    if (!keep(page, encoded))
        return false;
    pages << page;
    if (!writeList()) {
        pages.removeLast();
        QFile::remove(page.file);
        return false;
    }
    read(page);
    emit pagesChanged();
    return true;
}

bool ScanDocument::replaceLastPage(const ScannedPage &scanned, const QByteArray &encoded)
{
    if (pages.isEmpty())
        return addPage(scanned, encoded);
    Page page;
    page.page = scanned;
    if (!keep(page, encoded))
        return false;
    // The new picture has a file name of its own, so the old one stays intact until the list names
    // the new one, and a crash in between still leaves a list whose picture exists. The new serial
    // also keeps a late reading of the old page from landing here.
    const Page old = pages.last();
    pages.last() = page;
    if (!writeList()) {
        pages.last() = old;
        QFile::remove(page.file);
        return false;
    }
    QFile::remove(old.file);
    read(page);
    emit pagesChanged();
    return true;
}

bool ScanDocument::removePage(int index)
{
    if (index < 0 || index >= pages.size())
        return false;
    const Page old = pages.takeAt(index);
    // The list goes first: if it cannot be written, the page returns to its place with its picture
    // still on disk.
    if (!writeList()) {
        pages.insert(index, old);
        return false;
    }
    QFile::remove(old.file);
    emit pagesChanged();
    return true;
}

void ScanDocument::restore()
{
    if (restoring)
        return;
    QList<ScannedPage> listed;
    QStringList files;
    QJsonArray listedEntries;
    QFile list(folder + QLatin1Char('/') + QLatin1String(listName));
    if (list.open(QIODevice::ReadOnly)) {
        const QJsonArray entries = QJsonDocument::fromJson(list.readAll()).array();
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            const QString name = entry[QStringLiteral("file")].toString();
            // Only a page's own picture in the folder, whatever the list says.
            if (name.isEmpty() || name != QFileInfo(name).fileName())
                continue;
            ScannedPage page;
            page.paperSize = QSizeF(entry[QStringLiteral("width")].toDouble(),
                                    entry[QStringLiteral("height")].toDouble());
            page.paperName = entry[QStringLiteral("paper")].toString();
            page.sheetFound = entry[QStringLiteral("sheet")].toBool();
            listed << page;
            files << folder + QLatin1Char('/') + name;
            listedEntries.append(entry);
        }
    }
    restoring = true;
    // Until takeRestored() runs, writeList() puts these entries in front of the pages taken
    // meanwhile.
    restoringList = listedEntries;
    // Posted even when nothing was listed, so restored() comes later from the event loop, not from
    // within this call.
    QMetaObject::invokeMethod(
        reader,
        [this, listed, files] {
            QList<ScannedPage> found;
            QStringList foundFiles;
            PageReader::loadPages(listed, files, found, foundFiles);
            // Dropped when the document is gone by then.
            QMetaObject::invokeMethod(
                this, [this, found, foundFiles] { takeRestored(found, foundFiles); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void ScanDocument::takeRestored(const QList<ScannedPage> &found, const QStringList &files)
{
    restoring = false;
    restoringList = QJsonArray();
    if (found.isEmpty()) {
        emit restored(false, 0);
        return;
    }
    QList<Page> taken;
    for (int i = 0; i < found.size(); ++i) {
        Page page;
        page.page = found.at(i);
        page.file = files.at(i);
        // Fresh serials need not match the numbers in the file names; they only have to differ
        // from those of pages taken meanwhile.
        page.serial = nextSerial++;
        taken << page;
    }
    pages = taken + pages;
    // The list names the pages taken up and those taken meanwhile; their pictures are on disk
    // already.
    writeList();
    for (const Page &page : qAsConst(taken))
        read(page);
    emit pagesChanged();
    emit restored(true, taken.size());
}

void ScanDocument::clear()
{
    // Pictures go before the list. After a crash halfway the list names missing pictures, which
    // loadPages() skips.
    for (const Page &page : qAsConst(pages))
        QFile::remove(page.file);
    pages.clear();
    QFile::remove(folder + QLatin1Char('/') + QLatin1String(listName));
    emit pagesChanged();
}

void ScanDocument::savePdf(const QString &path)
{
    // The worker gets the pages as they are now, so later changes do not reach this PDF. The job
    // queues behind the readings already posted.
    QList<ScannedPage> scanned;
    for (const Page &page : qAsConst(pages))
        scanned << page.page;
    saving = true;
    auto *pageReader = static_cast<PageReader *>(reader);
    QMetaObject::invokeMethod(
        reader, [pageReader, path, scanned] { pageReader->writePdf(path, scanned); },
        Qt::QueuedConnection);
}

#include "scandocument.moc"
