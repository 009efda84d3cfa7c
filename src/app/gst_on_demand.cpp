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

using velmora::BindSymbol;

struct GstEntryPoints {
  decltype(&gst_init_check) initCheck = nullptr;
  decltype(&gst_element_factory_make) factoryMake = nullptr;
  decltype(&gst_object_ref_sink) refSink = nullptr;
  decltype(&gst_object_unref) unref = nullptr;
  decltype(&gst_mini_object_unref) miniUnref = nullptr;
  decltype(&gst_parse_bin_from_description) parseBin = nullptr;
  decltype(&gst_element_get_bus) getBus = nullptr;
  decltype(&gst_bus_set_sync_handler) setSyncHandler = nullptr;
  decltype(&gst_element_set_state) setState = nullptr;
  decltype(&gst_element_get_state) getState = nullptr;
  decltype(&gst_element_seek_simple) seekSimple = nullptr;
  decltype(&gst_element_query_duration) queryDuration = nullptr;
  decltype(&gst_element_query_position) queryPosition = nullptr;
  decltype(&gst_filename_to_uri) filenameToUri = nullptr;
  decltype(&g_object_set_valist) objectSetValist = nullptr;
};

// Loaded once, kept for the rest of the run; all null when unavailable.
const GstEntryPoints& Gst() {
  static const GstEntryPoints entryPoints = [] {
    GstEntryPoints e;
    // Global, as GStreamer's plug-ins expect to find it.
    void* library = velmora::OpenLibrary("libgstreamer-1.0.so.0", true);
    if (!library) return e;
    BindSymbol(library, "gst_init_check", e.initCheck);
    BindSymbol(library, "gst_element_factory_make", e.factoryMake);
    BindSymbol(library, "gst_object_ref_sink", e.refSink);
    BindSymbol(library, "gst_object_unref", e.unref);
    BindSymbol(library, "gst_mini_object_unref", e.miniUnref);
    BindSymbol(library, "gst_parse_bin_from_description", e.parseBin);
    BindSymbol(library, "gst_element_get_bus", e.getBus);
    BindSymbol(library, "gst_bus_set_sync_handler", e.setSyncHandler);
    BindSymbol(library, "gst_element_set_state", e.setState);
    BindSymbol(library, "gst_element_get_state", e.getState);
    BindSymbol(library, "gst_element_seek_simple", e.seekSimple);
    BindSymbol(library, "gst_element_query_duration", e.queryDuration);
    BindSymbol(library, "gst_element_query_position", e.queryPosition);
    BindSymbol(library, "gst_filename_to_uri", e.filenameToUri);
    BindSymbol(library, "g_object_set_valist", e.objectSetValist);  // found in GStreamer's GObject
    return e;
  }();
  return entryPoints;
}

}  // namespace

extern "C" {

// Everything else is reached only through objects made after a successful
// initialisation, so only this one needs to cope with a missing library.
gboolean gst_init_check(int* argc, char*** argv, GError** error) {
  const GstEntryPoints& gst = Gst();
  bool complete = gst.initCheck && gst.factoryMake && gst.refSink && gst.unref && gst.miniUnref &&
                  gst.parseBin && gst.getBus && gst.setSyncHandler && gst.setState &&
                  gst.getState && gst.seekSimple && gst.queryDuration && gst.queryPosition &&
                  gst.filenameToUri && gst.objectSetValist;
  return complete && gst.initCheck(argc, argv, error);
}

GstElement* gst_element_factory_make(const gchar* factory, const gchar* name) {
  return Gst().factoryMake(factory, name);
}

gpointer gst_object_ref_sink(gpointer object) { return Gst().refSink(object); }

void gst_object_unref(gpointer object) { Gst().unref(object); }

void gst_mini_object_unref(GstMiniObject* object) { Gst().miniUnref(object); }

GstElement* gst_parse_bin_from_description(const gchar* description, gboolean ghostUnlinkedPads,
                                           GError** error) {
  return Gst().parseBin(description, ghostUnlinkedPads, error);
}

GstBus* gst_element_get_bus(GstElement* element) { return Gst().getBus(element); }

void gst_bus_set_sync_handler(GstBus* bus, GstBusSyncHandler handler, gpointer data,
                              GDestroyNotify notify) {
  Gst().setSyncHandler(bus, handler, data, notify);
}

GstStateChangeReturn gst_element_set_state(GstElement* element, GstState state) {
  return Gst().setState(element, state);
}

GstStateChangeReturn gst_element_get_state(GstElement* element, GstState* state, GstState* pending,
                                           GstClockTime timeout) {
  return Gst().getState(element, state, pending, timeout);
}

gboolean gst_element_seek_simple(GstElement* element, GstFormat format, GstSeekFlags flags,
                                 gint64 position) {
  return Gst().seekSimple(element, format, flags, position);
}

gboolean gst_element_query_duration(GstElement* element, GstFormat format, gint64* duration) {
  return Gst().queryDuration(element, format, duration);
}

gboolean gst_element_query_position(GstElement* element, GstFormat format, gint64* position) {
  return Gst().queryPosition(element, format, position);
}

gchar* gst_filename_to_uri(const gchar* filename, GError** error) {
  return Gst().filenameToUri(filename, error);
}

void g_object_set(gpointer object, const gchar* firstProperty, ...) {
  va_list args;
  va_start(args, firstProperty);
  Gst().objectSetValist(static_cast<GObject*>(object), firstProperty, args);
  va_end(args);
}

}  // extern "C"
