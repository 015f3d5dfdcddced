// Polygons that the SVG writer may gather into one path: a simple polygon (no edge meets
// another but its neighbours at their shared corner) fills the same under the nonzero rule
// as under even-odd, and simple polygons all drawn the same way round fill their union.
#pragma once

#include <cstddef>
#include <cstdint>

struct VxSvgPoint {
  int64_t x, y;   // thousandths of a pixel, on the tenths or coarser
};

enum class VxSvgPolygon {
  kClockwise,          // simple, clockwise on the screen (y down)
  kCounterClockwise,   // simple, the other way round
  kOther,              // crossing or touching itself, without area, or too long to tell cheaply
};

VxSvgPolygon VxSvgClassifyPolygon(const VxSvgPoint* points, size_t count);
