#pragma once

#include "scan/pageflattener.h"
#include "scan/scanpdfwriter.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>

class QThread;

// The open scan: the pages taken so far, each kept on disk in folder as it is taken (a picture
// and a line in the folder's page list, both replaced whole), so that a scan cut short by a crash
// or a kill is found again by restore() at the next start. Each page is read by Tesseract on a
// worker thread as it comes; savePdf() writes all pages on the same worker. GUI thread.
class ScanDocument : public QObject
{
    Q_OBJECT

public:
    ScanDocument(const QString &folder, const QString &languages, QObject *parent = nullptr);
    ~ScanDocument() override;

    // Whether folder holds pages of a scan that was not finished.
    static bool hasPagesLeft(const QString &folder);

    int pageCount() const { return pages.size(); }
    const ScannedPage &page(int index) const { return pages.at(index).page; }
    // Whether recognition has read the page, and what it read (empty until then).
    bool isRead(int index) const { return pages.at(index).read; }
    QString text(int index) const { return pages.at(index).text; }
    // The file the page is kept in (a PNG picture), for its thumbnail.
    QString pageFile(int index) const { return pages.at(index).file; }

    // The page's picture as the document keeps it on disk. Any thread, and slow (the better part
    // of a second for a colour page): a caller on the GUI thread encodes on a worker and hands
    // the result to addPage() or replaceLastPage().
    static QByteArray encodePage(const QImage &image);

    // Adds page at the end, on disk first; false when it cannot be kept. encoded, when given, is
    // encodePage() of its picture.
    bool addPage(const ScannedPage &page, const QByteArray &encoded = QByteArray());
    // The last page taken again.
    bool replaceLastPage(const ScannedPage &page, const QByteArray &encoded = QByteArray());
    bool removePage(int index);
    // Takes up the pages left in the folder: their pictures are decoded on the worker, and
    // restored() tells how it went. Pages taken meanwhile follow the ones taken up.
    void restore();
    bool isRestoring() const { return restoring; }
    // Forgets every page and removes them from the folder (after a save, or when given up).
    void clear();

    // Writes every page into one PDF at path on the worker; saved() tells how it went.
    void savePdf(const QString &path);
    bool isSaving() const { return saving; }

signals:
    void pagesChanged();
    void pageRead(int index);
    void saved(bool ok, const QString &path, const QString &errorString);
    // restore() has ended: ok when pages were taken up (pagesTakenUp of them, before the ones
    // taken meanwhile), false when none were left or none of them could be read.
    void restored(bool ok, int pagesTakenUp);

private:
    struct Page
    {
        ScannedPage page;
        QString file;
        quint64 serial = 0;
        bool read = false;
        QString text;
    };

    bool writeList() const;
    bool keep(Page &page, const QByteArray &encoded);
    void read(const Page &page);
    void takeReading(quint64 serial, const QString &text);
    void takeRestored(const QList<ScannedPage> &found, const QStringList &files);

    QString folder;
    QString languages;
    QList<Page> pages;
    quint64 nextSerial = 1;
    bool saving = false;
    bool restoring = false;
    // The entries of the list that restore() takes up, while it does.
    QJsonArray restoringList;
    QThread *worker = nullptr;
    QObject *reader = nullptr;
};
