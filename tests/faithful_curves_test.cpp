// Circles and arcs of the faithful reading's raster loads, pixel for pixel as PP3's screen drew
// them (here on a 512 x 400 bitmap, 4 units a pixel both ways): outlines lit column by column and row by row on an ellipse with its centre
// on the nearest pixel, the radius across cut down and the radius down rounded, the pel stamped
// from each lit pixel; an arc kept on its intermediate point's side of the chord; a filled
// circle the pixels whose centres lie in that same ellipse, without the pel round it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

// The pixels of a 512 x 400 raster load that are not black, as (x, y) from the top left.
std::vector<std::pair<int, int>> LitPixels(const char* hex) {
  constexpr int kWidth = 512;
  constexpr int kHeight = 400;
  const ReadingScope scope("faithful", nullptr);
  LoadOptions options;
  options.width = kWidth;
  options.height = kHeight;
  const LoadOutcome out = RunLoad(Entry::kRaster, Hex(hex), options);
  EXPECT_EQ(out.result, 1);
  const int rowBytes = ((24 * kWidth + 31) / 32) * 4;
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = out.pixels.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
      if (p[0] > 128 || p[1] > 128 || p[2] > 128) lit.push_back({x, y});
    }
  }
  return lit;
}

struct Extent {
  int left;
  int right;
  int top;
  int bottom;
};

Extent ExtentOf(const std::vector<std::pair<int, int>>& lit) {
  Extent e{1 << 20, -1, 1 << 20, -1};
  for (const auto& [x, y] : lit) {
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
  }
  return e;
}

// Runs of lit pixels in each row.
std::map<int, int> RunsPerRow(const std::vector<std::pair<int, int>>& lit) {
  std::map<int, std::vector<int>> columns;
  for (const auto& [x, y] : lit) columns[y].push_back(x);
  std::map<int, int> runs;
  for (auto& [y, xs] : columns) {
    std::sort(xs.begin(), xs.end());
    int n = 1;
    for (size_t i = 1; i < xs.size(); ++i) n += xs[i] != xs[i - 1] + 1;
    runs[y] = n;
  }
  return runs;
}

// A black screen, four-byte operands (steps of 1/2048) and the pel, then the curve. The circle
// is SET & ARC from (520, 817) over the diameter (710, 0): centre (875, 817), radius 355, which
// is 88.75 pixels: cut to 88 across and rounded to 89 down; the centre (218.75, 194.75) lies
// nearest pixel (219, 195).
constexpr char kPelOnePixel[] = "20 48 21 4D 40 40 40 40 ";
constexpr char kPelThreePixels[] = "20 48 21 4D 40 40 49 49 ";   // 9 units: 2.25 pixels
constexpr char kCircle[] = "2E 49 44 4E 41 48 58 40 70";
constexpr char kFilledCircle[] = "2F 49 44 4E 41 48 58 40 70";
// An arc of the same circle, clockwise from (662, 1101) through (1088, 1101) to (1159, 1030):
// 127 to 37 degrees over the top.
constexpr char kUpperArc[] = "2E 4A 51 51 75 40 70 68 50 47 4E 47 79";

struct CurveCase {
  const char* name;
  std::string hex;
  Extent extent;
};

TEST(FaithfulCurves, ExtentsOnThePeriodScreen) {
  const CurveCase cases[] = {
      {"outlined circle: 219 -/+ 88 across, 195 -/+ 89 down",
       std::string(kPelOnePixel) + kCircle, {131, 307, 106, 284}},
      {"the pel of 3 pixels stamped rightward and upward from the outline",
       std::string(kPelThreePixels) + kCircle, {131, 309, 104, 284}},
      {"an arc keeps the outline's pixels on its intermediate point's side of the chord",
       std::string(kPelOnePixel) + kUpperArc, {167, 289, 106, 141}},
      // The outline's ellipse, not the circle as it lies (88.75 pixels about (218.75,
      // 194.75), which would lose the top and bottom rows): PP3 fills discs so (probes of
      // diameters 40 to 60/256 across and down); the pel adds nothing round a filled circle.
      {"filled circle: the pixel centres inside the outline's ellipse, no pel round it",
       std::string(kPelThreePixels) + kFilledCircle, {131, 307, 106, 284}},
      // SET & ARC FILLED from (600, 801) over (470, 0): radius 58.75 pixels about (208.75,
      // 198.75), as the probe of diameter 47/256 lay on PP3's screen: 209 -/+ 58 across and
      // 199 -/+ 59 down (as it lies, rows 141 to 257 only).
      {"filled circle centred between pixels: on the nearest, 58 across and 59 down",
       std::string(kPelOnePixel) + "2F 49 4C 5C 41 40 78 50 70", {151, 267, 140, 258}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Extent e = ExtentOf(LitPixels(c.hex.c_str()));
    EXPECT_EQ(e.left, c.extent.left);
    EXPECT_EQ(e.right, c.extent.right);
    EXPECT_EQ(e.top, c.extent.top);
    EXPECT_EQ(e.bottom, c.extent.bottom);
  }
}

// The outline is one pixel thick with the smallest pel: every row but the top and bottom ones
// holds two runs, the leftmost and rightmost pixels of the row's own crossing.
TEST(FaithfulCurves, OutlineIsOnePixelThick) {
  const auto lit = LitPixels((std::string(kPelOnePixel) + kCircle).c_str());
  const std::map<int, int> runs = RunsPerRow(lit);
  ASSERT_EQ(runs.size(), 284u - 106u + 1u);
  for (const auto& [y, n] : runs) {
    SCOPED_TRACE(y);
    EXPECT_EQ(n, y == 106 || y == 284 ? 1 : 2);
  }
  // At the centre row the curve lies 88 columns either side, one pixel each.
  EXPECT_EQ(std::count(lit.begin(), lit.end(), std::make_pair(131, 195)), 1);
  EXPECT_EQ(std::count(lit.begin(), lit.end(), std::make_pair(132, 195)), 0);
  EXPECT_EQ(std::count(lit.begin(), lit.end(), std::make_pair(307, 195)), 1);
  EXPECT_EQ(lit.size(), 500u);
}

// A filled circle is solid: one run a row, reaching the outline's pixels on it (PP3's discs
// do; the centres inside the ellipse alone are 24599 pixels, about pi x 88 x 89).
TEST(FaithfulCurves, FilledCircleIsOneRunARow) {
  const auto lit = LitPixels((std::string(kPelThreePixels) + kFilledCircle).c_str());
  const std::map<int, int> runs = RunsPerRow(lit);
  ASSERT_EQ(runs.size(), 284u - 106u + 1u);
  EXPECT_EQ(lit.size(), 24863u);   // each row from the outline's first pixel to its last
  for (const auto& [y, n] : runs) {
    SCOPED_TRACE(y);
    EXPECT_EQ(n, 1);
  }
}

}  // namespace
