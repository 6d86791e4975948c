#pragma once

#include "scan/pageflattener.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

// What recognition read on one page: its text, and the number of words in it.
struct PageReading
{
    QString text;
    int words = 0;
};

// Writes scanned pages as one PDF: each page at its paper's size with its image at
// PageFlattener::dotsPerInch (JPEG for colour and greys; for a document the smaller of a 1-bit
// CCITT G4 picture and a JPEG), and the text Tesseract reads on it laid under the image as
// invisible text, so that a viewer finds and copies the words where they stand. Recognition is
// slow (seconds a page): call write() on a worker thread, never on the GUI thread. One writer
// per thread.
class ScanPdfWriter
{
    Q_DECLARE_TR_FUNCTIONS(ScanPdfWriter)

public:
    // Tesseract's languages for the interface's locale ("de_DE" reads German, then English);
    // English alone for a locale of another language or one whose pack is not installed.
    static QString recognitionLanguages(const QString &localeName);

    // Writes pages into the file at path, replacing it only when everything worked; false with
    // errorString set when the languages, a page or the file fail.
    bool write(const QString &path, const QList<ScannedPage> &pages, const QString &languages);
    // The same with pages made one at a time as they are written, so that only one is held:
    // pageAt fills in page number index (from 0) and says whether it could.
    using PageSource = std::function<bool(int index, ScannedPage &page)>;
    bool write(const QString &path, int pageCount, const PageSource &pageAt,
               const QString &languages);

    // One reading per page of the last write(), in order.
    QList<PageReading> readings;
    QString errorString;
    // The index of the page that failed, or -1 when the failure was not a page's.
    int failedPage = -1;
};
