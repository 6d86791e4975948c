#include "sources/platform/microphonemonitor.h"

#include "app/logging.h"

#include <QDebug>
#include <QMetaObject>

#include <gst/gst.h>

#include <atomic>
#include <mutex>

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
    return deviceProperty(properties, "media.class").contains(QLatin1String("Sink"));
}

// The sound server's own name of a device: PulseAudio's source name, PipeWire's node name.
QString serverName(GstDevice *device, const GstStructure *properties)
{
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(device), "internal-name")) {
        gchar *name = nullptr;
        g_object_get(device, "internal-name", &name, nullptr);
        const QString result = QString::fromUtf8(name);
        g_free(name);
        if (!result.isEmpty())
            return result;
    }
    for (const char *field : {"node.name", "device.name", "object.path"}) {
        const QString name = deviceProperty(properties, field);
        if (!name.isEmpty())
            return name;
    }
    gchar *display = gst_device_get_display_name(device);
    const QString result = QString::fromUtf8(display);
    g_free(display);
    return result;
}

// Whether the device comes from PulseAudio's provider (pulsesrc), the sound client the program
// is built on.
bool fromPulseAudio(GstDevice *device)
{
    return g_str_equal(G_OBJECT_TYPE_NAME(device), "GstPulseDevice");
}

// Whether the device's element is one that records. GStreamer 1.22's PipeWire provider makes a
// sink for a virtual source (a noise filter's, an echo canceller's), whose class it gives as
// "Audio/Source/Virtual"; PulseAudio's provider makes a pulsesrc for every source it lists.
bool recordsSound(GstDevice *device)
{
    if (fromPulseAudio(device))
        return true;
    gchar *deviceClass = gst_device_get_device_class(device);
    const bool source = g_strcmp0(deviceClass, "Audio/Source") == 0;
    g_free(deviceClass);
    return source;
}

// The device provider of GStreamer's PipeWire plug-in. It is left out of the list: its stop
// (0.3.65, Debian 12) destroys its proxies while its own thread still works on them, and frees
// memory a second time now and then (glibc aborts: "free(): invalid pointer"), after a start
// without a daemon as after one with. The sources of a PipeWire desktop are listed all the same,
// by PulseAudio's provider through PipeWire's pulse server, which is what records them.
const char *const pipeWireProvider = "pipewiredeviceprovider";

} // namespace

const QString MicrophoneMonitor::ChoiceCamera = QStringLiteral("camera");
const QString MicrophoneMonitor::ChoiceDefault = QStringLiteral("default");
const QString MicrophoneMonitor::ChoiceNone = QStringLiteral("none");

struct MicrophoneMonitor::Private
{
    struct Entry
    {
        Source source;
        // The GstDevice, one reference.
        std::shared_ptr<void> device;
        bool pulse = false;
    };

    MicrophoneMonitor *owner = nullptr;
    GstDeviceMonitor *monitor = nullptr;
    bool watching = false;
    // The last start left some provider without its sound server: the next use tries again.
    bool incomplete = false;
    int starts = 0;

    // Set while watching starts: the sources announced then are the list being read, not news.
    std::atomic<bool> starting{false};
    // Guards entries between the GUI thread and the sound server's client thread.
    std::mutex lock;
    QVector<Entry> entries;

    // The sound server's client thread, or the GUI thread during a start.
    static GstBusSyncReply onMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *self = static_cast<Private *>(data);
        GstDevice *device = nullptr;
        GstDevice *replaced = nullptr;
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_DEVICE_ADDED:
            gst_message_parse_device_added(message, &device);
            break;
        case GST_MESSAGE_DEVICE_REMOVED:
            gst_message_parse_device_removed(message, &replaced);
            break;
        case GST_MESSAGE_DEVICE_CHANGED:
            gst_message_parse_device_changed(message, &device, &replaced);
            break;
        default:
            // Dropped messages are the handler's to release.
            gst_message_unref(message);
            return GST_BUS_DROP;
        }
        self->update(device, replaced);
        if (device)
            gst_object_unref(device);
        if (replaced)
            gst_object_unref(replaced);
        // Whoever started watching reads the list itself; telling it would only make it look,
        // and start, again.
        if (!self->starting)
            QMetaObject::invokeMethod(
                self->owner, [owner = self->owner] { emit owner->sourcesChanged(); },
                Qt::QueuedConnection);
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    // Takes replaced out of the list and added into it, in replaced's place when it had one.
    void update(GstDevice *added, GstDevice *replaced)
    {
        Entry entry;
        bool listed = false;
        if (added) {
            GstStructure *properties = gst_device_get_properties(added);
            if (!isMonitor(properties) && recordsSound(added)) {
                gchar *name = gst_device_get_display_name(added);
                entry.source.name = QString::fromUtf8(name);
                g_free(name);
                entry.source.key = QStringLiteral("source:") + serverName(added, properties);
                entry.source.modelIdentifier = CameraMicrophone::modelIdentifier(
                    deviceProperty(properties, "device.vendor.id"),
                    deviceProperty(properties, "device.product.id"));
                entry.device = std::shared_ptr<void>(gst_object_ref(added), gst_object_unref);
                entry.pulse = fromPulseAudio(added);
                listed = true;
            }
            if (properties)
                gst_structure_free(properties);
        }
        std::lock_guard<std::mutex> guard(lock);
        int place = -1;
        for (int i = 0; i < entries.size(); ++i) {
            void *device = entries.at(i).device.get();
            if (device == replaced || device == added) {
                place = i;
                break;
            }
        }
        if (place >= 0)
            entries.removeAt(place);
        // A source that two providers list is listed once, through PulseAudio.
        for (int i = 0; listed && i < entries.size(); ++i) {
            if (entries.at(i).source.key != entry.source.key)
                continue;
            if (entries.at(i).pulse || !entry.pulse) {
                listed = false;
            } else {
                entries.removeAt(i);
                if (place > i)
                    --place;
            }
            break;
        }
        if (listed)
            entries.insert(place >= 0 ? std::min(place, int(entries.size())) : entries.size(),
                           entry);
    }

    // GUI thread. The monitor of the sources, without PipeWire's provider.
    void makeMonitor()
    {
        GstDeviceProviderFactory *factory = gst_device_provider_factory_find(pipeWireProvider);
        const guint rank = factory ? gst_plugin_feature_get_rank(GST_PLUGIN_FEATURE(factory)) : 0;
        // A monitor takes the providers of a rank above none when its filter is added.
        if (factory)
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
        monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, "Audio/Source", nullptr);
        if (factory) {
            gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), rank);
            gst_object_unref(factory);
        }
        GstBus *bus = gst_device_monitor_get_bus(monitor);
        gst_bus_set_sync_handler(bus, &Private::onMessage, this, nullptr);
        gst_object_unref(bus);
    }

    // The names of the providers the monitor holds.
    QStringList providerNames() const
    {
        QStringList names;
        gchar **all = gst_device_monitor_get_providers(monitor);
        for (gchar **name = all; name && *name; ++name)
            names << QString::fromUtf8(*name);
        g_strfreev(all);
        return names;
    }

    // GUI thread.
    void ensureWatching()
    {
        if (watching && !incomplete)
            return;
        if (watching) {
            gst_device_monitor_stop(monitor);
            watching = false;
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            entries.clear();
        }
        // The providers announce every source they have while they start; without start() the
        // monitor would ask the sound server again at every look.
        starting = true;
        watching = gst_device_monitor_start(monitor);
        starting = false;
        ++starts;
        incomplete = !watching;
        for (const QString &name : providerNames()) {
            GstDeviceProvider *provider =
                gst_device_provider_factory_get_by_name(name.toUtf8().constData());
            if (provider && !gst_device_provider_is_started(provider))
                incomplete = true;
            if (provider)
                gst_object_unref(provider);
        }
        qCDebug(lcRecord) << "microphone monitor started:" << entries.size() << "sources"
                          << (incomplete ? "(a sound server did not answer)" : "");
    }

    // The microphone a choice names; invalid when it finds none. With lock held.
    CameraMicrophone find(const QString &choice, const CameraMicrophone::Matcher &isCamera) const
    {
        if (choice == ChoiceNone)
            return CameraMicrophone();
        if (choice == ChoiceCamera) {
            for (const Entry &entry : entries)
                if (!entry.source.modelIdentifier.isEmpty() && isCamera &&
                    isCamera(entry.source.modelIdentifier))
                    return microphoneOf(entry);
            return find(ChoiceDefault, isCamera);
        }
        // GStreamer 1.22's PulseAudio provider does not hear of a new default input: the
        // sound server is left to open its default itself.
        if (choice == ChoiceDefault)
            return entries.isEmpty() ? CameraMicrophone() : CameraMicrophone::systemDefault();
        for (const Entry &entry : entries)
            if (entry.source.key == choice)
                return microphoneOf(entry);
        return CameraMicrophone();
    }

    static CameraMicrophone microphoneOf(const Entry &entry)
    {
        CameraMicrophone microphone;
        microphone.device = entry.device;
        microphone.deviceName = entry.source.name;
        microphone.deviceIdentifier = entry.source.modelIdentifier;
        return microphone;
    }
};

MicrophoneMonitor &MicrophoneMonitor::shared()
{
    static MicrophoneMonitor monitor;
    return monitor;
}

MicrophoneMonitor::MicrophoneMonitor() : d(new Private)
{
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    d->owner = this;
    d->makeMonitor();
}

MicrophoneMonitor::~MicrophoneMonitor()
{
    if (d->watching)
        gst_device_monitor_stop(d->monitor);
    GstBus *bus = gst_device_monitor_get_bus(d->monitor);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(d->monitor);
}

QVector<MicrophoneMonitor::Source> MicrophoneMonitor::sources()
{
    d->ensureWatching();
    QVector<Source> result;
    std::lock_guard<std::mutex> guard(d->lock);
    for (const Private::Entry &entry : qAsConst(d->entries))
        result << entry.source;
    return result;
}

CameraMicrophone MicrophoneMonitor::microphone(const QString &choice,
                                               const CameraMicrophone::Matcher &isCamera)
{
    if (choice == ChoiceNone)
        return CameraMicrophone();
    d->ensureWatching();
    {
        std::lock_guard<std::mutex> guard(d->lock);
        const CameraMicrophone found = d->find(choice, isCamera);
        if (found.isValid())
            return found;
    }
    // The sound server may have been restarted since the list was read: its news of new
    // sources then no longer reaches the list. Read it afresh once.
    restart();
    std::lock_guard<std::mutex> guard(d->lock);
    return d->find(choice, isCamera);
}

CameraMicrophone MicrophoneMonitor::cameraMicrophone(const CameraMicrophone::Matcher &isCamera)
{
    d->ensureWatching();
    std::lock_guard<std::mutex> guard(d->lock);
    for (const Private::Entry &entry : qAsConst(d->entries))
        if (!entry.source.modelIdentifier.isEmpty() && isCamera &&
            isCamera(entry.source.modelIdentifier))
            return Private::microphoneOf(entry);
    return CameraMicrophone();
}

void MicrophoneMonitor::restart()
{
    d->incomplete = true;
    d->ensureWatching();
}

int MicrophoneMonitor::starts() const
{
    return d->starts;
}

QStringList MicrophoneMonitor::providers() const
{
    return d->providerNames();
}

// Compiled here rather than with the rest of the library's meta-objects, so that a program that
// never records does not link the monitor and GStreamer with it.
#include "moc_microphonemonitor.cpp"
