/*
 * Paints a drawing into a cairo image in memory and writes it to a stream as PNG. Loading fixes
 * the width and height, which then size the surface, the painter's view and the encoder. Pixels
 * are converted and passed on one row at a time, and the first failing step ends the work with its
 * message in error.
 */
#include "cli/painted_png.h"

#include <cairo.h>

#include <memory>
#include <vector>

#include "cli/host_load.h"
#include "cli/png_rows.h"
#include "kernels/vextrel/vextrel_cairo.h"

namespace napcli {

namespace {
struct SurfaceFree {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
}  // namespace

bool WritePaintedPng(const PictureSource& input, std::FILE* out, const RenderOptions& options,
                     int32_t& width, int32_t& height, std::string& error) {
  Drawing drawing;
  if (!LoadForPainting(input, options, drawing, width, height, error)) return false;
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  // Cairo reports a failed creation through the status of a non-null surface, so a null test would
  // miss it.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "out of memory";
    return false;
  }
  const int32_t painted =
      VxPaintSurfaceOn(surface.get(), drawing.get(), width, height, -1, options.background);
  if (painted != 1) {
    error = "cannot paint the drawing: " + FilterErrorText(painted);
    return false;
  }
  PngRowWriter writer;
  if (!writer.Begin(out, static_cast<uint32_t>(width), static_cast<uint32_t>(height), error)) {
    return false;
  }
  const uint8_t* pixels = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  // One row buffer, three bytes a pixel, refilled for each row.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
  for (int32_t y = 0; y < height; ++y) {
    // RGB24 is a native 0x00RRGGBB word a pixel.
    const auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
    for (int32_t x = 0; x < width; ++x) {
      // A word of 0x00FF8040 becomes the bytes 255, 128, 64; the casts keep the low eight bits.
      rgb[3 * x] = static_cast<uint8_t>(row[x] >> 16);
      rgb[3 * x + 1] = static_cast<uint8_t>(row[x] >> 8);
      rgb[3 * x + 2] = static_cast<uint8_t>(row[x]);
    }
    if (!writer.Row(rgb.data(), error)) return false;
  }
  return writer.Finish(error);
}

}  // namespace napcli
