#include "toolwindows/masktoolwindow.h"

// The name tables live apart from the window: the overlay painter reads them, and a program that
// links the painter need not bring in the window and the main window behind it.

const QList<ImageCanvas::MaskMode> MaskToolWindow::maskModes = {
    ImageCanvas::MaskNone, ImageCanvas::MaskCircle, ImageCanvas::MaskRectangle,
    ImageCanvas::MaskLeft, ImageCanvas::MaskTop};

const QStringList MaskToolWindow::maskIconNames = {QString(), QStringLiteral("CIRCLE"),
                                                   QStringLiteral("RECTANGLE"),
                                                   QStringLiteral("LEFT"), QStringLiteral("TOP")};
