// The even-odd point test that DEF DRCS cells and nap's hidden text both use: one table of
// shapes and points, covering the cases where a different rule or a different edge convention
// would answer otherwise (a hole made by crossing, a concave notch, points on each edge, a
// vertex level with the point, too few points).
#include <gtest/gtest.h>

#include <vector>

#include "platform/even_odd.h"

namespace {

std::vector<VertexEntry> Points(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<VertexEntry> v;
  for (const auto& [x, y] : xy) v.push_back({x, y, 0.0, 0});
  return v;
}

struct EvenOddCase {
  const char* name;
  std::vector<VertexEntry> shape;
  double x;
  double y;
  bool inside;
};

TEST(EvenOdd, PointsAgainstShapes) {
  const auto square = Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const auto clockwise = Points({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  // A five-pointed star drawn in one stroke: its centre is crossed twice, so it is a hole.
  const auto star = Points({{5, 0}, {8, 10}, {0, 4}, {10, 4}, {2, 10}});
  // A U: the notch between its arms is outside.
  const auto u = Points({{0, 0}, {9, 0}, {9, 9}, {6, 9}, {6, 3}, {3, 3}, {3, 9}, {0, 9}});
  const auto diamond = Points({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
  const EvenOddCase cases[] = {
      {"square middle", square, 5, 5, true},
      {"square outside", square, 15, 5, false},
      {"either way round", clockwise, 5, 5, true},
      {"left edge holds", square, 0, 5, true},
      {"right edge does not", square, 10, 5, false},
      {"bottom edge holds", square, 5, 0, true},
      {"top edge does not", square, 5, 10, false},
      {"star point", star, 5, 1.5, true},
      {"star centre is a hole", star, 5, 5.5, false},
      {"U arm", u, 1.5, 6, true},
      {"U notch", u, 4.5, 6, false},
      {"U base", u, 4.5, 1.5, true},
      {"level with a vertex, inside", diamond, 5, 5, true},
      {"level with a vertex, outside", diamond, -1, 5, false},
      {"level with the top vertex", diamond, 5, 10, false},
      {"a line holds nothing", Points({{0, 0}, {10, 10}}), 5, 5, false},
      {"no points", {}, 0, 0, false},
  };
  for (const EvenOddCase& c : cases) {
    EXPECT_EQ(InsideEvenOdd(c.shape.data(), static_cast<int32_t>(c.shape.size()), c.x, c.y),
              c.inside)
        << c.name;
  }
}

}  // namespace
