#pragma once

#include "canvas/ibrightnessreadout.h"

#include <QObject>

// The camera-control base of the live source: the camera's control vocabulary and every
// user-level camera operation, built from ten primitives that the concrete source implements
// over USB. Used from the GUI thread only; it takes no lock, and each parameter exchange (an
// identifier transfer, then a value transfer) relies on its callers not interleaving them.
//
// As the brightness read-out of the on-screen display it answers the levels it read last
// (readBrightnessLevels()), so painting the scale sends nothing to the camera.
class LiveSourceBase : public QObject, public IBrightnessReadout
{
    Q_OBJECT

public:
    // Vendor parameters exchanged over the extension unit; every value is unsigned 64-bit.
    static constexpr unsigned long PARAM_ZOOM_IN_DRIVE = 0x010000A1;
    static constexpr unsigned long PARAM_ZOOM_OUT_DRIVE = 0x010000A2;
    static constexpr unsigned long PARAM_OPTICAL_ZOOM = 0x7000001A;
    static constexpr unsigned long PARAM_DIGITAL_ZOOM = 0x7000001C;
    static constexpr unsigned long PARAM_DIGITAL_ZOOM_EXTRA = 0x7000001E;
    static constexpr unsigned long PARAM_OPTICAL_ZOOM_PERCENT = 0x70000024;

    // Extension-unit selectors: the parameter the next value transfer addresses, and its value.
    static constexpr unsigned long XU_CONTROL_PARAM_ID = 19;
    static constexpr unsigned long XU_CONTROL_PARAM_VALUE = 20;

    // Raw brightness units in one user-visible brightness level.
    static constexpr int BRIGHTNESS_STEP = 20;

    explicit LiveSourceBase(QObject *parent);

    // The primitives. Every one but running() assumes a connected camera; the operations below
    // ask running() first.
    virtual bool running() const = 0;
    virtual int ksPropSet(unsigned long selector, void *data, unsigned long length) = 0;
    virtual int ksPropGet(unsigned long selector, void *data, unsigned long length) = 0;
    virtual void uvcAutoFocus() = 0;
    virtual short uvcGetBrightness() = 0;
    virtual void uvcSetBrightness(short value) = 0;
    virtual short uvcBrightnessMax() = 0;
    virtual short uvcBrightnessMin() = 0;
    // Power-line frequency code: 0 off, 1 50 Hz, 2 60 Hz.
    virtual int flicker() = 0;
    virtual void setFlicker(int code) = 0;

    // These two do not ask running(): they assume a camera.
    void setParam(unsigned long id, unsigned long value);
    unsigned long getParam(unsigned long id);

    // Each of these sends nothing and returns 0 while no camera is running.
    void autoFocus();
    // Twenty requests, one raw unit each, from the current raw brightness; no clamping.
    void brightnessUp();
    void brightnessDown();
    // Raw values divided by BRIGHTNESS_STEP, truncated toward zero.
    int brightness();
    int brightnessMax();
    int brightnessMin();
    // Reads the current, lowest and highest level (three transfers; all 0 while no camera runs)
    // for the read-out. Called once per brightness command.
    void readBrightnessLevels();
    int brightnessLevel() const override { return levelCurrent; }
    int brightnessLevelMin() const override { return levelMin; }
    int brightnessLevelMax() const override { return levelMax; }
    // Macro mode lives only in the on-screen display; nothing is sent.
    void setMacroMode(bool on);
    void zoomInStart();
    void zoomInStop();
    void zoomOutStart();
    void zoomOutStop();
    void zoomReset();
    // 0.0 to 1.0 of the optical range.
    double opticalZoomPercent();
    // The total digital magnification, 1.0 meaning none.
    double digitalZoomPercent();

private:
    // The levels that readBrightnessLevels() read last.
    int levelCurrent = 0;
    int levelMin = 0;
    int levelMax = 0;
};
