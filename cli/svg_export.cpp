// SVG output: the drawing that the PNG render paints, written by the vector kernel's SVG
// writer (VxWriteSvg) instead. The picture is loaded as a raster load of the render's size
// would be, and the kernel's paint tap hands its drawing, view rectangle set to the bitmap,
// to the writer, so the SVG shows what `nap render` shows at that size; the rows the load
// then delivers are blank and not kept.
#include <cstdio>

#include "cli/host_load.h"
#include "cli/picture_write.h"
#include "cli/render_png.h"
#include "cli/svg_text_layer.h"

namespace napcli {

namespace {

int32_t NAP_CDECL WriteToStream(void* closure, const char* bytes, uint32_t count) {
  auto* out = static_cast<std::FILE*>(closure);
  return std::fwrite(bytes, 1, count, out) == count ? 1 : 0;
}

struct SvgJob {
  int32_t width;
  int32_t height;
  uint32_t background;
  const VxSvgTextRun* textRuns;   // the text layer (count runs), or null
  int32_t count;
  std::FILE* out;
  int32_t written;   // VxWriteSvg's result; 0 before the paint
};

int32_t NAP_CDECL WriteTapped(void* closure, DrawingHandle* drawing) {
  auto* job = static_cast<SvgJob*>(closure);
  job->written = VxWriteSvg(drawing, job->width, job->height, -1, job->background,
                            job->textRuns, job->count, &WriteToStream, job->out);
  return job->written == 1 ? 1 : kVxBadArgument;   // ends the load; the job says why
}

class NoRows final : public RowSink {
 public:
  bool Row(const uint8_t*, int32_t, std::string&) override { return true; }
};

// The thread's paint tap for the life of one load.
class TapScope {
 public:
  explicit TapScope(SvgJob* job) { VxSetPaintTap(&WriteTapped, job); }
  ~TapScope() { VxSetPaintTap(nullptr, nullptr); }
  TapScope(const TapScope&) = delete;
  TapScope& operator=(const TapScope&) = delete;
};

}  // namespace

bool WriteSvg(const PictureSource& input, const RenderOptions& options, std::FILE* out,
              std::string& error) {
  SvgJob job = {0, 0, options.background, nullptr, 0, out, 0};
  if (!ResolveRenderSize(input, options, job.width, job.height, error)) return false;
  if (job.width < 1 || job.height < 1 || job.width > kMaxBitmapSide ||
      job.height > kMaxBitmapSide) {
    error = "bitmap size out of range";   // the imaging kernel's limits, kept for every surface
    return false;
  }
  // The page's words over the strokes, invisible but selectable.
  const SvgTextLayer layer = TextLayerOf(input, job.width, job.height);
  job.textRuns = layer.runs.data();
  job.count = static_cast<int32_t>(layer.runs.size());
  NoRows rows;
  bool loaded = false;
  {
    TapScope tap(&job);
    // Crisp unless asked: the SVG's edges as the PNG render paints them.
    loaded = RasterLoad(input, job.width, job.height, options.smooth, rows, error);
  }
  if (job.written == kVxSvgWriteFailed) {
    error = "cannot write the SVG (disk full or the output closed?)";
    return false;
  }
  if (job.written != 1 && job.written != 0) {
    error = "cannot write the drawing as SVG: " + FilterErrorText(job.written);
    return false;
  }
  if (!loaded) return false;
  if (job.written == 0) {
    error = "the filter painted nothing to write";
    return false;
  }
  return true;
}

}  // namespace napcli
