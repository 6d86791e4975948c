#pragma once

#include "resources/skingen/skintable.h"

#include <QImage>

// The three looks of a button skin.
enum class SkinState
{
    Normal,
    Over,
    Click
};

// Draws one state of a button skin at the size of its table entry.
QImage drawButtonSkin(const Skins::ButtonSkin &skin, SkinState state);
