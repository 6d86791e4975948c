#pragma once

#include <QColor>

// The colours of the skin: a dark slate theme with one azure accent. Red, yellow and sky are
// only used where they mean a colour (record, the colour choices, the colour effect).
namespace Theme {

inline QColor window()
{
    return QColor(0x15, 0x18, 0x1c);
}
inline QColor frameTop()
{
    return QColor(0x30, 0x35, 0x3d);
}
inline QColor frameBottom()
{
    return QColor(0x1d, 0x21, 0x27);
}
inline QColor frameLine()
{
    return QColor(0x3f, 0x46, 0x50);
}
inline QColor panel()
{
    return QColor(0x22, 0x26, 0x2d);
}
inline QColor panelLine()
{
    return QColor(0x34, 0x3a, 0x43);
}
inline QColor plate()
{
    return QColor(0x2c, 0x31, 0x39);
}
inline QColor plateLine()
{
    return QColor(0x3d, 0x44, 0x4e);
}
inline QColor plateOver()
{
    return QColor(0x3a, 0x42, 0x4e);
}
inline QColor ink()
{
    return QColor(0xdc, 0xe1, 0xe7);
}
inline QColor inkMuted()
{
    return QColor(0x8d, 0x96, 0xa2);
}
inline QColor inkBright()
{
    return QColor(0xff, 0xff, 0xff);
}
inline QColor accent()
{
    return QColor(0x3d, 0x9b, 0xe9);
}
inline QColor accentDark()
{
    return QColor(0x1d, 0x64, 0xa8);
}
inline QColor accentLight()
{
    return QColor(0x8c, 0xc8, 0xff);
}
inline QColor record()
{
    return QColor(0xe5, 0x3e, 0x35);
}
inline QColor swatchRed()
{
    return QColor(0xe8, 0x2a, 0x2a);
}
inline QColor swatchYellow()
{
    return QColor(0xff, 0xe0, 0x2a);
}
inline QColor swatchSky()
{
    return QColor(0x3c, 0xc8, 0xf0);
}

} // namespace Theme
