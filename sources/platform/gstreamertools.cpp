/*
 * Builds and links the run of elements that turns raw sound into AAC, and answers small questions
 * about factories and messages. Elements are made first and may be null; addAll then gives the bin
 * those that exist and reports whether any was missing, so callers check once instead of after
 * each element. Linking comes last, since elements must share a bin before they are linked.
 */
#include "sources/platform/gstreamertools.h"

#include "app/logging.h"

#include <QDebug>

#include <vector>

GstElement *GStreamerTools::makeElement(const char *factory, const char *who)
{
    GstElement *element = gst_element_factory_make(factory, nullptr);
    if (!element)
        qCWarning(lcRecord).noquote()
            << QStringLiteral("%1: missing GStreamer element").arg(QLatin1String(who)) << factory;
    return element;
}

bool GStreamerTools::addAll(GstElement *bin, std::initializer_list<GstElement *> elements)
{
    // The explicit vector selects the other overload; passing the list itself would call this
    // function again without end.
    return addAll(bin, std::vector<GstElement *>(elements));
}

bool GStreamerTools::addAll(GstElement *bin, const std::vector<GstElement *> &elements)
{
    bool complete = true;
    for (GstElement *element : elements) {
        if (element)
            gst_bin_add(GST_BIN(bin), element);
        else
            complete = false;
    }
    return complete;
}

QString GStreamerTools::errorText(GstMessage *message)
{
    GError *error = nullptr;
    gchar *debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    QString text = QString::fromUtf8(error ? error->message : "unknown error");
    // A message may have no source object, in which case the text stands without a prefix.
    if (GST_MESSAGE_SRC(message))
        text = QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))) + QStringLiteral(": ") +
               text;
    g_clear_error(&error);
    g_free(debug);
    return text;
}

bool GStreamerTools::haveElement(const char *name)
{
    return bool(GstOwned<GstElementFactory>(gst_element_factory_find(name)));
}

const char *GStreamerTools::aacEncoderName()
{
    return haveElement("avenc_aac") ? "avenc_aac" : "voaacenc";
}

GstElement *GStreamerTools::addAacChain(GstElement *bin, GstElement *source, const AacChain &chain,
                                        const char *who)
{
    std::vector<GstElement *> elements{source};
    elements.insert(elements.end(), chain.beforeConversion.begin(), chain.beforeConversion.end());
    elements.push_back(makeElement("audioconvert", who));
    elements.push_back(makeElement("audioresample", who));
    GstElement *raw = makeElement("capsfilter", who);
    elements.push_back(raw);
    elements.insert(elements.end(), chain.beforeEncoder.begin(), chain.beforeEncoder.end());
    GstElement *encoder = makeElement(aacEncoderName(), who);
    elements.push_back(encoder);
    elements.push_back(makeElement("aacparse", who));
    GstElement *closing = makeElement("queue", who);
    elements.push_back(closing);

    // On this or a later null return, the elements already added stay in bin and go when it does.
    if (!addAll(bin, elements))
        return nullptr;
    const GstCapsOwned rawCaps(gst_caps_from_string(chain.rawCaps));
    g_object_set(raw, "caps", rawCaps.get(), nullptr);
    if (chain.bitsPerSecond > 0)
        g_object_set(encoder, "bitrate", chain.bitsPerSecond, nullptr);
    // Links each element to the one before it: with both optional lists empty, seven elements need
    // six links.
    for (size_t i = 1; i < elements.size(); ++i) {
        if (!gst_element_link(elements[i - 1], elements[i]))
            return nullptr;
    }
    return closing;
}

bool GStreamerTools::postedBy(GstMessage *message, GstElement *element)
{
    GstObject *poster = GST_MESSAGE_SRC(message);
    return element && poster &&
           (poster == GST_OBJECT(element) ||
            gst_object_has_as_ancestor(poster, GST_OBJECT(element)));
}
