#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One picture embedded in a PDF, as poppler's pdfimages lists it.
struct PdfImage
{
    QSize size;
};

// Whether poppler's pdfimages is installed.
bool havePdfImages();

// The pictures of every page of the PDF file at path, in order; empty when pdfimages fails.
QList<PdfImage> pdfImages(const QString &path);
