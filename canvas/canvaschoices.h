#pragma once

#include "canvas/imagecanvas.h"

#include <QList>
#include <QStringList>

// The masks and colour effects a canvas offers, one row each with the key of its pictures
// (ICON_MASK_<key>, ICON_MASK_SUB_<key> and OSD_MASK_<key>.png; ICON_EFFECT_…, OSD_COLOR_… for
// the effects) and, for an effect, the name the overlay shows as it stands, untranslated. The
// choosers, the main window's buttons and the overlay painter all read this one table.
class CanvasChoices
{
public:
    struct Mask
    {
        ImageCanvas::MaskMode mode;
        const char *key;
    };
    struct Effect
    {
        ImageCanvas::EffectMode mode;
        const char *key;
        const char *name;
    };

    // Row 0 is "no mask", which has no pictures of its own (key "").
    static const Mask masks[5];
    static const Effect effects[4];

    // The row of a mode, -1 for one the table lacks.
    static int maskRow(ImageCanvas::MaskMode mode);
    static int effectRow(ImageCanvas::EffectMode mode);

    // The tables' columns as lists, in row order.
    static QList<ImageCanvas::MaskMode> maskModes();
    static QStringList maskKeys();
    static QList<ImageCanvas::EffectMode> effectModes();
    static QStringList effectKeys();
    static QStringList effectNames();
};
