#include "sources/platform/cameramicrophone.h"

#include <QDebug>

#include <gst/gst.h>

namespace {

// One property of a device as text, whatever its type; empty when the device has none.
QString deviceProperty(const GstStructure *properties, const char *name)
{
    if (!properties || !gst_structure_has_field(properties, name))
        return QString();
    const GValue *value = gst_structure_get_value(properties, name);
    if (G_VALUE_HOLDS_STRING(value))
        return QString::fromUtf8(g_value_get_string(value));
    GValue text = G_VALUE_INIT;
    g_value_init(&text, G_TYPE_STRING);
    QString result;
    if (g_value_transform(value, &text))
        result = QString::fromUtf8(g_value_get_string(&text));
    g_value_unset(&text);
    return result;
}

// Monitors of an output carry the ids of the sound card they belong to, but they hear what the
// computer plays, not the room. PulseAudio marks them with device.class "monitor", PipeWire with
// a media class of a sink.
bool isMonitor(const GstStructure *properties)
{
    if (deviceProperty(properties, "device.class") == QLatin1String("monitor"))
        return true;
    const QString mediaClass = deviceProperty(properties, "media.class");
    return mediaClass.contains(QLatin1String("Sink"));
}

int hexId(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    if (digits.isEmpty() || digits.size() > 4)
        return -1;
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    return ok ? value : -1;
}

} // namespace

CameraMicrophone::CameraMicrophone() = default;

QString CameraMicrophone::modelIdentifier(const QString &vendorId, const QString &productId)
{
    const int vendor = hexId(vendorId);
    const int product = hexId(productId);
    if (vendor < 0 || product < 0)
        return QString();
    return QString::asprintf("Tavolux:%04X:%04X", unsigned(vendor), unsigned(product));
}

CameraMicrophone CameraMicrophone::find(const Matcher &isSupportDevice)
{
    CameraMicrophone found;
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
    // Without start() the monitor probes every provider once and returns what it found.
    GList *devices = gst_device_monitor_get_devices(monitor);
    for (GList *item = devices; item; item = item->next) {
        GstDevice *device = GST_DEVICE(item->data);
        GstStructure *properties = gst_device_get_properties(device);
        if (properties && !isMonitor(properties)) {
            const QString identifier =
                modelIdentifier(deviceProperty(properties, "device.vendor.id"),
                                deviceProperty(properties, "device.product.id"));
            if (!identifier.isEmpty() && isSupportDevice && isSupportDevice(identifier)) {
                gchar *name = gst_device_get_display_name(device);
                found.deviceName = QString::fromUtf8(name);
                g_free(name);
                found.deviceIdentifier = identifier;
                found.device = std::shared_ptr<void>(gst_object_ref(device), gst_object_unref);
            }
        }
        if (properties)
            gst_structure_free(properties);
        if (found.isValid())
            break;
    }
    g_list_free_full(devices, gst_object_unref);
    gst_object_unref(monitor);
    return found;
}
