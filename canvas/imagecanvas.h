#pragma once

#include "canvas/icapturecb.h"

#include <QWidget>

// The widget that receives every picture of one mode, runs it through the fixed pipeline and
// paints it. (Being built up; the enumerations are final.)
class ImageCanvas : public QWidget, public ICaptureCB
{
    Q_OBJECT

public:
    enum MouseMode {
        MouseHand = 0,
        MouseFreehand,
        MouseLine,
        MouseArrow,
        MouseRectangle,
        MouseCircle,
        MouseTriangle,
        MouseEraser,
        MouseClip,
        MouseText
    };
    enum MaskMode { MaskNone = 0, MaskCircle, MaskRectangle, MaskLeft, MaskTop };
    enum EffectMode { EffectColor = 0, EffectBlackWhite, EffectNegative, EffectMosaic };
    enum SnapshotMode { SnapshotSingle = 0, SnapshotContinuous };
};
