/*
 * Maps camera commands onto the virtual primitives of the concrete source. Zoom goes through
 * setParam() and getParam(), which pair an identifier transfer with a value transfer, while focus
 * and brightness call their own primitives. Commands ask running() first, because those primitives
 * need an open camera. The only state kept is the three brightness levels.
 */
#include "sources/livesourcebase.h"

namespace {

// Both transfers of a parameter exchange carry 8 bytes.
const unsigned long paramLength = 8;

} // namespace

LiveSourceBase::LiveSourceBase(QObject *parent) : QObject(parent) {}

void LiveSourceBase::setParam(unsigned long id, unsigned long value)
{
    // unsigned long is 64-bit here, so the 8 bytes are the value least significant byte first.
    static_assert(sizeof(unsigned long) == paramLength, "parameters are 64-bit");
    // The identifier must go first: it selects the parameter that the value transfer then writes.
    ksPropSet(XU_CONTROL_PARAM_ID, &id, paramLength);
    ksPropSet(XU_CONTROL_PARAM_VALUE, &value, paramLength);
}

unsigned long LiveSourceBase::getParam(unsigned long id)
{
    // The transfer's result is not checked, so this 0 is the answer if nothing is written into it.
    unsigned long value = 0;
    ksPropSet(XU_CONTROL_PARAM_ID, &id, paramLength);
    ksPropGet(XU_CONTROL_PARAM_VALUE, &value, paramLength);
    return value;
}

void LiveSourceBase::autoFocus()
{
    if (!running())
        return;
    uvcAutoFocus();
}

void LiveSourceBase::brightnessUp()
{
    if (!running())
        return;
    const short start = uvcGetBrightness();
    // Targets count from the one value read at the start: from 100 the requests are 101, 102 and
    // so on to 120, one whole level.
    for (int step = 1; step <= BRIGHTNESS_STEP; ++step)
        uvcSetBrightness(static_cast<short>(start + step));
}

void LiveSourceBase::brightnessDown()
{
    if (!running())
        return;
    const short start = uvcGetBrightness();
    for (int step = 1; step <= BRIGHTNESS_STEP; ++step)
        uvcSetBrightness(static_cast<short>(start - step));
}

int LiveSourceBase::brightness()
{
    if (!running())
        return 0;
    // A raw 50 gives level 2, and so does 59.
    return uvcGetBrightness() / BRIGHTNESS_STEP;
}

int LiveSourceBase::brightnessMax()
{
    if (!running())
        return 0;
    return uvcBrightnessMax() / BRIGHTNESS_STEP;
}

void LiveSourceBase::readBrightnessLevels()
{
    levelCurrent = brightness();
    levelMin = brightnessMin();
    levelMax = brightnessMax();
}

int LiveSourceBase::brightnessMin()
{
    if (!running())
        return 0;
    return uvcBrightnessMin() / BRIGHTNESS_STEP;
}

void LiveSourceBase::setMacroMode(bool on)
{
    Q_UNUSED(on);
    (void)running();
}

void LiveSourceBase::zoomInStart()
{
    // Nothing here ends the drive by itself; zoomInStop() has to write the 0.
    if (running())
        setParam(PARAM_ZOOM_IN_DRIVE, 1);
}

void LiveSourceBase::zoomInStop()
{
    if (running())
        setParam(PARAM_ZOOM_IN_DRIVE, 0);
}

void LiveSourceBase::zoomOutStart()
{
    if (running())
        setParam(PARAM_ZOOM_OUT_DRIVE, 1);
}

void LiveSourceBase::zoomOutStop()
{
    if (running())
        setParam(PARAM_ZOOM_OUT_DRIVE, 0);
}

void LiveSourceBase::zoomReset()
{
    if (!running())
        return;
    setParam(PARAM_OPTICAL_ZOOM, 0);
    // The value is in thousandths, so 1000 is a factor of 1.0.
    setParam(PARAM_DIGITAL_ZOOM, 1000);
}

double LiveSourceBase::opticalZoomPercent()
{
    if (!running())
        return 0.0;
    return getParam(PARAM_OPTICAL_ZOOM_PERCENT) / 100.0;
}

double LiveSourceBase::digitalZoomPercent()
{
    if (!running())
        return 0.0;
    // Both factors are in thousandths: 1500 and 2000 give 1.5 * 2.0 = 3.0.
    const double digital = getParam(PARAM_DIGITAL_ZOOM) / 1000.0;
    const double extra = getParam(PARAM_DIGITAL_ZOOM_EXTRA) / 1000.0;
    return digital * extra;
}
