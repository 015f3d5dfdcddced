// The gdk-pixbuf loader of NAPLPS pages (image/naplps, *.nap): an incremental loader that
// gathers the bytes, asks the viewer for its size through the size callback (a thumbnail at
// 256 is drawn at 256 x 192, never at the natural 1024 x 768 first) and draws the page in
// process (no helper program: thumbnailers may run sandboxed).
#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf.h>
#undef GDK_PIXBUF_ENABLE_BACKEND

#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "cli/picture_source.h"
#include "plugins/common/desktop_picture.h"

namespace {

// The state of one load: made by BeginLoad, handed back by gdk-pixbuf as an opaque pointer with
// each chunk, and deleted by StopLoad whether or not the page could be drawn.
struct LoadContext {
  GdkPixbufModuleSizeFunc sizeFunc;
  GdkPixbufModulePreparedFunc preparedFunc;
  GdkPixbufModuleUpdatedFunc updatedFunc;
  gpointer userData;
  std::string bytes;
};

// Writes into the pixbuf's own memory without taking a reference, so the pixbuf must outlive it.
class PixbufRows final : public napdesk::PageRows {
 public:
  explicit PixbufRows(GdkPixbuf* pixbuf)
      : pixels_(gdk_pixbuf_get_pixels(pixbuf)),
        stride_(static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf))),
        rowBytes_(3 * static_cast<size_t>(gdk_pixbuf_get_width(pixbuf))) {}
  void Row(const uint8_t* rgb, int32_t row) override {
    // Rows begin stride_ bytes apart but only rowBytes_ are copied, since gdk-pixbuf may pad rows
    // and need not allocate the last row's padding. At width 5 that is 15 bytes, while the stride
    // may be 16.
    std::memcpy(pixels_ + stride_ * static_cast<size_t>(row), rgb, rowBytes_);
  }

 private:
  guchar* pixels_;
  size_t stride_;
  size_t rowBytes_;
};

void SetError(GError** error, GdkPixbufError code, const std::string& words) {
  // The words go in as an argument, not as the format, so a percent sign in them is harmless.
  g_set_error(error, GDK_PIXBUF_ERROR, code, "Cannot show this NAPLPS picture: %s",
              words.c_str());
}

gpointer BeginLoad(GdkPixbufModuleSizeFunc sizeFunc, GdkPixbufModulePreparedFunc preparedFunc,
                   GdkPixbufModuleUpdatedFunc updatedFunc, gpointer userData, GError**) {
  return new LoadContext{sizeFunc, preparedFunc, updatedFunc, userData, {}};
}

gboolean LoadIncrement(gpointer data, const guchar* buffer, guint size, GError** error) {
  auto* context = static_cast<LoadContext*>(data);
  // Tested before appending, so a refused chunk leaves the gathered bytes unchanged; a total of
  // exactly the limit is accepted.
  if (context->bytes.size() + size > static_cast<size_t>(napcli::kMaxPictureBytes)) {
    SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY, "file too large (over 1 GiB)");
    return FALSE;
  }
  context->bytes.append(reinterpret_cast<const char*>(buffer), size);
  return TRUE;
}

// The size the viewer wants; false when it wants none (a query of the size alone).
bool AskSize(const LoadContext& context, int& width, int& height) {
  width = napdesk::kNaturalWidth;
  height = napdesk::kNaturalHeight;
  // The natural size goes in and the callback may overwrite it; without a callback it stands.
  if (context.sizeFunc != nullptr) context.sizeFunc(&width, &height, context.userData);
  if (width <= 0 || height <= 0) return false;
  // Each side is clamped by itself, so the proportions can change: 40000 x 30000 becomes 32767 x
  // 30000.
  if (width > napdesk::kLargestSide) width = napdesk::kLargestSide;
  if (height > napdesk::kLargestSide) height = napdesk::kLargestSide;
  return true;
}

gboolean Draw(LoadContext& context, GError** error) {
  int width = 0;
  int height = 0;
  // A query of the size alone counts as success: no pixbuf is made, and the prepared and updated
  // callbacks do not run.
  if (!AskSize(context, width, height)) return TRUE;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  if (pixbuf == nullptr) {
    SetError(error, GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY,
             "not enough memory for " + std::to_string(width) + "x" + std::to_string(height));
    return FALSE;
  }
  PixbufRows rows(pixbuf);
  std::string words;
  // The bytes are moved out to avoid a second copy of the page, so a context can be drawn only
  // once.
  if (!napdesk::DrawPage(std::move(context.bytes), width, height, rows, words)) {
    g_object_unref(pixbuf);
    SetError(error, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, words);
    return FALSE;
  }
  // The receiver must learn of the pixbuf before any update about it. The page is already complete
  // here, so one update covers the whole area.
  if (context.preparedFunc != nullptr) context.preparedFunc(pixbuf, nullptr, context.userData);
  if (context.updatedFunc != nullptr) {
    context.updatedFunc(pixbuf, 0, 0, width, height, context.userData);
  }
  // Drops this function's own reference; a receiver that keeps the picture has to take one in its
  // callback.
  g_object_unref(pixbuf);
  return TRUE;
}

gboolean StopLoad(gpointer data, GError** error) {
  auto* context = static_cast<LoadContext*>(data);
  const gboolean drawn = Draw(*context, error);
  delete context;
  return drawn;
}

}  // namespace

extern "C" {

G_MODULE_EXPORT void fill_vtable(GdkPixbufModule* module);
G_MODULE_EXPORT void fill_info(GdkPixbufFormat* info);

void fill_vtable(GdkPixbufModule* module) {
  // Settled as soon as the module is set up; the later call in DrawPage then does nothing.
  napdesk::SettleDesktopReading();
  module->begin_load = BeginLoad;
  module->stop_load = StopLoad;
  module->load_increment = LoadIncrement;
}

void fill_info(GdkPixbufFormat* info) {
  // gdk-pixbuf keeps the table; a mask of nullptr compares every byte.
  static GdkPixbufModulePattern signature[std::size(napdesk::kOpenings) + 1] = {};
  // Fills all entries but the last, whose null prefix ends the table for gdk-pixbuf. Prefixes are
  // read as 0-terminated strings, so an opening must not contain a zero byte.
  for (size_t i = 0; i < std::size(napdesk::kOpenings); ++i) {
    signature[i] = {const_cast<gchar*>(napdesk::kOpenings[i].bytes), nullptr, 80};
  }
  // Static, like the signature table, because info keeps only the pointers after this function
  // returns. A null entry ends each list.
  static gchar* mimeTypes[] = {const_cast<gchar*>("image/naplps"), nullptr};
  static gchar* extensions[] = {const_cast<gchar*>("nap"), nullptr};
  info->name = const_cast<gchar*>("naplps");
  info->signature = signature;
  info->description = const_cast<gchar*>("NAPLPS picture (videotex, Telidon)");
  info->mime_types = mimeTypes;
  info->extensions = extensions;
  info->flags = GDK_PIXBUF_FORMAT_SCALABLE | GDK_PIXBUF_FORMAT_THREADSAFE;
  info->license = const_cast<gchar*>("MIT");
}

}  // extern "C"
