// SVG output: a vector load written by the vector kernel's SVG writer (VxWriteSvg), which the
// same walker feeds as the PNG painter, so the SVG and the PNG agree.
#include <cstdio>

#include "cli/host_load.h"
#include "cli/picture_write.h"
#include "kernels/vextrel/vextrel_svg.h"

namespace napcli {

namespace {
int32_t NAP_CDECL WriteToStream(void* closure, const char* bytes, uint32_t count) {
  auto* out = static_cast<std::FILE*>(closure);
  return std::fwrite(bytes, 1, count, out) == count ? 1 : 0;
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
  const int32_t written = VxWriteSvg(drawing.get(), width, height, -1, options.background,
                                     nullptr, 0, &WriteToStream, out);
  if (written == kVxSvgWriteFailed) {
    error = "cannot write the SVG (disk full or the output closed?)";
    return false;
  }
  if (written != 1) {
    error = "cannot paint the drawing: " + FilterErrorText(written);
    return false;
  }
  return true;
}

}  // namespace napcli
