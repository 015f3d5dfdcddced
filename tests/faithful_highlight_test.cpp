// TEXTURE's highlight in the faithful reading: a filled shape is outlined after its fill in
// nominal black, or in colour mode 2 in the background colour; outlined shapes, and fills
// without the flag, are as before. Rule by rule through vector loads of inline streams, and
// the look through a raster load.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string Faithful(const std::string& hex) { return VectorLoadIn("faithful", hex).dump; }

// The four sides of the 32 by 8 rectangle at the origin stamped with the smallest pel.
std::string Sides(const char* word) {
  const std::string pen = std::string(" pen ") + word + " w0 m1 s0 brush " + word + "\n";
  return "polygon 2 (0,0) (32,0)" + pen + "polygon 2 (32,0) (32,8)" + pen +
         "polygon 2 (0,8) (32,8)" + pen + "polygon 2 (0,0) (0,8)" + pen;
}
std::string Box(const char* word) {
  return std::string("rect (0,0)-(32,8) pen ") + word + " w0 m1 s0 brush " + word + "\n";
}

const std::string kFilledRect = " 33 40 40 40 40 40 61";
const std::string kOutlinedRect = " 32 40 40 40 40 40 61";

struct Case {
  const char* name;
  std::string hex;
  std::string want;
};

const Case kCases[] = {
    {"a filled rectangle is outlined in nominal black after its fill", "23 44" + kFilledRect,
     Box("#FFFFFF") + Sides("#000000")},
    {"mode 1: still nominal black, whatever entry draws", "3E 64 23 44" + kFilledRect,
     Box("#FF00BF") + Sides("#000000")},
    {"mode 2: in the background colour", "3E 64 5C 23 44" + kFilledRect,
     Box("#FF00BF") + Sides("#FFFFFF")},
    {"entry 0 redefined later: the outline takes its final colour",
     "3E 40 3C 7F 7F 7F 3E 5C 23 44" + kFilledRect, Box("#FFFFFF") + Sides("#FFFFFF")},
    {"an outlined rectangle is not highlighted", "23 44" + kOutlinedRect, Sides("#FFFFFF")},
    {"without the flag, no outline", "23 40" + kFilledRect, Box("#FFFFFF")},
    {"TEXTURE without it ends it", "23 44 23 40" + kFilledRect, Box("#FFFFFF")},
    {"RESET's texture bit ends it", "23 44 20 40 48" + kFilledRect, Box("#FFFFFF")},
    {"NSR ends it", "23 44 1F 40 40" + kFilledRect, Box("#FFFFFF")},
};

TEST(FaithfulHighlight, Rules) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// Every kind of filled shape gets its outline: the objects after the fill's own are the
// highlight's, all of nominal black.
TEST(FaithfulHighlight, EveryFilledKind) {
  struct Kind {
    const char* name;
    const char* plain;   // TEXTURE without the flag
    const char* lit;     // and with it
    const char* shape;
  };
  const Kind kinds[] = {
      {"polygon", "23 40", "23 44", "37 40 40 40 40 50 40 40 42 40"},
      {"circle", "23 40", "23 44", "2F 49 40 40 40 50 40"},
      {"filled arc", "23 40", "23 44", "2F 49 40 40 40 50 40 40 42 40"},
      {"incremental polygon", "23 40", "23 44", "24 49 40 40 3B 40 40 64 55 6A"},
      {"hatched rectangle", "23 48", "23 4C", "33 49 40 40 40 52 40"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string plain = Faithful(std::string(k.plain) + " " + k.shape);
    const std::string lit = Faithful(std::string(k.lit) + " " + k.shape);
    ASSERT_FALSE(plain.empty());
    ASSERT_GT(lit.size(), plain.size());
    EXPECT_EQ(lit.substr(0, plain.size()), plain);   // the fill as it was
    const std::string outline = lit.substr(plain.size());
    EXPECT_NE(outline.find("#000000"), std::string::npos) << outline;
    EXPECT_EQ(outline.find("#FFFFFF"), std::string::npos) << outline;
  }
}

// The look: a white filled rectangle with the pel of 1/256 (2 by 2 pixels on 512 x 400) keeps
// its inside white and its edge black, two pixels wide, as far as the fill reaches.
TEST(FaithfulHighlight, TheEdgeIsBlackInPixels) {
  const ReadingScope scope("faithful", nullptr);
  LoadOptions options;
  options.width = 512;
  options.height = 400;
  // Black screen, pel 1/256, white, highlight; SET RECT FILLED from (1/8, 1/8), 1/8 by 1/8:
  // pixel columns 64..128 and the pel's second pixel (129); rows likewise from the bottom.
  const LoadOutcome out =
      RunLoad(Entry::kRaster, Hex("20 48 21 48 40 40 49 23 44 33 40 64 40 40 64 40"), options);
  ASSERT_EQ(out.result, 1);
  const int rowBytes = ((24 * options.width + 31) / 32) * 4;
  auto white = [&](int x, int y) {
    const uint8_t* p = out.pixels.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
    return p[0] > 128 && p[1] > 128 && p[2] > 128;
  };
  const int top = 400 - 1 - 129;     // the fill's top row
  const int bottom = 400 - 1 - 64;   // its bottom row
  struct Probe {
    const char* name;
    int x;
    int y;
    bool white;
  };
  const Probe probes[] = {
      {"the middle", 96, 300, true},
      {"the left edge", 64, 300, false},
      {"the left edge's second pixel", 65, 300, false},
      {"just inside the left edge", 66, 300, true},
      {"just inside the right edge", 127, 300, true},
      {"the right edge", 128, 300, false},
      {"the fill's last column", 129, 300, false},
      {"the top row", 96, top, false},
      {"the top edge's second row", 96, top + 1, false},
      {"just inside the top edge", 96, top + 2, true},
      {"the bottom row", 96, bottom, false},
      {"just inside the bottom edge", 96, bottom - 2, true},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(white(p.x, p.y), p.white);
  }
}

}  // namespace
