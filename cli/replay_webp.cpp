// `nap render --frames N FILE -o OUT.webp`: the drawing replayed object by object as an
// animated WebP (libwebpmux's WebPAnimEncoder). Frame i of N shows the first ceil(i·M/N) of
// the M objects, painted at the render size by the vector kernel's painter; 100 ms a frame,
// the last held 2 s, looping forever. The encoder folds a frame that changes no pixel into
// the one before it (its time added there), so the file may hold fewer than N frames while
// the replay keeps its timing.
#include <cairo.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "cli/host_load.h"
#include "cli/output_file.h"
#include "cli/render_png.h"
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

bool WriteReplay(const RenderCommand& command, const std::string& input, std::string& error) {
  RenderOptions options;
  options.width = command.size.given ? command.size.width : 0;
  options.height = command.size.given ? command.size.height : 0;
  options.smooth = command.smooth;
  options.stretch = command.screen.stretch;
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

  int timestamp = 0;
  for (int i = 1; i <= command.frames; ++i) {
    const int32_t shown = ObjectsInFrame(i, objects, command.frames);
    const int32_t painted = VxPaintSurface(surface.get(), drawing.get(), width, height, shown);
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
    timestamp += i == command.frames ? kLastFrameMilliseconds : kFrameMilliseconds;
  }
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) ||
      !WebPAnimEncoderAssemble(encoder.get(), &data)) {
    error = std::string("WebP encoder: ") + WebPAnimEncoderGetError(encoder.get());
    WebPDataClear(&data);
    return false;
  }

  FolderRef folder;
  std::string name;
  OutputFile output;
  bool ok = OpenParentFolder(command.output, folder, name, error) &&
            output.Open(folder.fd(), name, error);
  if (ok && std::fwrite(data.bytes, 1, data.size, output.stream()) != data.size) {
    error = "cannot write the WebP file";
    ok = false;
  }
  WebPDataClear(&data);
  return ok && output.Commit(/*replace=*/true, error);
}

}  // namespace

int RunReplay(const RenderCommand& command) {
  if (command.inputs.size() != 1 || command.output.empty() || !command.outDir.empty()) {
    ReportError("", "--frames takes one FILE and -o OUT.webp");
    return kExitUsage;
  }
  std::string error;
  if (!WriteReplay(command, command.inputs.front(), error)) {
    ReportError(command.inputs.front(), error);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace napcli
