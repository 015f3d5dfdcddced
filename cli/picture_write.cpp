#include "cli/picture_write.h"

#include "cli/painted_png.h"

namespace napcli {

bool WritePicture(const PictureSource& input, const PictureJob& job, OutputTarget& target,
                  bool replace, std::string& error) {
  int32_t width = 0;
  int32_t height = 0;
  bool written = false;
  switch (job.format) {
    case OutputFormat::kPng:
      // The filter's raster load paints on black; another background is painted here.
      written = job.render.background == 0
                    ? WritePng(input, target.stream(), job.render, width, height, error)
                    : WritePaintedPng(input, target.stream(), job.render, width, height, error);
      break;
    case OutputFormat::kSvg: written = WriteSvg(input, job.render, target.stream(), error); break;
    case OutputFormat::kWebp:
      written = WriteReplay(input, job.render, job.frames, target.stream(), error);
      break;
    case OutputFormat::kNone: error = "no output format"; break;
  }
  return written && target.Commit(replace, error);
}

}  // namespace napcli
