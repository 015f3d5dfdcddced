// Simple polygons and their turn (vextrel_svg_polygons.h). Every pair of edges is tested, so
// only polygons of up to kMostPoints corners are told apart; longer ones count as other and
// keep a path of their own. The arithmetic is exact: coordinates in hundredths of a pixel stay
// below 2^24 inside the walker's band, so the cross products are exact in doubles.
#include "kernels/vextrel/vextrel_svg_polygons.h"

#include <algorithm>

namespace {

constexpr size_t kMostPoints = 64;

struct P {
  double x, y;
};

double Cross(const P& a, const P& b, const P& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// c on the segment a-b, given that the three are collinear.
bool Within(const P& a, const P& b, const P& c) {
  return std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= c.y &&
         c.y <= std::max(a.y, b.y);
}

// Segments a-b and c-d share a point.
bool Meet(const P& a, const P& b, const P& c, const P& d) {
  const int d1 = Sign(Cross(c, d, a));
  const int d2 = Sign(Cross(c, d, b));
  const int d3 = Sign(Cross(a, b, c));
  const int d4 = Sign(Cross(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && Within(c, d, a)) || (d2 == 0 && Within(c, d, b)) ||
         (d3 == 0 && Within(a, b, c)) || (d4 == 0 && Within(a, b, d));
}

}  // namespace

VxSvgPolygon VxSvgClassifyPolygon(const VxSvgPoint* points, size_t count) {
  if (count > kMostPoints) return VxSvgPolygon::kOther;
  P p[kMostPoints];
  size_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    const P q = {static_cast<double>(points[i].x / 10), static_cast<double>(points[i].y / 10)};
    if (n > 0 && q.x == p[n - 1].x && q.y == p[n - 1].y) continue;   // a repeated corner
    p[n++] = q;
  }
  while (n > 1 && p[n - 1].x == p[0].x && p[n - 1].y == p[0].y) --n;
  if (n < 3) return VxSvgPolygon::kOther;
  for (size_t i = 0; i < n; ++i) {
    const P& a = p[i];
    const P& b = p[(i + 1) % n];
    // The next edge must not fold back along this one.
    const P& c = p[(i + 2) % n];
    if (Cross(a, b, c) == 0 && (c.x - b.x) * (b.x - a.x) + (c.y - b.y) * (b.y - a.y) <= 0) {
      return VxSvgPolygon::kOther;
    }
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;   // neighbours across the first corner
      if (Meet(a, b, p[j], p[(j + 1) % n])) return VxSvgPolygon::kOther;
    }
  }
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  }
  if (area == 0) return VxSvgPolygon::kOther;
  return area > 0 ? VxSvgPolygon::kClockwise : VxSvgPolygon::kCounterClockwise;
}
