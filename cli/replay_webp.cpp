// `nap render --frames N`: the drawing replayed object by object as an
// animated WebP (cli/webp_frames.h: each frame the rectangle it changes). Frame i of N shows
// the first ceil(i·M/N) of the M objects, painted at the render size by the vector kernel's
// painter; 100 ms a frame, the last held 2 s, looping forever. A frame that changes no pixel
// adds its time to the one before it, so the file may hold fewer than N frames while the
// replay keeps its timing. `--frames` without N (frames -1): a frame per WAIT and per
// screen clear, as the filter names them in the drawing's layers, held as WAIT says.
#include <cairo.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "cli/drawing_layers.h"
#include "cli/host_load.h"
#include "cli/picture_write.h"
#include "cli/webp_frames.h"
#include "kernels/vextrel/vextrel_cairo.h"

namespace napcli {

namespace {

constexpr int kFrameMilliseconds = 100;
constexpr int kLastFrameMilliseconds = 2000;

struct SurfaceFree {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// Objects shown in frame i (1-based) of frames: ceil(i * objects / frames), in 64 bits.
int32_t ObjectsInFrame(int64_t i, int64_t objects, int64_t frames) {
  return static_cast<int32_t>((i * objects + frames - 1) / frames);
}

struct PlannedFrame {
  int32_t shown;          // objects painted
  int milliseconds;       // how long the frame stays
};

std::vector<PlannedFrame> PlanByCount(int32_t objects, int frames) {
  std::vector<PlannedFrame> plan;
  for (int i = 1; i <= frames; ++i) {
    plan.push_back({ObjectsInFrame(i, objects, frames),
                    i == frames ? kLastFrameMilliseconds : kFrameMilliseconds});
  }
  return plan;
}

// At most `most` of cuts, evenly spread over the page, the first and the last always kept:
// a dropped cut's hold goes to the kept frame before it, so the replay keeps its length.
std::vector<FrameCut> ThinCuts(const std::vector<FrameCut>& cuts, size_t most) {
  const size_t n = cuts.size();
  if (n <= most || most < 2) return cuts;
  std::vector<FrameCut> kept;
  size_t next = 0;   // the next cut kept
  for (size_t i = 0; i < n; ++i) {
    if (i == next) {
      kept.push_back(cuts[i]);
      const size_t k = kept.size();   // the k-th of most is at k * (n - 1) / (most - 1), rounded
      next = k < most ? (k * (n - 1) + (most - 1) / 2) / (most - 1) : n;
      continue;
    }
    int32_t& hold = kept.back().tenths;
    if (hold >= 0 && cuts[i].tenths >= 0) {
      hold = hold > INT32_MAX - cuts[i].tenths ? INT32_MAX : hold + cuts[i].tenths;
    }
  }
  return kept;
}

// A page's own frames, bounded so that a hostile page cannot make the replay endless: at most
// kMaxWaitFrames frames, evenly spread over the page (each costs a comparison with the frame
// before and the encoding of what it changed; no page of the public corpus cuts more than
// 173), of at most a minute each, so the timestamps stay far inside an int.
std::vector<PlannedFrame> PlanByWaits(const Drawing& drawing) {
  constexpr int kMaxMilliseconds = 60 * 1000;
  constexpr size_t kMaxWaitFrames = 256;
  const std::vector<FrameCut> cuts = ThinCuts(FrameCuts(drawing), kMaxWaitFrames);
  std::vector<PlannedFrame> plan;
  for (const FrameCut& cut : cuts) {
    const int64_t ms = cut.tenths < 0 ? kLastFrameMilliseconds : int64_t{cut.tenths} * 100;
    const int64_t held = ms < kFrameMilliseconds ? kFrameMilliseconds : ms;
    plan.push_back({cut.objects, static_cast<int>(held > kMaxMilliseconds ? kMaxMilliseconds
                                                                          : held)});
  }
  return plan;
}

}  // namespace

bool WriteReplay(const PictureSource& input, const RenderOptions& options, int frames,
                 std::FILE* out, std::string& error) {
  Drawing drawing;
  int32_t width = 0;
  int32_t height = 0;
  if (!LoadForPainting(input, options, drawing, width, height, error)) return false;
  const int32_t objects = drawing.ObjectCount();

  WebPConfig config;
  if (!WebPConfigInit(&config)) {
    error = "WebP library version mismatch";
    return false;
  }
  // Flat-coloured art: lossless keeps it exact and small; a low method keeps it quick.
  config.lossless = 1;
  config.quality = 50;
  config.method = 1;
  WebPFrames animation(width, height, config);
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "out of memory";
    return false;
  }

  const std::vector<PlannedFrame> plan =
      frames > 0 ? PlanByCount(objects, frames) : PlanByWaits(drawing);
  int32_t onSurface = 0;   // objects the surface shows: each frame paints only its new ones
  for (const PlannedFrame& frame : plan) {
    const int32_t shown = frame.shown;
    const int32_t first = shown >= onSurface ? onSurface : 0;
    const int32_t painted = VxPaintSurfaceFrom(surface.get(), drawing.get(), width, height,
                                               first, shown, options.background);
    onSurface = shown;
    if (painted != 1) {
      error = "cannot paint the drawing (painter result " + std::to_string(painted) + ")";
      return false;
    }
    cairo_surface_flush(surface.get());
    if (!animation.Add(cairo_image_surface_get_data(surface.get()),
                       cairo_image_surface_get_stride(surface.get()), frame.milliseconds,
                       error)) {
      return false;
    }
  }
  WebPData data;
  WebPDataInit(&data);
  if (!animation.Assemble(&data, error)) {
    WebPDataClear(&data);
    return false;
  }
  const bool ok = std::fwrite(data.bytes, 1, data.size, out) == data.size;
  if (!ok) error = "cannot write the WebP file";
  WebPDataClear(&data);
  return ok;
}

}  // namespace napcli
