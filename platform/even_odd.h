// Whether a point lies inside a polygon by the even-odd rule: the one test the filter (a DEF
// DRCS shape set into cells) and nap's text layer (a filled shape hiding the characters under
// it) both make.
#pragma once

#include <cstdint>

#include "platform/object_records.h"

// True when a ray from (x, y) towards +x crosses the closed outline of the n points an odd
// number of times. A point on a left or bottom edge counts as inside, on a right or top edge
// as outside, so two polygons sharing an edge never both hold a point of it. Fewer than three
// points hold nothing.
inline bool InsideEvenOdd(const VertexEntry* p, int32_t n, double x, double y) {
  bool inside = false;
  for (int32_t i = 0, j = n - 1; i < n; j = i++) {
    const VertexEntry& a = p[i];
    const VertexEntry& b = p[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}
