// The owned handles of GLib and GStreamer references, watched through the reference counts of
// real objects: a handle lets go of exactly the one reference it owns, once, at the moment its
// contract says, and of none it has handed on.

#include "sources/platform/gowned.h"
#include "sources/platform/gstreamertools.h"

#include <QtTest>

#include <gst/gst.h>

namespace {

using ElementOwned = GstOwned<GstElement>;

// A real element with one reference, sunk, that the caller owns.
GstElement *newElement()
{
    GstElement *element = gst_element_factory_make("fakesink", nullptr);
    gst_object_ref_sink(element);
    return element;
}

int count(GstElement *element)
{
    return int(GST_OBJECT_REFCOUNT_VALUE(element));
}

// Counts the finalizations of the objects it watches.
struct Finalized
{
    int times = 0;
    static void note(gpointer data, GObject *) { ++static_cast<Finalized *>(data)->times; }
    void watch(gpointer object) { g_object_weak_ref(G_OBJECT(object), note, this); }
};

enum Operation
{
    ScopeExit,
    MoveConstruct,
    MoveAssignOverEmpty,
    MoveAssignOverHeld,
    SelfMoveAssign,
    ResetToOther,
    ResetToEmpty,
    Release,
};

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestGOwned : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lifetimes_data();
    void lifetimes();
    void eachKindLetsGoOfItsOwn_data();
    void eachKindLetsGoOfItsOwn();
    void lastOwnerFinalizes();
    void attachedSourceNeverRunsAfterItsOwnerLetsGo();
    void errorSlotIsEmptiedForTheNextCall();
};

void TestGOwned::initTestCase()
{
    gst_init(nullptr, nullptr);
    if (!GstOwned<GstElementFactory>(gst_element_factory_find("fakesink")))
        QSKIP("GStreamer's fakesink element is not installed");
}

void TestGOwned::lifetimes_data()
{
    QTest::addColumn<Operation>("operation");
    // References of the first and the second object that the handles let go of in all.
    QTest::addColumn<int>("firstDropped");
    QTest::addColumn<int>("secondDropped");
    QTest::newRow("scope exit") << ScopeExit << 1 << 0;
    QTest::newRow("moved-from owner lets go of nothing") << MoveConstruct << 1 << 0;
    QTest::newRow("move into an empty owner") << MoveAssignOverEmpty << 1 << 0;
    QTest::newRow("move over a held object lets that one go") << MoveAssignOverHeld << 1 << 1;
    QTest::newRow("move onto itself keeps the object") << SelfMoveAssign << 1 << 0;
    QTest::newRow("reset to another object") << ResetToOther << 1 << 1;
    QTest::newRow("reset to empty") << ResetToEmpty << 1 << 0;
    QTest::newRow("release hands the reference on") << Release << 0 << 0;
}

// The test keeps two references of each object of its own, so that a handle that let go of one
// too many leaves a count that shows it, never a freed object.
void TestGOwned::lifetimes()
{
    QFETCH(Operation, operation);
    QFETCH(int, firstDropped);
    QFETCH(int, secondDropped);

    GstElement *first = newElement();
    GstElement *second = newElement();
    for (GstElement *element : {first, second}) {
        gst_object_ref(element);
        gst_object_ref(element);
    }
    // Each handle below takes over one of these three references.
    QCOMPARE(count(first), 3);
    QCOMPARE(count(second), 3);
    GstElement *released = nullptr;
    {
        ElementOwned owner(first);
        switch (operation) {
        case ScopeExit:
            QCOMPARE(owner.get(), first);
            break;
        case MoveConstruct: {
            ElementOwned taker(std::move(owner));
            QVERIFY(!owner);
            QCOMPARE(taker.get(), first);
            break;
        }
        case MoveAssignOverEmpty: {
            ElementOwned taker;
            taker = std::move(owner);
            QVERIFY(!owner);
            QCOMPARE(taker.get(), first);
            break;
        }
        case MoveAssignOverHeld: {
            ElementOwned taker(second);
            taker = std::move(owner);
            // The object held before goes at the assignment, not later.
            QCOMPARE(count(second), 2);
            QCOMPARE(count(first), 3);
            QCOMPARE(taker.get(), first);
            break;
        }
        case SelfMoveAssign: {
            ElementOwned &same = owner;
            owner = std::move(same);
            QCOMPARE(owner.get(), first);
            QCOMPARE(count(first), 3);
            break;
        }
        case ResetToOther:
            owner.reset(second);
            // The old object goes at once.
            QCOMPARE(count(first), 2);
            QCOMPARE(owner.get(), second);
            break;
        case ResetToEmpty:
            owner.reset();
            QCOMPARE(count(first), 2);
            QVERIFY(!owner);
            break;
        case Release:
            released = owner.release();
            QCOMPARE(released, first);
            QVERIFY(!owner);
            break;
        }
    }
    QCOMPARE(count(first), 3 - firstDropped);
    QCOMPARE(count(second), 3 - secondDropped);
    if (released)
        gst_object_unref(released);
    for (GstElement *element : {first, second}) {
        while (count(element) > 1)
            gst_object_unref(element);
        gst_object_unref(element);
    }
}

void TestGOwned::eachKindLetsGoOfItsOwn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("GStreamer object") << QStringLiteral("object");
    QTest::newRow("caps") << QStringLiteral("caps");
    QTest::newRow("message") << QStringLiteral("message");
    QTest::newRow("buffer") << QStringLiteral("buffer");
    QTest::newRow("GLib object") << QStringLiteral("gobject");
    QTest::newRow("source") << QStringLiteral("source");
}

// Every kind's handle calls its own kind's unref: one reference goes, the test's stays.
void TestGOwned::eachKindLetsGoOfItsOwn()
{
    QFETCH(QString, kind);
    if (kind == QLatin1String("object")) {
        GstElement *element = newElement();
        gst_object_ref(element);
        {
            const GstOwned<GstElement> owner(element);
        }
        QCOMPARE(count(element), 1);
        gst_object_unref(element);
    } else if (kind == QLatin1String("caps")) {
        GstCaps *caps = gst_caps_new_empty_simple("video/x-raw");
        gst_caps_ref(caps);
        {
            const GstCapsOwned owner(caps);
        }
        QCOMPARE(GST_MINI_OBJECT_REFCOUNT_VALUE(caps), 1);
        gst_caps_unref(caps);
    } else if (kind == QLatin1String("message")) {
        GstMessage *message = gst_message_new_eos(nullptr);
        gst_message_ref(message);
        {
            const GstMessageOwned owner(message);
        }
        QCOMPARE(GST_MINI_OBJECT_REFCOUNT_VALUE(message), 1);
        gst_message_unref(message);
    } else if (kind == QLatin1String("buffer")) {
        GstBuffer *buffer = gst_buffer_new_allocate(nullptr, 16, nullptr);
        gst_buffer_ref(buffer);
        {
            const GstBufferOwned owner(buffer);
        }
        QCOMPARE(GST_MINI_OBJECT_REFCOUNT_VALUE(buffer), 1);
        gst_buffer_unref(buffer);
    } else if (kind == QLatin1String("gobject")) {
        auto *object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
        g_object_ref(object);
        {
            const GObjectOwned<GObject> owner(object);
        }
        QCOMPARE(int(object->ref_count), 1);
        g_object_unref(object);
    } else {
        GSource *source = g_idle_source_new();
        g_source_ref(source);
        {
            const GSourceAttached owner(source);
        }
        QCOMPARE(int(source->ref_count), 1);
        g_source_unref(source);
    }
}

// A handle that owns the last reference finalizes the object as it goes, once; its moved-from
// source lets go of nothing.
void TestGOwned::lastOwnerFinalizes()
{
    Finalized finalized;
    {
        GObjectOwned<GObject> first(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
        finalized.watch(first.get());
        GObjectOwned<GObject> second(std::move(first));
        {
            const GObjectOwned<GObject> third(std::move(second));
            QCOMPARE(finalized.times, 0);
        }
        QCOMPARE(finalized.times, 1);
    }
    QCOMPARE(finalized.times, 1);
}

// An attached source goes off its context with its owner: a source that is due never runs.
void TestGOwned::attachedSourceNeverRunsAfterItsOwnerLetsGo()
{
    const GMainContextOwned context(g_main_context_new());
    int runs = 0;
    auto run = [](gpointer data) -> gboolean {
        ++*static_cast<int *>(data);
        return G_SOURCE_CONTINUE;
    };
    GSourceAttached kept(g_idle_source_new());
    g_source_set_callback(kept.get(), run, &runs, nullptr);
    g_source_attach(kept.get(), context.get());
    GSource *watched = g_source_ref(kept.get());
    // Due at once: it runs while owned.
    g_main_context_iteration(context.get(), FALSE);
    QCOMPARE(runs, 1);
    kept.reset();
    QVERIFY(g_source_is_destroyed(watched));
    // Only the test's own reference is left.
    QCOMPARE(int(watched->ref_count), 1);
    while (g_main_context_iteration(context.get(), FALSE)) {
    }
    QCOMPARE(runs, 1);
    g_source_unref(watched);
}

// out() frees the error of the last call, so that GLib never finds an error in the slot.
void TestGOwned::errorSlotIsEmptiedForTheNextCall()
{
    GErrorOwned failure;
    g_set_error_literal(failure.out(), G_FILE_ERROR, G_FILE_ERROR_NOENT, "first");
    QVERIFY(failure);
    GError **slot = failure.out();
    QVERIFY(slot);
    QVERIFY(!*slot);
    QVERIFY(!failure);
    g_set_error_literal(slot, G_FILE_ERROR, G_FILE_ERROR_FAILED, "second");
    QCOMPARE(failure.get()->code, int(G_FILE_ERROR_FAILED));
    QCOMPARE(QString::fromUtf8(failure.get()->message), QStringLiteral("second"));
}

QTEST_GUILESS_MAIN(TestGOwned)
#include "test_gowned.moc"
