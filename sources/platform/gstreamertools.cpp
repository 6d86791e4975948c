#include "sources/platform/gstreamertools.h"

#include "app/logging.h"

#include <QDebug>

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
    if (GST_MESSAGE_SRC(message))
        text = QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))) + QStringLiteral(": ") +
               text;
    g_clear_error(&error);
    g_free(debug);
    return text;
}
