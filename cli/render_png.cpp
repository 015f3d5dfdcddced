#include "cli/render_png.h"

#include <algorithm>

#include "cli/commands.h"
#include "cli/host_load.h"
#include "cli/output_file.h"
#include "cli/png_rows.h"
#include "cli/size_arg.h"

namespace napcli {

namespace {

// Starts the encoder at the first row, so that a size the imaging kernel refuses is reported
// in its words rather than the encoder's.
class PngSink final : public RowSink {
 public:
  PngSink(PngRowWriter& writer, std::FILE* out, int32_t width, int32_t height)
      : writer_(writer), out_(out), width_(width), height_(height) {}
  bool Row(const uint8_t* rgb, int32_t row, std::string& error) override {
    if (row == 0 && !writer_.Begin(out_, static_cast<uint32_t>(width_),
                                   static_cast<uint32_t>(height_), error)) {
      return false;
    }
    return writer_.Row(rgb, error);
  }

 private:
  PngRowWriter& writer_;
  std::FILE* out_;
  int32_t width_;
  int32_t height_;
};

}  // namespace

bool ResolveRenderSize(const PictureSource& input, const RenderOptions& options, int32_t& width,
                       int32_t& height, std::string& error) {
  PictureQuery query;
  if (options.width > 0 && options.height > 0) {
    query.width = options.width;
    query.height = options.height;
    query.sizeMode = 1;
  } else if (options.stretch) {
    // A stretched screen has no aspect of its own: a period screen's 4:3.
    query.width = options.width > 0 ? options.width : options.fitSide;
    query.height = std::max(query.width * 3 / 4, 1);
    query.sizeMode = 1;
  } else if (options.width > 0) {
    // Fitted into a box as tall as a bitmap may be, the width is the one asked for.
    query.width = options.width;
    query.height = kMaxBitmapSide;
    query.sizeMode = kAdjustingSizeMode;
  } else {
    query.width = options.fitSide;
    query.height = options.fitSide;
    query.sizeMode = kAdjustingSizeMode;
  }
  PictureInfo info{};
  if (!QueryPicture(input, query, info, error)) return false;
  width = info.width;
  height = info.height;
  return CheckSizeLimit(width, height, error);   // before any pixel is painted
}

bool WritePng(const PictureSource& input, std::FILE* out, const RenderOptions& options,
              int32_t& width, int32_t& height, std::string& error) {
  if (!ResolveRenderSize(input, options, width, height, error)) return false;
  PngRowWriter writer;
  PngSink sink(writer, out, width, height);
  if (!RasterLoad(input, width, height, options.smooth, sink, error)) return false;
  return writer.Finish(error);
}

bool RenderPng(const PictureSource& input, int folderFd, const std::string& name,
               const RenderOptions& options, bool replace, int32_t& width, int32_t& height,
               std::string& error) {
  OutputFile output;
  if (!output.Open(folderFd, name, error)) return false;
  if (!WritePng(input, output.stream(), options, width, height, error)) return false;
  return output.Commit(replace, error);
}

}  // namespace napcli

namespace napcli {

bool LoadForPainting(const PictureSource& input, const RenderOptions& options, Drawing& drawing,
                     int32_t& width, int32_t& height, std::string& error) {
  if (!ResolveRenderSize(input, options, width, height, error)) return false;
  if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
    error = "bitmap size out of range";   // the imaging kernel's limits, kept for every surface
    return false;
  }
  if (!drawing.Init(error) || !VectorLoad(input, drawing, error)) return false;
  if (options.smooth) drawing.get()->paintFlag = 1;
  // A bound the load met leaves the picture as far as it went: painted, and named by the
  // command from the load's findings (VerdictScope), as for a raster render.
  return true;
}

}  // namespace napcli
