#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// One labelled picture of the contact sheet.
struct SheetItem
{
    QString label;
    QVector<QImage> images;
};

// Lays every item out on one sheet for review: its images side by side on the theme's panel
// colour, its label above them, and the items flowing in rows.
QImage drawContactSheet(const QVector<SheetItem> &items, int sheetWidth);
