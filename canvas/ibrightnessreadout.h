#pragma once

// The camera brightness that the on-screen scale shows, in user-visible levels. The overlay
// paints whatever this answers, inside the canvas's paint with the canvas lock held, so an
// implementation answers from what it last read and never asks the camera here. GUI thread.
class IBrightnessReadout
{
public:
    virtual int brightnessLevel() const = 0;
    virtual int brightnessLevelMin() const = 0;
    virtual int brightnessLevelMax() const = 0;

protected:
    ~IBrightnessReadout() = default;
};
