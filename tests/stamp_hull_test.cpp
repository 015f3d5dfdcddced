// The quick hull of a stamped pel against the general hull of its eight corners: the same
// points in the same order for every direction of the segment, pels of every shape (a box, a
// slanted pen, negative sides, one point, a flat pel), and the segment of no length.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Common/NAPDraw/stamp_hull.h"

namespace {

struct Pel {
  const char* name;
  HullPoint u;
  HullPoint v;
};

constexpr Pel kPels[] = {
    {"box 3 x 2", {3, 0}, {0, 2}},
    {"box with negative sides", {-3, 0}, {0, -2}},
    {"box, left and up", {-2, 0}, {0, 5}},
    {"slanted pen", {4, 1}, {-1, 3}},
    {"slanted pen, sides swapped", {-1, 3}, {4, 1}},
    {"fractional pen", {0.375, 0.125}, {-0.0625, 0.5}},
    {"one point", {0, 0}, {0, 0}},
    {"flat pel across", {3, 0}, {0, 0}},
    {"flat pel up", {0, 0}, {0, 2}},
    {"pel of parallel sides", {2, 1}, {4, 2}},
};

// The corners as the stamping builders list them: a, a + u, a + v, a + u + v, then from b.
int32_t SlowHull(HullPoint a, HullPoint b, HullPoint u, HullPoint v, HullPoint* out) {
  HullPoint c[8];
  const HullPoint ends[2] = {a, b};
  for (int32_t i = 0; i < 2; ++i) {
    c[4 * i] = ends[i];
    c[4 * i + 1] = {ends[i].x + u.x, ends[i].y + u.y};
    c[4 * i + 2] = {ends[i].x + v.x, ends[i].y + v.y};
    c[4 * i + 3] = {ends[i].x + u.x + v.x, ends[i].y + u.y + v.y};
  }
  return ConvexHull(c, 8, out);
}

std::string Text(const HullPoint* p, int32_t n) {
  std::string s;
  for (int32_t i = 0; i < n; ++i) {
    s += "(" + std::to_string(p[i].x) + ", " + std::to_string(p[i].y) + ") ";
  }
  return s;
}

TEST(StampHull, EqualsTheHullOfTheCornersForEveryPelAndDirection) {
  const HullPoint a = {10, 7};
  for (const Pel& pel : kPels) {
    for (int32_t dx = -9; dx <= 9; ++dx) {
      for (int32_t dy = -9; dy <= 9; ++dy) {
        SCOPED_TRACE(std::string(pel.name) + ", segment (" + std::to_string(dx) + ", " +
                     std::to_string(dy) + ")");
        const HullPoint b = {a.x + dx, a.y + dy};
        HullPoint slow[16];
        HullPoint quick[16];
        const int32_t n = SlowHull(a, b, pel.u, pel.v, slow);
        const int32_t k = StampHull(a, b, pel.u, pel.v, quick);
        ASSERT_EQ(Text(quick, k), Text(slow, n));
      }
    }
  }
}

TEST(StampHull, ABoxMovedAlongASlantIsAHexagonFromItsLeastCorner) {
  HullPoint out[16];
  ASSERT_EQ(StampHull({0, 0}, {5, 2}, {1, 0}, {0, 1}, out), 6);
  const HullPoint want[6] = {{0, 0}, {1, 0}, {6, 2}, {6, 3}, {5, 3}, {0, 1}};
  EXPECT_EQ(Text(out, 6), Text(want, 6));
}

TEST(StampHull, ABoxMovedAlongItsSideIsOneLongerBox) {
  HullPoint out[16];
  ASSERT_EQ(StampHull({0, 0}, {-5, 0}, {1, 0}, {0, 1}, out), 4);
  const HullPoint want[4] = {{-5, 0}, {1, 0}, {1, 1}, {-5, 1}};
  EXPECT_EQ(Text(out, 4), Text(want, 4));
}

}  // namespace
