// Regressions of the faithful reading's two-byte JIS X 0208 text (ESC $ @, ESC $ B).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reading_load.h"

namespace {

struct Part {
  double left;
  double bottom;
};

// The lower left corner of each object of a dump, from the coordinates it lists.
std::vector<Part> Parts(const std::string& dump) {
  std::vector<Part> parts;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    Part p{1e9, 1e9};
    for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
      const char* s = line.c_str() + at + 1;
      char* end = nullptr;
      const double x = std::strtod(s, &end);
      const double y = std::strtod(end + 1, nullptr);
      p.left = std::min(p.left, x);
      p.bottom = std::min(p.bottom, y);
    }
    parts.push_back(p);
  }
  return parts;
}

// Japanese pages designate JIS X 0208 into G0 and send its codes as byte pairs; each byte came
// out as a hollow replacement box, so a line ran twice its length, out of its panel. A pair is
// one character now, its glyph (a 16-dot bitmap) drawn in one character field as a DRCS
// character is: two codes 0x3021 take two fields, the second the first moved along the line.
TEST(RegressFaithfulJis, APairOfBytesIsOneGlyphInOneField) {
  const std::vector<Part> one = Parts(VectorLoadIn("faithful", "0F 1B 24 40 30 21").dump);
  ASSERT_GT(one.size(), 4u);   // the glyph's runs, not a box's four sides
  const std::vector<Part> two = Parts(VectorLoadIn("faithful", "0F 1B 24 40 30 21 30 21").dump);
  ASSERT_EQ(two.size(), 2 * one.size());
  const double step = two[one.size()].left - two[0].left;
  EXPECT_GT(step, 0.0);
  for (size_t i = 0; i < one.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(two[i].left, one[i].left, 1e-6);
    EXPECT_NEAR(two[one.size() + i].left - two[i].left, step, 1e-6);
    EXPECT_NEAR(two[one.size() + i].bottom, two[i].bottom, 1e-6);
  }
  // ESC $ B names the same set; a space between two codes is one field and no pair.
  EXPECT_EQ(Parts(VectorLoadIn("faithful", "0F 1B 24 42 30 21").dump).size(), one.size());
  EXPECT_EQ(Parts(VectorLoadIn("faithful", "0F 1B 24 40 30 21 20 30 21").dump).size(),
            2 * one.size());
}

}  // namespace
