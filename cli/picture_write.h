// One picture to one output in the format settled for it: a PNG (raster load), an SVG (the
// raster load's drawing, written by the vector kernel's SVG writer) or an animated WebP replay
// (vector load, painted by the vector kernel's painter).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/output_name.h"
#include "cli/picture_source.h"
#include "cli/render_png.h"
#include "cli/std_streams.h"
#include "kernels/vextrel/vextrel_svg.h"

namespace napcli {

struct PictureJob {
  OutputFormat format = OutputFormat::kPng;
  RenderOptions render;
  int frames = 0;   // WebP: the number of frames of the replay
};

bool WriteSvg(const PictureSource& input, const RenderOptions& options, std::FILE* out,
              std::string& error);
// The same with count runs of text over the drawing, invisible but selectable (the SVG's text
// layer; positions in the SVG's pixels, the render size): for the words of a page.
bool WriteSvg(const PictureSource& input, const RenderOptions& options,
              const VxSvgTextRun* textRuns, int32_t count, std::FILE* out, std::string& error);
bool WriteReplay(const PictureSource& input, const RenderOptions& options, int frames,
                 std::FILE* out, std::string& error);

// Writes input to target and commits it (replace: as OutputTarget::Commit).
bool WritePicture(const PictureSource& input, const PictureJob& job, OutputTarget& target,
                  bool replace, std::string& error);

}  // namespace napcli
