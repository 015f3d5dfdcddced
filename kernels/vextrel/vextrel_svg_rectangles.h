// The rectangles of one colour's group in the SVG writer: rows of cells that repeat a fixed
// step apart (pattern fills) become dashed lines, the others one path, each drawn right,
// down, left and closed, so that the nonzero rule gives their union.
#pragma once

#include <cstdint>
#include <vector>

#include "kernels/vextrel/vextrel_svg_out.h"

struct VxSvgRectangle {
  int64_t x, y, width, height;   // thousandths of a pixel; width and height above 0
};

// Writes rectangles in color.
void VxSvgWriteRectangles(const std::vector<VxSvgRectangle>& rectangles, uint32_t color,
                          VxSvgOut& out);
