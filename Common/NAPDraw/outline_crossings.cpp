// The crossings of a closed outline with a line (outline_crossings.h).
#include "Common/NAPDraw/outline_crossings.h"

#include <algorithm>

int32_t Crossings(const VertexEntry* pts, int32_t n, double c, bool vertical, double* out) {
  int32_t k = 0;
  for (int32_t i = 0; i < n && k < kMaxCrossings; ++i) {
    const VertexEntry& a = pts[i];
    const VertexEntry& b = pts[(i + 1) % n];
    const double a0 = vertical ? a.x : a.y;
    const double b0 = vertical ? b.x : b.y;
    if ((a0 <= c) == (b0 <= c)) continue;   // half-open: a vertex on the line counts once
    const double t = (c - a0) / (b0 - a0);
    const double a1 = vertical ? a.y : a.x;
    const double b1 = vertical ? b.y : b.x;
    out[k++] = a1 + t * (b1 - a1);
  }
  std::sort(out, out + k);
  return k;
}
