// The SVG writer's text layer: runs of text over the drawing, transparent but selectable, so
// that a browser's find and copy reach words that the picture draws as strokes.
#pragma once

#include <cstdint>

#include "kernels/vextrel/vextrel_svg.h"
#include "kernels/vextrel/vextrel_svg_out.h"

// Writes the count runs as one group of <text> elements (nothing for none).
void VxSvgWriteTextLayer(const VxSvgTextRun* runs, int32_t count, VxSvgText& out);
