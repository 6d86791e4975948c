#pragma once

#include <glib-object.h>

#include <utility>

// The one owner of a reference to a GLib or GStreamer object: Unref(ptr) runs when the owner goes
// out of scope, is reset or is assigned another owner, so that an early return cannot leak the
// reference and no path lets it go twice. Move-only; a moved-from owner holds nothing. Null is
// a valid, empty owner. Takes over a reference the caller holds: wrap what a function returns
// as "transfer full", or the result of a ref.
//
// GLib's own headers only, so that code outside the media framework's folder may use it; the
// GStreamer kinds are in sources/platform/gstreamertools.h. Any thread, as the object allows.
template <typename T, auto Unref> class GOwned
{
public:
    GOwned() = default;
    explicit GOwned(T *object) : ptr(object) {}
    GOwned(GOwned &&other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    GOwned &operator=(GOwned &&other) noexcept
    {
        reset(std::exchange(other.ptr, nullptr));
        return *this;
    }
    GOwned(const GOwned &) = delete;
    GOwned &operator=(const GOwned &) = delete;
    ~GOwned() { reset(); }

    T *get() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }

    // Hands the reference on to the caller, who lets it go; the owner is empty afterwards.
    T *release() { return std::exchange(ptr, nullptr); }

    // For a function that hands a new reference out through a T ** (a GError, for one): the held
    // reference goes, and the owner takes what the function writes there.
    T **out()
    {
        reset();
        return &ptr;
    }

    // Lets the held reference go (if any) and owns object instead.
    void reset(T *object = nullptr)
    {
        T *old = std::exchange(ptr, object);
        if (old)
            Unref(old);
    }

private:
    T *ptr = nullptr;
};

namespace GOwnedRelease {
// An attached source is taken off its context before its reference goes: no callback runs after.
inline void detachSource(GSource *source)
{
    g_source_destroy(source);
    g_source_unref(source);
}
} // namespace GOwnedRelease

template <typename T> using GObjectOwned = GOwned<T, g_object_unref>;
// A source attached to a main context for as long as it is owned.
using GSourceAttached = GOwned<GSource, GOwnedRelease::detachSource>;
using GBytesOwned = GOwned<GBytes, g_bytes_unref>;
using GMainContextOwned = GOwned<GMainContext, g_main_context_unref>;
using GMainLoopOwned = GOwned<GMainLoop, g_main_loop_unref>;
using GErrorOwned = GOwned<GError, g_error_free>;
