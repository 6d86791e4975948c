#include "toolwindows/effecttoolwindow.h"

// The name tables live apart from the window: the overlay painter reads them, and a program that
// links the painter need not bring in the window and the main window behind it.

const QList<ImageCanvas::EffectMode> EffectToolWindow::effectModes = {
    ImageCanvas::EffectColor, ImageCanvas::EffectBlackWhite, ImageCanvas::EffectNegative,
    ImageCanvas::EffectMosaic};

const QStringList EffectToolWindow::effectIconNames = {
    QStringLiteral("COLOR"), QStringLiteral("BW"), QStringLiteral("NEGATIVE"),
    QStringLiteral("MOSAIC")};

const QStringList EffectToolWindow::effectNames = {QStringLiteral("Color"), QStringLiteral("B & W"),
                                                   QStringLiteral("Negative"),
                                                   QStringLiteral("Mosaic")};
