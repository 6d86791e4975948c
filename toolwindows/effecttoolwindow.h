#pragma once

#include "canvas/imagecanvas.h"

#include <QList>
#include <QStringList>

// The popup that chooses the colour effect of the current canvas. (The window itself is being
// built; its name tables are final and shared with the on-screen display.)
class EffectToolWindow
{
public:
    // Index-parallel: each effect, the key of its icons and its name. The names are shown as
    // they stand, untranslated.
    static const QList<ImageCanvas::EffectMode> effectModes;
    static const QStringList effectIconNames;
    static const QStringList effectNames;
};
