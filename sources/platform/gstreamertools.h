#pragma once

#include "sources/platform/gowned.h"

#include <QString>

#include <gst/gst.h>

#include <initializer_list>
#include <vector>

// Owners of GStreamer references (see GOwned): an object (element, pad, bus, clock, factory) and
// the mini objects that the movie writer and its compactor hold.
template <typename T> using GstOwned = GOwned<T, gst_object_unref>;
using GstBufferOwned = GOwned<GstBuffer, gst_buffer_unref>;
using GstCapsOwned = GOwned<GstCaps, gst_caps_unref>;
using GstMessageOwned = GOwned<GstMessage, gst_message_unref>;

// Small pieces of GStreamer use shared by the movie writer, its compactor and the broadcast
// writer. Any thread.
class GStreamerTools
{
public:
    // The sound's way from a source into AAC, as the movie and the broadcast encode it.
    struct AacChain
    {
        // The raw sound the encoder takes ("audio/x-raw,rate=…,channels=…").
        const char *rawCaps = nullptr;
        // 0: the encoder's own rate.
        int bitsPerSecond = 0;
        // Placed between the source and the conversion (a queue) and between the raw caps
        // and the encoder (a level); null entries are missing elements.
        std::vector<GstElement *> beforeConversion;
        std::vector<GstElement *> beforeEncoder;
    };

    // Whether GStreamer has the element factory name.
    static bool haveElement(const char *name);
    // The AAC encoder this machine has: avenc_aac where installed, else voaacenc.
    static const char *aacEncoderName();
    // Adds source and the chain (conversion, resampling, chain.rawCaps, the AAC encoder,
    // aacparse and a closing queue) to bin, which owns them from then on, and links them. The
    // closing queue, to be linked to the muxer; null when an element is missing (source
    // included) or the chain does not link. who names the class for the warning.
    static GstElement *addAacChain(GstElement *bin, GstElement *source, const AacChain &chain,
                                   const char *who);
    // Whether message was posted by element or by an element inside it (a source bin's own
    // source).
    static bool postedBy(GstMessage *message, GstElement *element);

    // An element of factory, or null with a warning that names who (a class) wanted it.
    static GstElement *makeElement(const char *factory, const char *who);
    // Adds every element that was made to bin, which owns them from then on; false when one of
    // them is null (its factory is missing).
    static bool addAll(GstElement *bin, std::initializer_list<GstElement *> elements);
    static bool addAll(GstElement *bin, const std::vector<GstElement *> &elements);
    // An error message as "element: text".
    static QString errorText(GstMessage *message);
};
