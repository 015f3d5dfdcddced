// SVG output: a vector load painted onto cairo's SVG surface by the vector kernel's painter,
// the one that paints the raster loads, so the SVG and the PNG agree.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>

#include "cli/host_load.h"
#include "cli/picture_write.h"
#include "kernels/vextrel/vextrel_cairo.h"

namespace napcli {

namespace {
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}
}  // namespace

bool WriteSvg(const PictureSource& input, const RenderOptions& given, std::FILE* out,
              std::string& error) {
  RenderOptions options = given;
  options.smooth = true;   // vector output: the painter's anti-aliased path
  Drawing drawing;
  int32_t width = 0;
  int32_t height = 0;
  if (!LoadForPainting(input, options, drawing, width, height, error)) return false;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(&WriteToStream, out, width, height);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  // Sized in px: viewers read a unit-less size as points and would show 4/3 of the picture.
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  const int32_t painted = VxPaintSurfaceOn(surface, drawing.get(), width, height, -1, options.background);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (painted != 1) {
    error = "cannot paint the drawing: " + FilterErrorText(painted);
    return false;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cannot write the SVG: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace napcli
