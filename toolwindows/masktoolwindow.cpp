#include "toolwindows/masktoolwindow.h"

const QList<ImageCanvas::MaskMode> MaskToolWindow::maskModes = {
    ImageCanvas::MaskNone, ImageCanvas::MaskCircle, ImageCanvas::MaskRectangle,
    ImageCanvas::MaskLeft, ImageCanvas::MaskTop};

const QStringList MaskToolWindow::maskIconNames = {
    QString(), QStringLiteral("CIRCLE"), QStringLiteral("RECTANGLE"), QStringLiteral("LEFT"),
    QStringLiteral("TOP")};
