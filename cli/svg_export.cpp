// `nap svg`: a vector load painted onto cairo's SVG surface by the vector kernel's painter,
// the one that paints the raster loads, so the SVG and the PNG agree.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>

#include "cli/commands.h"
#include "cli/host_load.h"
#include "cli/output_file.h"
#include "cli/render_png.h"
#include "kernels/vextrel/vextrel_cairo.h"

namespace napcli {

namespace {
cairo_status_t WriteToStream(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::FILE*>(closure);
  return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}

bool WriteSvg(const SvgCommand& command, std::string& error) {
  RenderOptions options;
  options.width = command.size.given ? command.size.width : 0;
  options.height = command.size.given ? command.size.height : 0;
  options.smooth = true;   // vector output: the painter's anti-aliased path
  options.stretch = command.screen.stretch;
  Drawing drawing;
  int32_t width = 0;
  int32_t height = 0;
  if (!LoadForPainting(command.file, options, drawing, width, height, error)) return false;

  FolderRef folder;
  std::string name;
  if (!OpenParentFolder(command.output, folder, name, error)) return false;
  OutputFile output;
  if (!output.Open(folder.fd(), name, error)) return false;
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(&WriteToStream, output.stream(), width, height);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  const int32_t painted = VxPaintSurface(surface, drawing.get(), width, height, -1);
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
  return output.Commit(/*replace=*/true, error);
}
}  // namespace

int RunSvg(const SvgCommand& command) {
  std::string error;
  if (!WriteSvg(command, error)) {
    ReportError(command.file, error);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace napcli
