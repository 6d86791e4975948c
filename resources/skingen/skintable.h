#pragma once

// Every image the program loads from its compiled-in resources, with its size in pixels. The
// skin generator draws exactly these and the resource test checks the compiled-in images
// against them, so this is the one place where a path or a size is written down.

namespace Skins {

// A button skin: ":/icons/Normal/NAME.png", and, when withStates is set, ":/icons/Over/NAME.png"
// and ":/icons/Click/NAME.png" of the same size.
struct ButtonSkin
{
    const char *name;
    int width;
    int height;
    bool withStates;
};

inline constexpr ButtonSkin buttonSkins[] = {
    // Tool panel and popups, 60 x 44.
    {"ICON_ARROW", 60, 44, true},
    {"ICON_AUTOFOCUS", 60, 44, true},
    {"ICON_BRIGHTNESS_INCREASE", 60, 44, true},
    {"ICON_BRIGHTNESS_REDUCE", 60, 44, true},
    {"ICON_BROADCAST", 60, 44, true},
    {"ICON_CAPTURE", 60, 44, true},
    {"ICON_CIRCLE", 60, 44, true},
    {"ICON_COMPARE", 60, 44, true},
    {"ICON_COPY", 60, 44, true},
    {"ICON_EFFECT_BW", 60, 44, true},
    {"ICON_EFFECT_COLOR", 60, 44, true},
    {"ICON_EFFECT_MOSAIC", 60, 44, true},
    {"ICON_EFFECT_NEGATIVE", 60, 44, true},
    {"ICON_EFFECT_SUB_BW", 60, 44, true},
    {"ICON_EFFECT_SUB_COLOR", 60, 44, true},
    {"ICON_EFFECT_SUB_MOSAIC", 60, 44, true},
    {"ICON_EFFECT_SUB_NEGATIVE", 60, 44, true},
    {"ICON_ERASE", 60, 44, true},
    {"ICON_ERASE_ALL", 60, 44, true},
    {"ICON_FILL", 60, 44, true},
    {"ICON_FREEHAND", 60, 44, true},
    {"ICON_FREEZE", 60, 44, true},
    {"ICON_HAND", 60, 44, true},
    {"ICON_HIGHLIGHTER", 60, 44, true},
    {"ICON_LINE", 60, 44, true},
    {"ICON_MACRO", 60, 44, true},
    {"ICON_MASK_CIRCLE", 60, 44, true},
    {"ICON_MASK_LEFT", 60, 44, true},
    {"ICON_MASK_RECTANGLE", 60, 44, true},
    {"ICON_MASK_SUB_CIRCLE", 60, 44, true},
    {"ICON_MASK_SUB_LEFT", 60, 44, true},
    {"ICON_MASK_SUB_RECTANGLE", 60, 44, true},
    {"ICON_MASK_SUB_TOP", 60, 44, true},
    {"ICON_MASK_TOP", 60, 44, true},
    {"ICON_PRINT", 60, 44, true},
    {"ICON_RECORDING", 60, 44, true},
    {"ICON_REDO", 60, 44, true},
    {"ICON_RETANGLE", 60, 44, true},
    {"ICON_ROTATE", 60, 44, true},
    {"ICON_ROTATE_REV", 60, 44, true},
    {"ICON_SCAN", 60, 44, true},
    {"ICON_SETTING", 60, 44, true},
    {"ICON_SHARE", 60, 44, true},
    {"ICON_VIRTUAL_CAMERA", 60, 44, true},
    {"ICON_TEXT", 60, 44, true},
    {"ICON_TRIANGLE", 60, 44, true},
    {"ICON_UNDO", 60, 44, true},
    {"ICON_ZOOM_IN", 60, 44, true},
    {"ICON_ZOOM_OUT", 60, 44, true},
    {"ICON_ZOOM_RESET", 60, 44, true},
    // Colour and line-width choices of the colour windows.
    {"ICON_FILL_COLOR_BLACK", 34, 20, true},
    {"ICON_FILL_COLOR_NONE", 34, 20, true},
    {"ICON_FILL_COLOR_RED", 34, 20, true},
    {"ICON_FILL_COLOR_SKY", 34, 20, true},
    {"ICON_FILL_COLOR_WHITE", 34, 20, true},
    {"ICON_FILL_COLOR_YELLOW", 34, 20, true},
    {"ICON_LINE_COLOR_RED", 34, 20, true},
    {"ICON_LINE_COLOR_SKY", 34, 20, true},
    {"ICON_LINE_COLOR_YELLOW", 34, 20, true},
    {"ICON_LINE_WIDTH_1", 34, 20, true},
    {"ICON_LINE_WIDTH_2", 34, 20, true},
    {"ICON_LINE_WIDTH_3", 34, 20, true},
    {"ICON_LINE_WIDTH_4", 34, 20, true},
    {"ICON_LINE_COLOR_BLACK", 34, 21, true},
    // Film bar.
    {"ICON_FILM_BACKWARD", 30, 26, true},
    {"ICON_FILM_FORWARD", 30, 26, true},
    {"ICON_FILM_OPEN", 30, 26, true},
    {"ICON_FILM_PAUSE", 30, 26, true},
    {"ICON_FILM_PLAY", 30, 26, true},
    {"ICON_FILM_STOP", 30, 26, true},
    {"ICON_FILM_VOLUME", 30, 26, true},
    // Photograph bar.
    {"ICON_PHOTO_BACKWARD", 32, 26, true},
    {"ICON_PHOTO_FORWARD", 32, 26, true},
    {"ICON_PHOTO_OPEN", 32, 26, true},
    {"ICON_PHOTO_SLIDE", 32, 26, true},
    {"ICON_PHOTO_THUMBNIL", 32, 26, true},
    {"ICON_PHOTO_TIME", 32, 26, true},
    // Live bar.
    {"ICON_LIVE_PAUSE", 31, 26, true},
    {"ICON_LIVE_HOLD", 31, 26, true},
    {"ICON_LIVE_RECORDING", 31, 26, true},
    {"ICON_LIVE_STOP", 31, 26, true},
    // Window buttons, titles, mode buttons and the rest.
    {"WINDOWS_CLOSE", 17, 18, true},
    {"WINDOWS_MAX", 17, 18, true},
    {"WINDOWS_MIN", 17, 18, true},
    {"TOOL_TITLE_OPEN", 120, 20, true},
    {"TOOL_TITLE_CLOSE", 120, 20, true},
    {"LogoButton", 175, 32, true},
    {"TIME_SLIDE_INTERVAL", 186, 32, false},
    {"MAIN_BUTTON", 105, 18, true},
    {"MAIN_BUTTON_LONG", 118, 18, true},
    {"POPUP_BUTTON", 78, 20, true},
    {"POPUP_BUTTON_WIDE", 160, 20, true},
    {"POPUP_CLOSE", 12, 12, true},
    {"THUMBNIL", 68, 52, true},
    {"AboutButton", 34, 34, true},
    {"BUTTON_SIDE_CLOSE", 32, 124, true},
    {"BUTTON_SIDE_OPEN", 33, 124, true},
};

// Every other image, by its path under ":/".
struct FixedImage
{
    const char *path;
    int width;
    int height;
};

inline constexpr FixedImage fixedImages[] = {
    // Start picture, window and bar backgrounds, slider pieces.
    {"icons/Background/MAIN_WINDOWS.png", 800, 600},
    {"icons/Background/POP_BK_COLOR_1LINE.png", 290, 45},
    {"icons/Background/POP_BK_COLOR_2LINE.png", 290, 69},
    {"icons/Background/POP_BK_COLOR_3LINE.png", 290, 93},
    {"icons/Background/POP_BK_TOOL.png", 248, 67},
    {"icons/Background/POP_BK_SETTING.png", 268, 484},
    {"icons/Background/POP_BK_SHARE.png", 440, 276},
    {"icons/Background/POP_BK_SCAN.png", 508, 226},
    {"icons/Background/POP_BK_ABOUT_small.png", 248, 100},
    {"icons/Background/POP_VOL_BK.png", 33, 93},
    {"icons/Background/FILM_CONTROL_BK.png", 313, 37},
    {"icons/Background/PHOTO_CONTROL_BK.png", 271, 37},
    {"icons/Background/FILM_SCROLL_BACKGROUND.png", 822, 12},
    // The two slider handles are stretched to the handle width and the slider height less 4;
    // they are drawn at the size they are shown at: 22 wide on the film's 10 px slider, 96 wide
    // on the photograph strip's.
    {"icons/Background/FILM_SCROLL_BAR.png", 22, 6},
    {"icons/Background/PHOTO_SCROLL_BAR.png", 96, 6},
    {"icons/Background/THUMBNIL_BAR.png", 800, 60},
    {"icons/Background/TIME_SLIDE_BK_1.png", 150, 37},
    {"icons/Background/TIME_SLIDE_ADJUSTMENT.png", 12, 12},
    // The video frame and the tool panel.
    {"icons/Background_Sub/VIDEO_FRAME_TOP_LEFT.png", 322, 53},
    {"icons/Background_Sub/VIDEO_FRAME_TOP_LEFT_EXPANDED.png", 460, 53},
    {"icons/Background_Sub/VIDEO_FRAME_TOP_MID.png", 3, 52},
    {"icons/Background_Sub/VIDEO_FRAME_TOP_RIGHT_MAC.png", 82, 52},
    {"icons/Background_Sub/VIDEO_FRAME_MID_LEFT.png", 3, 1},
    {"icons/Background_Sub/VIDEO_FRAME_MID_MID.png", 1, 1},
    {"icons/Background_Sub/VIDEO_FRAME_MID_RIGHT.png", 3, 1},
    {"icons/Background_Sub/VIDEO_FRAME_BOT_LEFT.png", 10, 81},
    {"icons/Background_Sub/VIDEO_FRAME_BOT_MID.png", 2, 81},
    {"icons/Quillon/VIDEO_FRAME_BOT_RIGHT.png", 204, 81},
    {"icons/Background_Sub/ICON_BK_TOP.png", 135, 10},
    {"icons/Background_Sub/ICON_BK_MID.png", 135, 1},
    {"icons/Background_Sub/ICON_BK_BOT.png", 135, 10},
    // On-screen display symbols.
    {"icons/OSD/OSD_MASK_CIRCLE.png", 34, 34},
    {"icons/OSD/OSD_MASK_RECTANGLE.png", 34, 34},
    {"icons/OSD/OSD_MASK_LEFT.png", 34, 34},
    {"icons/OSD/OSD_MASK_TOP.png", 34, 34},
    {"icons/OSD/OSD_COLOR_BW.png", 109, 34},
    {"icons/OSD/OSD_COLOR_NEGATIVE.png", 109, 34},
    {"icons/OSD/OSD_COLOR_MOSAIC.png", 109, 34},
    {"icons/OSD/OSD_BRIGHTNESS_BK_MIN.png", 43, 34},
    {"icons/OSD/OSD_BRIGHTNESS_BK_MAX.png", 43, 34},
    {"icons/OSD/OSD_BRIGHTNESS_BK_SHORT.png", 13, 34},
    {"icons/OSD/OSD_BRIGHTNESS_BK_LONG.png", 12, 34},
    {"icons/OSD/OSD_BRIGHTNESS_BAR.png", 3, 9},
    {"icons/OSD/OSD_BRIGHTNESS_BAR_CENTER.png", 4, 14},
    {"icons/OSD/OSD_ZOOM_IN.png", 68, 34},
    {"icons/OSD/OSD_ZOOM_OUT.png", 68, 34},
    {"icons/OSD/OSD_ROTATE.png", 68, 34},
    {"icons/OSD/OSD_AUTOFOCUS.png", 34, 34},
    {"icons/OSD/OSD_FREEZE.png", 34, 34},
    {"icons/OSD/OSD_MACRO.png", 34, 34},
    {"icons/OSD/OSD_SNAPSHOT.png", 34, 34},
    {"icons/OSD/OSD_TIME.png", 109, 34},
    // In the bundle though nothing loads them.
    {"icons/OSD/OSD_BRIGHTNESS_BK.png", 43, 34},
    {"icons/OSD/OSD_COLOR_NORMAL.png", 109, 34},
    {"icons/OSD/OSD_ZOOM.png", 68, 34},
    // Indicators of the radio buttons' style sheet.
    {"icons/settings_select_gray.png", 16, 16},
    {"icons/settings_selected.png", 16, 16},
    // Application icons for the desktop.
    {"icons/app/tavolux-48.png", 48, 48},
    {"icons/app/tavolux-128.png", 128, 128},
    {"icons/app/tavolux-256.png", 256, 256},
};

} // namespace Skins
