/*
 * Holds the mask and effect tables and derives every lookup and list from them. The lists follow
 * row order, so the row from maskRow() or effectRow() is also the index into the lists of the same
 * table.
 */
#include "canvas/canvaschoices.h"

#include <iterator>

namespace {

// N is deduced from the array, so tables of different lengths share this; field picks the member
// copied from each row.
template <typename Row, std::size_t N, typename Value>
QList<Value> column(const Row (&rows)[N], Value Row::*field)
{
    QList<Value> values;
    for (const Row &row : rows)
        values.append(row.*field);
    return values;
}

QStringList texts(const QList<const char *> &column)
{
    QStringList values;
    for (const char *text : column)
        values.append(QLatin1String(text));
    return values;
}

} // namespace

// The header fixes the length too: raising it without adding a row would leave a zeroed last row
// with a null key.
const CanvasChoices::Mask CanvasChoices::masks[5] = {
    {ImageCanvas::MaskNone, ""},
    {ImageCanvas::MaskCircle, "CIRCLE"},
    {ImageCanvas::MaskRectangle, "RECTANGLE"},
    {ImageCanvas::MaskLeft, "LEFT"},
    {ImageCanvas::MaskTop, "TOP"},
};

const CanvasChoices::Effect CanvasChoices::effects[4] = {
    {ImageCanvas::EffectColor, "COLOR", "Color"},
    {ImageCanvas::EffectBlackWhite, "BW", "B & W"},
    {ImageCanvas::EffectNegative, "NEGATIVE", "Negative"},
    {ImageCanvas::EffectMosaic, "MOSAIC", "Mosaic"},
};

int CanvasChoices::maskRow(ImageCanvas::MaskMode mode)
{
    for (int row = 0; row < int(std::size(masks)); ++row) {
        if (masks[row].mode == mode)
            return row;
    }
    return -1;
}

int CanvasChoices::effectRow(ImageCanvas::EffectMode mode)
{
    for (int row = 0; row < int(std::size(effects)); ++row) {
        if (effects[row].mode == mode)
            return row;
    }
    return -1;
}

QList<ImageCanvas::MaskMode> CanvasChoices::maskModes()
{
    return column(masks, &Mask::mode);
}

// The empty key of row 0 stays in the list, which keeps "CIRCLE" at index 1, the row of
// MaskCircle.
QStringList CanvasChoices::maskKeys()
{
    return texts(column(masks, &Mask::key));
}

QList<ImageCanvas::EffectMode> CanvasChoices::effectModes()
{
    return column(effects, &Effect::mode);
}

QStringList CanvasChoices::effectKeys()
{
    return texts(column(effects, &Effect::key));
}

QStringList CanvasChoices::effectNames()
{
    return texts(column(effects, &Effect::name));
}
