#include "toolwindows/effecttoolwindow.h"

const QList<ImageCanvas::EffectMode> EffectToolWindow::effectModes = {
    ImageCanvas::EffectColor, ImageCanvas::EffectBlackWhite, ImageCanvas::EffectNegative,
    ImageCanvas::EffectMosaic};

const QStringList EffectToolWindow::effectIconNames = {
    QStringLiteral("COLOR"), QStringLiteral("BW"), QStringLiteral("NEGATIVE"),
    QStringLiteral("MOSAIC")};

const QStringList EffectToolWindow::effectNames = {
    QStringLiteral("Color"), QStringLiteral("B & W"), QStringLiteral("Negative"),
    QStringLiteral("Mosaic")};
