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

// The extent across the band axis of the closed outline's sides where they lie in the strip
// a..b along it (vertical: x in a..b, extent in y). False when no side reaches the strip.
bool StripExtent(const VertexEntry* pts, int32_t n, double a, double b, bool vertical,
                 double* low, double* high) {
  bool any = false;
  for (int32_t i = 0; i < n; ++i) {
    const VertexEntry& p = pts[i];
    const VertexEntry& q = pts[(i + 1) % n];
    const double p0 = vertical ? p.x : p.y;
    const double q0 = vertical ? q.x : q.y;
    const double p1 = vertical ? p.y : p.x;
    const double q1 = vertical ? q.y : q.x;
    if (std::max(p0, q0) < a || std::min(p0, q0) > b) continue;
    double t0 = 0.0;
    double t1 = 1.0;
    if (q0 != p0) {
      const double ta = (a - p0) / (q0 - p0);
      const double tb = (b - p0) / (q0 - p0);
      t0 = std::max(0.0, std::min(ta, tb));
      t1 = std::min(1.0, std::max(ta, tb));
    }
    for (const double t : {t0, t1}) {
      const double v = p1 + t * (q1 - p1);
      *low = any ? std::min(*low, v) : v;
      *high = any ? std::max(*high, v) : v;
      any = true;
    }
  }
  return any;
}
