/*
 * Arranges labelled groups of images as cells in rows on a single image. A first pass measures the
 * cells and records where each one goes, which also yields the sheet's height; a second pass
 * paints them at those places. Both passes take their sizes from the same helper and font metrics,
 * so the painted cells match the planned ones.
 */
#include "resources/skingen/contactsheet.h"

#include "resources/skingen/theme.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

const int margin = 12;
const int labelHeight = 16;
const int gap = 6;

QSize itemSize(const SheetItem &item, const QFontMetrics &metrics)
{
    int width = 0;
    int height = 0;
    for (const QImage &image : item.images) {
        width += image.width() + gap;
        height = std::max(height, image.height());
    }
    // The loop adds a gap after each image, so the last one is taken off: widths 40 and 50 give
    // 102, then 96, and 108 with the padding. Without images the label alone sets the width.
    width = std::max(width - gap, metrics.horizontalAdvance(item.label));
    return QSize(width + 2 * gap, height + labelHeight + 2 * gap);
}

} // namespace

QImage drawContactSheet(const QVector<SheetItem> &items, int sheetWidth)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    const QFontMetrics metrics(font);

    // First pass: where each item goes.
    QVector<QPoint> places;
    int x = margin;
    int y = margin;
    int rowHeight = 0;
    for (const SheetItem &item : items) {
        const QSize size = itemSize(item, metrics);
        // The test on x keeps an item wider than the sheet at the start of its row instead of
        // leaving an empty row above it.
        if (x + size.width() > sheetWidth - margin && x > margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        places.append(QPoint(x, y));
        x += size.width() + margin;
        rowHeight = std::max(rowHeight, size.height());
    }

    // With no items the height is still 24, the two margins.
    QImage sheet(sheetWidth, y + rowHeight + margin, QImage::Format_RGB32);
    sheet.fill(Theme::window());
    QPainter p(&sheet);
    p.setFont(font);
    for (int i = 0; i < items.size(); ++i) {
        const SheetItem &item = items.at(i);
        const QSize size = itemSize(item, metrics);
        const QRect cell(places.at(i), size);
        p.fillRect(cell, Theme::panel());
        p.setPen(Theme::inkMuted());
        p.drawText(cell.left() + gap, cell.top() + gap + metrics.ascent(), item.label);
        int ix = cell.left() + gap;
        for (const QImage &image : item.images) {
            p.drawImage(ix, cell.top() + gap + labelHeight, image);
            ix += image.width() + gap;
        }
    }
    return sheet;
}
