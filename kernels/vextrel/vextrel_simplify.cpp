#include "kernels/vextrel/vextrel_simplify.h"

#include <cmath>

namespace {

bool SamePixel(const VxPoint& a, const VxPoint& b) {
  // floor of a non-finite value never compares equal to a finite one, and NaN to nothing.
  return std::isfinite(a.x) && std::isfinite(a.y) && std::floor(a.x) == std::floor(b.x) &&
         std::floor(a.y) == std::floor(b.y);
}

bool Same(const VxPoint& a, const VxPoint& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

size_t VxCollapsePixelRuns(VxPoint* points, size_t count) {
  size_t kept = 0;
  size_t runStart = 0;   // index (in the kept points) of the current run's first point
  for (size_t i = 0; i < count; ++i) {
    const VxPoint p = points[i];
    if (kept > 0 && SamePixel(points[kept - 1], p)) {
      if (kept - runStart >= 2) {
        points[kept - 1] = p;   // the run's last point moves on
        continue;
      }
    } else {
      runStart = kept;
    }
    points[kept++] = p;
  }
  return kept;
}

size_t VxDropSpikes(VxPoint* points, size_t count) {
  size_t kept = 0;   // points[0..kept) is a path without repeats or spikes
  for (size_t i = 0; i < count; ++i) {
    const VxPoint p = points[i];
    if (kept > 0 && Same(points[kept - 1], p)) continue;
    if (kept > 1 && Same(points[kept - 2], p)) {
      --kept;   // out to points[kept - 1] and back: both edges go
      continue;
    }
    points[kept++] = p;
  }
  // The closing edge joins the two ends: repeats and spikes there, until none is left.
  size_t first = 0;
  while (kept - first >= 3) {
    const VxPoint& front = points[first];
    const VxPoint& back = points[kept - 1];
    if (Same(back, front) || Same(points[kept - 2], front)) {
      --kept;   // the last corner repeats the first, or is a spike out of it
    } else if (Same(back, points[first + 1])) {
      ++first;  // the first corner is a spike out of the last
    } else {
      break;
    }
  }
  if (kept - first < 3) return 0;   // no area is left
  for (size_t i = first; i < kept; ++i) points[i - first] = points[i];
  return kept - first;
}
