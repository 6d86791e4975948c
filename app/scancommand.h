#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// tavolux --scan: photographs into one searchable PDF without a window. Each image gives a page
// (its sheet, or the whole picture where none is found) in the look named, read by Tesseract on
// a worker thread; one line a page on standard output when the PDF is written. Main thread, with
// a QCoreApplication.
class ScanCommand
{
    Q_DECLARE_TR_FUNCTIONS(ScanCommand)

public:
    // Writes output from images in look ("colour", "grey" or "document") with the recognition
    // languages of localeName. Returns the process's exit status: 0 when the PDF is written, 1
    // when an image or the PDF fails (named on standard error), 2 for an unknown look.
    static int run(const QString &output, const QStringList &images, const QString &look,
                   const QString &localeName);
};
