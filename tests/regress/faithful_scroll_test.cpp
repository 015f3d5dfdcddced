// Regressions of the faithful reading's scroll mode on real pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reading_load.h"

namespace {

struct Box {
  double x1, y1, x2, y2;
  std::string brush;
};

// The filled boxes of a vector load's dump, in drawing order.
std::vector<Box> BoxesOf(const std::string& dump) {
  std::vector<Box> boxes;
  std::istringstream lines(dump);
  std::string line;
  while (std::getline(lines, line)) {
    Box b{};
    char brush[8] = {};
    if (std::sscanf(line.c_str(), "rect (%lf,%lf)-(%lf,%lf)", &b.x1, &b.y1, &b.x2, &b.y2) != 4) {
      continue;
    }
    const size_t at = line.find("brush #");
    if (at == std::string::npos || std::sscanf(line.c_str() + at, "brush #%6s", brush) != 1) {
      continue;
    }
    b.brush = brush;
    boxes.push_back(b);
  }
  return boxes;
}

// Four boxes in entries 1 to 4: a large and a small one inside the FIELD set after them, one
// outside it, and one across its lower left corner; then SCROLL ON and the line feeds.
std::string ScrollPage(int lineFeeds, bool scrollOn = true) {
  std::string hex =
      "0E 3E 40 3C 40 40 40 3E 44 3C 52 52 52 3E 48 3C 64 64 64 3E 4C 3C 49 49 49 "
      "3E 50 3C 76 76 76 "
      "3E 44 24 49 49 6D 31 40 76 5B "    // entry 1: (0.3, 0.3), 0.2 by 0.2
      "3E 4C 24 51 58 50 31 40 49 6D "    // entry 3: (0.6, 0.25), 0.05 by 0.05
      "3E 48 24 40 5B 52 31 40 49 6D "    // entry 2: (0.1, 0.1), outside the field
      "3E 50 24 40 64 76 31 40 63 72 "    // entry 4: (0.15, 0.15), 0.15 by 0.1, across it
      "38 48 46 43 51 44 46";             // FIELD (0.25, 0.2), 0.5 by 0.4
  if (scrollOn) hex += " 1B 57";
  for (int i = 0; i < lineFeeds; ++i) hex += " 0A";
  return hex;
}

bool Same(const Box& a, double x1, double y1, double x2, double y2) {
  constexpr double kNear = 1e-6;
  return std::abs(a.x1 - x1) < kNear && std::abs(a.y1 - y1) < kNear &&
         std::abs(a.x2 - x2) < kNear && std::abs(a.y2 - y2) < kNear;
}

// PP3 moved graphics with the text in scroll mode (probe "scroll", docs/real-pages.md): each
// line feed at the field's last row moved everything inside the FIELD up a row, boxes drawn
// before SCROLL ON too, the part of a box across the field's edge cut to it and moved, the
// rest of that box and a box outside the field left where they were; after nine line feeds
// the boxes inside were gone. Only characters drawn in scroll mode had moved, and
// a scroll with none kept did nothing.
TEST(RegressFaithfulScroll, AScrollMovesTheBoxesInTheField) {
  const std::vector<Box> drawn = BoxesOf(VectorLoadIn("faithful", ScrollPage(0)).dump);
  ASSERT_EQ(drawn.size(), 4u);
  const Box& large = drawn[0];
  const Box& small = drawn[1];
  const Box& outside = drawn[2];
  const Box& across = drawn[3];

  const std::string dump = VectorLoadIn("faithful", ScrollPage(1)).dump;
  const std::vector<Box> once = BoxesOf(dump);
  // The field cleared, then the large, the small and the cut box drawn a row higher.
  ASSERT_EQ(once.size(), 8u) << dump;
  const Box& field = once[4];
  EXPECT_LT(field.x1, large.x1);
  EXPECT_GT(field.y2, large.y2);
  const double row = once[5].y1 - large.y1;
  EXPECT_GT(row, 0) << dump;
  EXPECT_TRUE(Same(once[5], large.x1, large.y1 + row, large.x2, large.y2 + row)) << dump;
  EXPECT_EQ(once[5].brush, large.brush);
  EXPECT_TRUE(Same(once[6], small.x1, small.y1 + row, small.x2, small.y2 + row)) << dump;
  EXPECT_EQ(once[6].brush, small.brush);
  EXPECT_TRUE(Same(once[7], field.x1, field.y1 + row, across.x2, across.y2 + row)) << dump;
  EXPECT_EQ(once[7].brush, across.brush);
  for (size_t i = 4; i < once.size(); ++i) EXPECT_NE(once[i].brush, outside.brush) << dump;

  // Nine rows on, the large and the small box have left the field; twelve rows on (past the
  // field's ten and a fifth) all of it has: nothing is drawn after the last clear.
  const auto afterLastClear = [&field](const std::vector<Box>& boxes) {
    std::vector<Box> after;
    for (const Box& b : boxes) {
      if (Same(b, field.x1, field.y1, field.x2, field.y2) && b.brush == field.brush) {
        after.clear();
      } else {
        after.push_back(b);
      }
    }
    return after;
  };
  for (const Box& b : afterLastClear(BoxesOf(VectorLoadIn("faithful", ScrollPage(9)).dump))) {
    EXPECT_NE(b.brush, large.brush);
    EXPECT_NE(b.brush, small.brush);
    EXPECT_EQ(b.brush, across.brush);
  }
  EXPECT_TRUE(afterLastClear(BoxesOf(VectorLoadIn("faithful", ScrollPage(12)).dump)).empty());
}

// Line feeds outside scroll mode draw nothing more, and the compatible reading never scrolls.
TEST(RegressFaithfulScroll, WithoutScrollModeLineFeedsMoveNothing) {
  const std::string still = VectorLoadIn("faithful", ScrollPage(0, false)).dump;
  EXPECT_EQ(VectorLoadIn("faithful", ScrollPage(12, false)).dump, still);
  EXPECT_EQ(VectorLoadIn("compatible", ScrollPage(12)).dump,
            VectorLoadIn("compatible", ScrollPage(0, false)).dump);
}

}  // namespace
