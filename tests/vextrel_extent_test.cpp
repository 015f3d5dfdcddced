// The extent's choice of screen against the rule written out plainly: for each screen from the
// smallest, count the points inside its margins; the first that holds 80 % wins; otherwise the
// bounding box of the finite points. Point sets mix every screen, the margins' edges, the
// page's negative side, NaN and infinities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "kernels/vextrel/vextrel_extent.h"

namespace {

VxExtent PlainRule(const std::vector<VxPoint>& points) {
  if (points.empty()) return {0, 0, 256, 200};
  for (int length = 1; length <= 8; ++length) {
    const double p = std::ldexp(1.0, 3 * length - 1);
    const double h = p * 25 / 32;
    size_t inside = 0;
    for (const VxPoint& q : points) {
      if (q.x >= -p / 8 && q.x <= p * 9 / 8 && q.y >= -h / 8 && q.y <= h * 9 / 8) ++inside;
    }
    if (inside * 5 >= points.size() * 4) return {0, 0, p, h};
  }
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  for (const VxPoint& q : points) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  if (!(minX <= maxX)) return {0, 0, 256, 200};
  // Less than a unit wide or high: a unit about the centre.
  const double cx = (minX + maxX) / 2;
  const double cy = (minY + maxY) / 2;
  if (maxX - minX < 1) minX = cx - 0.5, maxX = cx + 0.5;
  if (maxY - minY < 1) minY = cy - 0.5, maxY = cy + 0.5;
  return {minX, minY, maxX, maxY};
}

double Coordinate(std::mt19937& rng, bool vertical) {
  const int length = std::uniform_int_distribution<int>(1, 9)(rng);   // 9: past every screen
  const double p = std::ldexp(1.0, 3 * length - 1) * (vertical ? 25.0 / 32 : 1.0);
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0: return -p / 8;        // the margins' edges, exactly
    case 1: return p * 9 / 8;
    case 2: return std::nextafter(p * 9 / 8, 1e300);
    case 3: return std::numeric_limits<double>::quiet_NaN();
    case 4: return std::numeric_limits<double>::infinity();
    default: return std::uniform_real_distribution<double>(-p / 4, p * 5 / 4)(rng);
  }
}

TEST(VextrelExtent, ChoiceMatchesThePlainRule) {
  std::mt19937 rng(20261222);
  for (int set = 0; set < 4000; ++set) {
    std::vector<VxPoint> points(std::uniform_int_distribution<size_t>(0, 12)(rng));
    for (VxPoint& q : points) q = {Coordinate(rng, false), Coordinate(rng, true)};
    SCOPED_TRACE(set);
    const VxExtent want = PlainRule(points);
    const VxExtent got = VxChooseExtentOver([&points](auto&& visit) {
      for (const VxPoint& q : points) {
        if (!visit(q.x, q.y)) return;
      }
    });
    EXPECT_EQ(got.minX, want.minX);
    EXPECT_EQ(got.minY, want.minY);
    EXPECT_EQ(got.maxX, want.maxX);
    EXPECT_EQ(got.maxY, want.maxY);
  }
}

}  // namespace
