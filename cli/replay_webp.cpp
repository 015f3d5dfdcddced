// `nap render --frames N`: the drawing replayed object by object as an
// animated WebP (libwebpmux's WebPAnimEncoder). Frame i of N shows the first ceil(i·M/N) of
// the M objects, painted at the render size by the vector kernel's painter; 100 ms a frame,
// the last held 2 s, looping forever. The encoder folds a frame that changes no pixel into
// the one before it (its time added there), so the file may hold fewer than N frames while
// the replay keeps its timing. `--frames` without N (frames -1): a frame per WAIT and per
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
#include "kernels/vextrel/vextrel_cairo.h"

namespace napcli {

namespace {

constexpr int kFrameMilliseconds = 100;
constexpr int kLastFrameMilliseconds = 2000;

struct EncoderFree {
  void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};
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
// kMaxWaitFrames frames, evenly spread over the page (each frame costs the encoder a pass over
// the whole picture; no page of the public corpus cuts more than 173), of at most a minute
// each, so the timestamps stay far inside an int.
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

  WebPAnimEncoderOptions animOptions;
  WebPConfig config;
  if (!WebPAnimEncoderOptionsInit(&animOptions) || !WebPConfigInit(&config)) {
    error = "WebP library version mismatch";
    return false;
  }
  animOptions.anim_params.loop_count = 0;   // forever
  animOptions.anim_params.bgcolor = 0xFF000000;
  // Flat-coloured art: lossless keeps it exact and small; a low method keeps it quick.
  config.lossless = 1;
  config.quality = 50;
  config.method = 1;
  std::unique_ptr<WebPAnimEncoder, EncoderFree> encoder(
      WebPAnimEncoderNew(width, height, &animOptions));
  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (!encoder || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "out of memory";
    return false;
  }

  const std::vector<PlannedFrame> plan =
      frames > 0 ? PlanByCount(objects, frames) : PlanByWaits(drawing);
  int timestamp = 0;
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
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) {
      error = "WebP library version mismatch";
      return false;
    }
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    // cairo's RGB24 is a native 0x00RRGGBB word: B, G, R, X bytes on little-endian hosts.
    const uint8_t* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const int imported = WebPPictureImportBGRX(&picture, pixels, stride);
#else
    const int imported = WebPPictureImportRGBX(&picture, pixels + 1, stride);   // X, R, G, B
#endif
    const int added = imported && WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config);
    WebPPictureFree(&picture);
    if (!added) {
      error = std::string("WebP encoder: ") + WebPAnimEncoderGetError(encoder.get());
      return false;
    }
    timestamp += frame.milliseconds;
  }
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) ||
      !WebPAnimEncoderAssemble(encoder.get(), &data)) {
    error = std::string("WebP encoder: ") + WebPAnimEncoderGetError(encoder.get());
    WebPDataClear(&data);
    return false;
  }

  const bool ok = std::fwrite(data.bytes, 1, data.size, out) == data.size;
  if (!ok) error = "cannot write the WebP file";
  WebPDataClear(&data);
  return ok;
}

}  // namespace napcli
