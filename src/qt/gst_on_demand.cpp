// GStreamer is loaded on the first open, not when the program starts: the
// library and its tree (GObject, libdw, libunwind, ...) would otherwise add a
// quarter to the time the empty window takes to appear. The functions below
// stand in for the GStreamer and GObject entry points the player calls and
// forward to the real ones. Where GStreamer cannot be loaded, initialising
// it fails and the player stays silent. GLib itself is loaded with Qt.

#include <gst/gst.h>

#include <cstdarg>

#include "text/library_symbols.h"

namespace {

// The GStreamer and GObject functions the player calls.
// clang-format off
#define VELMORA_GST_FUNCTIONS(F) \
  F(gst_init_check) \
  F(gst_element_factory_make) \
  F(gst_object_ref_sink) \
  F(gst_object_unref) \
  F(gst_mini_object_unref) \
  F(gst_parse_bin_from_description) \
  F(gst_element_get_bus) \
  F(gst_bus_set_sync_handler) \
  F(gst_element_set_state) \
  F(gst_element_get_state) \
  F(gst_element_seek_simple) \
  F(gst_element_query_duration) \
  F(gst_element_query_position) \
  F(gst_filename_to_uri) \
  F(g_object_set_valist)
// clang-format on

struct GstEntryPoints {
  VELMORA_GST_FUNCTIONS(VELMORA_SYMBOL_SLOT)
  bool complete = false;  // every one of them was found
};

// Loaded once, kept for the rest of the run; all null when unavailable.
const GstEntryPoints& Gst() {
  static const GstEntryPoints entryPoints = [] {
    GstEntryPoints table;
    // Global, as GStreamer's plug-ins expect to find it. g_object_set_valist
    // is found in GStreamer's GObject.
    void* library = velmora::OpenLibrary("libgstreamer-1.0.so.0", true);
    VELMORA_GST_FUNCTIONS(VELMORA_BIND_SYMBOL)
    table.complete = true VELMORA_GST_FUNCTIONS(VELMORA_SYMBOL_FOUND);
    return table;
  }();
  return entryPoints;
}

}  // namespace

extern "C" {

// Everything else is reached only through objects made after a successful
// initialisation, so only this one needs to cope with a missing library.
gboolean gst_init_check(int* argc, char*** argv, GError** error) {
  const GstEntryPoints& gst = Gst();
  return gst.complete && gst.gst_init_check(argc, argv, error);
}

GstElement* gst_element_factory_make(const gchar* factory, const gchar* name) {
  return Gst().gst_element_factory_make(factory, name);
}

gpointer gst_object_ref_sink(gpointer object) { return Gst().gst_object_ref_sink(object); }

void gst_object_unref(gpointer object) { Gst().gst_object_unref(object); }

void gst_mini_object_unref(GstMiniObject* object) { Gst().gst_mini_object_unref(object); }

GstElement* gst_parse_bin_from_description(const gchar* description, gboolean ghostUnlinkedPads,
                                           GError** error) {
  return Gst().gst_parse_bin_from_description(description, ghostUnlinkedPads, error);
}

GstBus* gst_element_get_bus(GstElement* element) { return Gst().gst_element_get_bus(element); }

void gst_bus_set_sync_handler(GstBus* bus, GstBusSyncHandler handler, gpointer data,
                              GDestroyNotify notify) {
  Gst().gst_bus_set_sync_handler(bus, handler, data, notify);
}

GstStateChangeReturn gst_element_set_state(GstElement* element, GstState state) {
  return Gst().gst_element_set_state(element, state);
}

GstStateChangeReturn gst_element_get_state(GstElement* element, GstState* state, GstState* pending,
                                           GstClockTime timeout) {
  return Gst().gst_element_get_state(element, state, pending, timeout);
}

gboolean gst_element_seek_simple(GstElement* element, GstFormat format, GstSeekFlags flags,
                                 gint64 position) {
  return Gst().gst_element_seek_simple(element, format, flags, position);
}

gboolean gst_element_query_duration(GstElement* element, GstFormat format, gint64* duration) {
  return Gst().gst_element_query_duration(element, format, duration);
}

gboolean gst_element_query_position(GstElement* element, GstFormat format, gint64* position) {
  return Gst().gst_element_query_position(element, format, position);
}

gchar* gst_filename_to_uri(const gchar* filename, GError** error) {
  return Gst().gst_filename_to_uri(filename, error);
}

void g_object_set(gpointer object, const gchar* firstProperty, ...) {
  va_list args;
  va_start(args, firstProperty);
  Gst().g_object_set_valist(static_cast<GObject*>(object), firstProperty, args);
  va_end(args);
}

}  // extern "C"
