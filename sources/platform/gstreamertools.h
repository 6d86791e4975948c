#pragma once

#include "sources/platform/gowned.h"

#include <QString>

#include <gst/gst.h>

#include <initializer_list>

// Owners of GStreamer references (see GOwned): an object (element, pad, bus, clock, factory) and
// the mini objects that the movie writer and its compactor hold.
template <typename T> using GstOwned = GOwned<T, gst_object_unref>;
using GstBufferOwned = GOwned<GstBuffer, gst_buffer_unref>;
using GstCapsOwned = GOwned<GstCaps, gst_caps_unref>;
using GstMessageOwned = GOwned<GstMessage, gst_message_unref>;

// Small pieces of GStreamer use shared by the movie writer and its compactor. Any thread.
class GStreamerTools
{
public:
    // An element of factory, or null with a warning that names who (a class) wanted it.
    static GstElement *makeElement(const char *factory, const char *who);
    // Adds every element that was made to bin, which owns them from then on; false when one of
    // them is null (its factory is missing).
    static bool addAll(GstElement *bin, std::initializer_list<GstElement *> elements);
    // An error message as "element: text".
    static QString errorText(GstMessage *message);
};
