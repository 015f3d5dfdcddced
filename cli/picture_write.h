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

namespace napcli {

struct PictureJob {
  OutputFormat format = OutputFormat::kPng;
  RenderOptions render;
  int frames = 0;   // WebP: the number of frames of the replay
};

// The picture as SVG, with the page's words over the drawing as an invisible, selectable text
// layer (svg_text_layer.h).
bool WriteSvg(const PictureSource& input, const RenderOptions& options, std::FILE* out,
              std::string& error);
bool WriteReplay(const PictureSource& input, const RenderOptions& options, int frames,
                 std::FILE* out, std::string& error);

// Writes input to target and commits it (replace: as OutputTarget::Commit).
bool WritePicture(const PictureSource& input, const PictureJob& job, OutputTarget& target,
                  bool replace, std::string& error);

}  // namespace napcli
