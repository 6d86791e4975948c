#pragma once

#include <QString>

#include <gst/gst.h>

// Small pieces of GStreamer use shared by the movie writer and its compactor. Any thread.
class GStreamerTools
{
public:
    // An element of factory, or null with a warning that names who (a class) wanted it.
    static GstElement *makeElement(const char *factory, const char *who);
    // An error message as "element: text".
    static QString errorText(GstMessage *message);
};
