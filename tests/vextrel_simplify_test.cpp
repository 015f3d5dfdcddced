// Paths at pixel resolution: runs of points inside one pixel keep their first and last; fills
// lose the edges that cancel.
#include <cmath>
#include <string>
#include <vector>

#include "kernels/vextrel/vextrel_simplify.h"
#include "tests/support/nap_test_support.h"

namespace {

// Prints a path as one string, so that a table case can hold its expected result as plain text and
// a mismatch shows the whole path. NaN and infinity come out as words, which lets such points be
// compared although NaN never equals itself.
std::string Text(const std::vector<VxPoint>& points) {
  std::string out;
  // A %g value takes at most 13 characters, as in -1.23457e-308, so a pair with its space,
  // brackets and comma stays well under 64 bytes.
  char buffer[64];
  for (const VxPoint& p : points) {
    std::snprintf(buffer, sizeof buffer, "%s(%g,%g)", out.empty() ? "" : " ", p.x, p.y);
    out += buffer;
  }
  return out;
}

// A run is a stretch of consecutive points with the same floor(x) and floor(y), and it loses its
// inner points. In the run of four all points lie in pixel (3,3), so the middle two go. A run of
// one or two has no inner points and passes unchanged.
TEST(VextrelSimplify, RunsInOnePixelKeepTheirEnds) {
  const double nan = std::nan("");
  struct Case {
    const char* name;
    std::vector<VxPoint> in;
    const char* want;
  };
  const Case cases[] = {
      {"empty", {}, ""},
      {"one point", {{1.5, 1.5}}, "(1.5,1.5)"},
      {"two in one pixel stay", {{1.1, 1.1}, {1.9, 1.9}}, "(1.1,1.1) (1.9,1.9)"},
      {"a run of four keeps first and last",
       {{0.5, 0.5}, {3.2, 3.1}, {3.9, 3.8}, {3.5, 3.5}, {3.1, 3.9}, {6.5, 6.5}},
       "(0.5,0.5) (3.2,3.1) (3.1,3.9) (6.5,6.5)"},
      {"each pixel a run of its own",
       {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {1.1, 0.1}, {1.2, 0.2}, {1.3, 0.3}},
       "(0.1,0.1) (0.3,0.3) (1.1,0.1) (1.3,0.3)"},
      {"a return to a pixel is a new run",
       {{0.1, 0.1}, {5.5, 5.5}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}},
       "(0.1,0.1) (5.5,5.5) (0.2,0.2) (0.4,0.4)"},
      {"pixels are unit squares at floor: -0.5 and 0.5 differ",
       {{-0.5, 0.5}, {0.5, 0.5}, {0.6, 0.5}, {0.7, 0.5}}, "(-0.5,0.5) (0.5,0.5) (0.7,0.5)"},
      {"repeated points collapse",
       {{2, 2}, {2, 2}, {2, 2}, {2, 2}, {9, 9}}, "(2,2) (2,2) (9,9)"},
      {"not finite: kept, and it ends a run",
       {{1.1, 1.1}, {1.2, 1.2}, {nan, 1.3}, {nan, 1.3}, {1.4, 1.4}, {1.5, 1.5}, {1.6, 1.6}},
       "(1.1,1.1) (1.2,1.2) (nan,1.3) (nan,1.3) (1.4,1.4) (1.6,1.6)"},
      {"infinite", {{INFINITY, 0}, {INFINITY, 0}, {INFINITY, 0}},
       "(inf,0) (inf,0) (inf,0)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<VxPoint> points = k.in;
    // The points are compacted in place and the count left is returned; what lies beyond it is cut
    // off before the comparison.
    points.resize(VxCollapsePixelRuns(points.data(), points.size()));
    EXPECT_EQ(Text(points), k.want);
  }
}

// The corners form a closed ring, and each removal can expose another. In "spikes on spikes"
// dropping (7,7) leaves (6,6) twice, the repeat goes, then (6,6) is itself a spike between two
// (4,0). Fewer than three corners enclose nothing, so the result is empty.
TEST(VextrelSimplify, FillsDropRepeatsAndSpikes) {
  struct Case {
    const char* name;
    std::vector<VxPoint> in;
    const char* want;
  };
  const Case cases[] = {
      {"a triangle stays", {{0, 0}, {4, 0}, {0, 3}}, "(0,0) (4,0) (0,3)"},
      {"repeated corners go", {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {0, 3}}, "(0,0) (4,0) (0,3)"},
      {"a spike goes", {{0, 0}, {4, 0}, {9, 9}, {4, 0}, {0, 3}}, "(0,0) (4,0) (0,3)"},
      {"spikes on spikes go",
       {{0, 0}, {4, 0}, {6, 6}, {7, 7}, {6, 6}, {4, 0}, {0, 3}}, "(0,0) (4,0) (0,3)"},
      {"a path there and back has no area", {{0, 0}, {5, 1}, {0, 0}, {5, -1}, {0, 0}}, ""},
      {"the closing corner repeats the first", {{0, 0}, {4, 0}, {0, 3}, {0, 0}},
       "(0,0) (4,0) (0,3)"},
      {"a spike across the closing edge, at the end",
       {{0, 0}, {4, 0}, {0, 3}, {0, 0}, {-5, -5}}, "(0,0) (4,0) (0,3)"},
      {"a spike across the closing edge, at the start",
       {{-5, -5}, {0, 0}, {4, 0}, {0, 3}, {0, 0}}, "(0,0) (4,0) (0,3)"},
      {"collinear but not back: kept", {{0, 0}, {2, 0}, {4, 0}, {0, 3}},
       "(0,0) (2,0) (4,0) (0,3)"},
      {"two points", {{0, 0}, {1, 1}}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<VxPoint> points = k.in;
    points.resize(VxDropSpikes(points.data(), points.size()));
    EXPECT_EQ(Text(points), k.want);
  }
}

TEST(VextrelSimplify, AMillionPointsInAFewPixelsBecomeAFew) {
  // A spiral drawn a million times finer than its pixels: each pixel it passes keeps two.
  std::vector<VxPoint> points;
  // Neighbouring points lie 20 * 1e-5 = 0.0002 apart, so a pixel crossed straight holds about 5000
  // of them.
  for (int32_t i = 0; i < 1000000; ++i) {
    const double a = i * 1e-5;
    points.push_back({50 + 20 * std::cos(a), 50 + 20 * std::sin(a)});
  }
  const size_t kept = VxCollapsePixelRuns(points.data(), points.size());
  // The bounds are loose on purpose: a curve 200 long crosses about 200 * 4 / pi = 255 pixel
  // borders, so some 510 points are expected.
  EXPECT_LT(kept, 2 * 2000u);   // 10 radians of arc at radius 20: some 200 pixels, and runs
  EXPECT_GT(kept, 100u);
}

}  // namespace
