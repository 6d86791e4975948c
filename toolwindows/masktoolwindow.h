#pragma once

#include "canvas/imagecanvas.h"

#include <QList>
#include <QStringList>

// The popup that chooses the mask of the current canvas. (The window itself is being built; its
// name tables are final and shared with the on-screen display.)
class MaskToolWindow
{
public:
    // Index-parallel: each mask and the key of its icons ("" for no mask).
    static const QList<ImageCanvas::MaskMode> maskModes;
    static const QStringList maskIconNames;
};
