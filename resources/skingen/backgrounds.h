#pragma once

#include "resources/skingen/skintable.h"

#include <QImage>

// Draws one of the fixed images (backgrounds, frame pieces, on-screen symbols, indicators and
// application icons) at the size of its table entry.
QImage drawFixedImage(const Skins::FixedImage &entry);
