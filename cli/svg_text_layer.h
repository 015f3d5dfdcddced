// The words of a page as the SVG's text layer: each text run of the screen the page leaves,
// placed in the pixels of an SVG of the given size, for a browser's find and copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/picture_source.h"
#include "kernels/vextrel/vextrel_svg.h"

namespace napcli {

struct SvgTextLayer {
  std::vector<std::string> text;    // the runs' words; runs[i].utf8 points into text[i]
  std::vector<VxSvgTextRun> runs;
};

// The text layer of source for an SVG of width × height pixels; empty when the page has no
// words (or cannot be loaded: the drawing's own load reports that).
SvgTextLayer TextLayerOf(const PictureSource& source, int32_t width, int32_t height);

}  // namespace napcli
