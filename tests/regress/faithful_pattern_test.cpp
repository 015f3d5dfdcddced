// Regressions of the faithful reading's DEF TEXTURE fills and TEXTURE's line textures on real
// pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "kernels/vextrel/vextrel_host.h"
#include "tests/reading_load.h"

namespace {

// The faithful reading's raster load of 640 by 480 stretched as the period screen is (nap
// render --stretch), for the life of the value.
struct PeriodScreen {
  PeriodScreen() {
    const VxScreenOptions stretch = {1, 8};
    EXPECT_EQ(VxScreenSet(&stretch), 1);
    options.width = 640;
    options.height = 480;
  }
  ~PeriodScreen() {
    const VxScreenOptions defaults = {0, 8};
    (void)VxScreenSet(&defaults);   // always valid
  }
  PeriodScreen(const PeriodScreen&) = delete;
  PeriodScreen& operator=(const PeriodScreen&) = delete;
  const ReadingScope scope{"faithful", nullptr};
  LoadOptions options;
};

std::string Box(const char* corners) {
  return std::string("rect ") + corners + " pen #FFFFFF w0 m1 s0 brush #FFFFFF\n";
}

// A faithful raster load of 640 by 480 stretched as the period screen is (nap render --stretch).
LoadOutcome PeriodScreenLoad(const std::string& hex) {
  const PeriodScreen screen;
  return RunLoad(Entry::kRaster, Hex(hex), screen.options);
}

// A white pixel of such a load (its rows are 24-bit, padded to 4 bytes).
bool Lit(const LoadOutcome& out, int x, int y) {
  const int rowBytes = ((24 * 640 + 31) / 32) * 4;
  const uint8_t* p = out.pixels.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
  return p[0] > 128 && p[1] > 128 && p[2] > 128;
}

// A label box filled with a pattern of two points in a mask of 8 by 8 units (a four-byte
// DOMAIN; pattern A holds a point at the mask's origin and one at about (0.57, 0.5) of it) came
// out solid: each of its pels was 4 units, less than two pixels of the period screen apart, and
// its outline was stamped solid. A period screen lays the mask on whole pixels, 3 across and 2
// up, each point a pixel: a dot every third pixel, one pixel further along every other row, to
// the shape's edge. Here a rectangle 24 by 8 units at the origin.
TEST(RegressFaithfulPattern, ASmallMaskIsLaidOnWholePixelsWithoutAnOutline) {
  const std::string page =
      "0E 21 4C 1B 44 41 26 40 40 40 40 26 52 50 48 44 1B 45 23 60 40 40 49 40 "
      "33 40 40 40 40 40 40 59 40";
  EXPECT_EQ(VectorLoadIn("faithful", page).dump,
            Box("(0,0)-(1.28,1.333333333)") + Box("(9.6,0)-(10.88,1.333333333)") +
                Box("(19.2,0)-(20.48,1.333333333)") + Box("(6.4,3.333333333)-(7.68,4.666666667)") +
                Box("(16,3.333333333)-(17.28,4.666666667)"));
}

// Hatching spaces its bands by the logical pel; with a pel of no size (DOMAIN without one, as
// most Prodigy pages and many others send it) a period screen filled the shape solid, where
// bands a unit apart had come out as a grey of thin lines. A pel of 3 units still hatches.
TEST(RegressFaithfulPattern, HatchingWithAPelOfNoSizeFillsSolid) {
  const std::string rect = "23 48 33 40 40 40 40 40 40 59 40";   // vertical, 24 by 8 units
  const std::string none = VectorLoadIn("faithful", "0E 21 4C " + rect).dump;
  EXPECT_EQ(none.rfind("polygon 4 (0,0) (24,0) (24,8) (0,8)", 0), 0u) << none;
  EXPECT_EQ(none.find("rect "), std::string::npos) << none;
  const std::string three = VectorLoadIn("faithful", "0E 21 4C 40 40 40 5B " + rect).dump;
  EXPECT_EQ(three.rfind("rect (0,0)-(3,8)", 0), 0u) << three;
  EXPECT_NE(three.find("rect (6,0)-(9,8)"), std::string::npos) << three;
}


// A fill with a defined pattern lights the pattern's pixels among those a solid fill of the
// shape lights, its stamped sides too: PP3 drew six shapes (a square, thin strips of 1 to 3/256
// at shallow slopes, a steep one) with a pattern of one pel in a mask of 8 units, and the same
// six solid half a screen to the right, and each patterned shape was exactly its solid twin's
// pixels on the pattern's lattice (a pixel in three across, one in two up). The pattern had
// been cut to the shape on each row's middle line with no sides, so the thin strips lost most
// of their dots (289 of the twins' lattice pixels missing, 17 now, where the sides' pixels are
// found apart from the solid fill's painter). Raster load, 640 by 480 stretched as the
// period screen is (nap render --stretch).
TEST(RegressFaithfulPattern, APatternTakesTheSolidFillsPixels) {
  const std::string patterned =   // DEF TEXTURE A: a point at the origin; TEXTURE A, mask 8
      "1B 44 41 26 40 40 40 1B 45 23 60 40 40 49 "
      "37 42 48 52 40 70 50 40 46 42 78 48 70 37 41 4C 54 48 61 62 40 40 41 77 5E 66 "
      "37 41 4A 50 48 61 62 40 40 42 77 5E 66 37 40 4F 54 48 61 62 40 40 43 77 5E 66 "
      "37 40 4D 50 4F 65 64 40 40 42 70 5A 64 37 4A 40 72 40 6D 40 40 40 50 7F 5B 40 ";
  const std::string solid =   // TEXTURE solid; the six again, 128/256 further right
      "23 40 37 52 48 52 40 70 50 40 46 42 78 48 70 37 51 4C 54 48 61 62 40 40 41 77 5E 66 "
      "37 51 4A 50 48 61 62 40 40 42 77 5E 66 37 50 4F 54 48 61 62 40 40 43 77 5E 66 "
      "37 50 4D 50 4F 65 64 40 40 42 70 5A 64 37 5A 40 72 40 6D 40 40 40 50 7F 5B 40 ";
  const LoadOutcome out = PeriodScreenLoad("0E " + patterned + solid);
  ASSERT_EQ(out.result, 1);
  ASSERT_EQ(out.rows, 480);
  auto lit = [&](int x, int y) { return Lit(out, x, y); };
  int phaseX = -1;   // the lattice's phase, from the patterned square's first lit pixel
  int phaseY = -1;
  for (int y = 0; y < 480 && phaseX < 0; ++y) {
    for (int x = 0; x < 320 && phaseX < 0; ++x) {
      if (lit(x, y)) {
        phaseX = x % 3;
        phaseY = y % 2;
      }
    }
  }
  ASSERT_GE(phaseX, 0);
  int dots = 0;
  int outside = 0;   // a dot where the solid twin has no pixel
  int missing = 0;   // a lattice pixel of the twin without its dot
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool dot = lit(x, y);
      const bool twin = lit(x + 320, y);
      const bool lattice = x % 3 == phaseX && y % 2 == phaseY;
      dots += dot ? 1 : 0;
      outside += dot && !twin ? 1 : 0;
      missing += twin && lattice && !dot ? 1 : 0;
    }
  }
  EXPECT_GT(dots, 3500);
  EXPECT_EQ(outside, 0);
  EXPECT_LE(missing, 20);
}

// A fill with a pattern A to D that no DEF TEXTURE has given a pel (never defined, or its body
// drew nothing) had come out solid in the drawing colour: the sea, the cloud and the hull of a
// harbour picture, each filled before its pattern was defined, hid the waves drawn over them.
// A period screen draws such a pattern as one with no pel set: in mode 2 the shape takes the
// background colour alone, in modes 0 and 1 nothing at all. Here yellow (entry 12) on blue
// (entry 8), a filled rectangle 0.3 of the unit square at (0.1, 0.1).
TEST(RegressFaithfulPattern, AnEmptyPatternShowsOnlyModeTwosBackground) {
  const std::string rect = "24 40 5B 52 31 49 49 6D";
  const std::string blue = VectorLoadIn("faithful", "0E 3E 60 " + rect).dump;
  ASSERT_EQ(blue.rfind("rect ", 0), 0u) << blue;
  const std::string nothing = VectorLoadIn("faithful", "0E 3E 70 60 24 40 5B 52").dump;
  struct Case {
    const char* name;
    std::string hex;
    const std::string& drawn;
  };
  const Case cases[] = {
      {"mode 2, never defined", "0E 3E 70 60 23 60 " + rect, blue},
      {"mode 2, a body that draws nothing", "0E 1B 44 41 1B 45 3E 70 60 23 60 " + rect, blue},
      {"mode 1, never defined", "0E 3E 70 23 60 " + rect, nothing},
      {"mode 0, never defined", "0E 3C 7F 40 40 23 60 " + rect, nothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VectorLoadIn("faithful", c.hex).dump, c.drawn) << c.name;
  }
}

// A textured line steps its pel along the line's major axis by the pel's side on that axis
// (PP3 does: a pel of 4 by 1 on a line of slope 1/2 stamps every pel's width across, where a
// step of the pel's height came first and made the dots four times as many), and ends with
// the pel stamped at its end whatever the texture there. A weather chart's dotted grid had
// come out nearly solid. Here a pel of 32 by 8 units, dotted, a line of (96, 48) units: on at
// 0, off at 32, on at 64, and the end at 96.
TEST(RegressFaithfulPattern, ATexturedLineStepsAlongItsMajorAxis) {
  const std::string dump = VectorLoadIn("faithful", "0E 21 48 40 40 61 23 41 29 40 48 66").dump;
  EXPECT_EQ(dump,
            "polygon 4 (0,0) (32,0) (32,8) (0,8) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
            "polygon 4 (64,32) (96,32) (96,40) (64,40) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
            "polygon 4 (96,48) (128,48) (128,56) (96,56) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n");
}

// A filled circle with a fill pattern takes the pixels of the same circle filled solid: PP3 drew
// seven circles (radii 1 to 9/256) with a pattern of one pel in a mask of 8 units, and the
// seven again solid 60/256 lower, and each patterned disc was exactly its solid twin's pixels
// on the pattern's lattice (610 of 610); with a hatching whose pel has no size (filled solid)
// each disc was its twin. Both had been filled as a polygon of the circle with its sides
// stamped, a pixel wider than the disc here and there (26 and 161 pixels off). Raster load,
// 640 by 480 stretched as the period screen is (nap render --stretch).
TEST(RegressFaithfulPattern, APatternedCircleTakesTheSolidDiscsPixels) {
  const PeriodScreen screen;
  const LoadOptions& options = screen.options;
  const std::string upper =   // seven circles at y = 150/256, radii 1, 2, 3, 4, 5, 7, 9
      "2F 42 4A 6D 40 40 42 47 47 46 2F 42 52 64 40 40 44 47 47 44 2F 42 5A 6B 40 40 46 47 47 42 "
      "2F 42 6A 42 40 41 40 47 47 40 2F 42 72 69 40 41 42 47 46 46 2F 4A 41 6F 40 41 46 47 46 42 "
      "2F 4A 59 4D 40 42 42 47 45 46 ";
  const std::string lower =   // the same at y = 90/256, filled solid
      "23 40 2F 41 4B 69 40 40 42 47 47 46 2F 41 53 60 40 40 44 47 47 44 2F 41 5A 6F 40 40 46 47 47 42 "
      "2F 41 6A 46 40 41 40 47 47 40 2F 41 72 6D 40 41 42 47 46 46 2F 49 42 6B 40 41 46 47 46 42 "
      "2F 49 5A 49 40 42 42 47 45 46";
  struct Case {
    const char* name;
    const char* texture;
    bool lattice;   // a pattern's dots, else the whole disc
  };
  const Case cases[] = {
      {"pattern A, one pel in a mask of 8", "1B 44 41 26 40 40 40 1B 45 23 60 40 40 49 ", true},
      {"horizontal hatching, a pel of no size", "23 50 ", false},
  };
  for (const Case& c : cases) {
    const std::string page = "0E " + std::string(c.texture) + upper + lower;
    const LoadOutcome out = RunLoad(Entry::kRaster, Hex(page), options);
    ASSERT_EQ(out.result, 1) << c.name;
    ASSERT_EQ(out.rows, 480) << c.name;
    const int rowBytes = ((24 * 640 + 31) / 32) * 4;
    auto lit = [&](int x, int y) {
      if (y < 0 || y >= 480) return false;
      const uint8_t* p = out.pixels.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
      return p[0] > 128 && p[1] > 128 && p[2] > 128;
    };
    // The twins lie 144 rows apart (60/256 of the unit at 2.4 rows each), the patterned one in
    // the half with fewer pixels lit (either for twins alike).
    int top = 0;
    int bottom = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 250; ++x) (y < 240 ? top : bottom) += lit(x, y) ? 1 : 0;
    }
    const int from = top <= bottom ? 0 : 240;
    const int shift = top <= bottom ? 144 : -144;
    int phaseX = -1;
    int phaseY = -1;
    int dots = 0;
    int outside = 0;   // a pixel where the solid twin has none
    int missing = 0;   // a pixel of the twin (on the lattice) without its own
    for (int y = from; y < from + 240; ++y) {
      for (int x = 0; x < 250; ++x) {
        const bool dot = lit(x, y);
        if (dot && phaseX < 0) {
          phaseX = x % 3;
          phaseY = y % 2;
        }
      }
    }
    for (int y = from; y < from + 240; ++y) {
      for (int x = 0; x < 250; ++x) {
        const bool dot = lit(x, y);
        const bool twin = lit(x, y + shift);
        const bool on = !c.lattice || (x % 3 == phaseX && y % 2 == phaseY);
        dots += dot ? 1 : 0;
        outside += dot && !twin ? 1 : 0;
        missing += twin && on && !dot ? 1 : 0;
      }
    }
    EXPECT_GT(dots, c.lattice ? 550 : 3500) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
    EXPECT_EQ(missing, 0) << c.name;
  }
}

// A filled circle with a pel larger than a pixel has the pel stamped along its outline too:
// PP3's disc of radius 4/256 with a pel of 1/256 (3 by 3 pixels) was 23 pixels across and 23
// down where the same disc without a pel is 21 by 21, the two pixels more to the right and
// upward (the pel's reach from its corner), as an arc through three points ending on its start
// point has it; the disc had been drawn without them.
TEST(RegressFaithfulPattern, ADiscIsStampedWithALargePel) {
  const PeriodScreen screen;
  const LoadOptions& options = screen.options;
  struct Box {
    int x0 = 640, x1 = -1, y0 = 480, y1 = -1;
  };
  auto extent = [&](const std::string& pel, const char* circle = "2F 41 6A 46 40 41 40 47 47 40") {
    const LoadOutcome out = RunLoad(Entry::kRaster, Hex("0E " + pel + circle), options);
    EXPECT_EQ(out.result, 1);
    Box b;
    const int rowBytes = ((24 * 640 + 31) / 32) * 4;
    for (int y = 0; y < out.rows; ++y) {
      for (int x = 0; x < 640; ++x) {
        const uint8_t* p = out.pixels.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
        if (p[0] < 128) continue;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
    }
    return b;
  };
  const Box plain = extent("");
  const Box stamped = extent("21 48 40 40 49 ");
  EXPECT_EQ(plain.x1 - plain.x0 + 1, 21);
  EXPECT_EQ(plain.y1 - plain.y0 + 1, 21);
  EXPECT_EQ(stamped.x1 - stamped.x0 + 1, 23);
  EXPECT_EQ(stamped.y1 - stamped.y0 + 1, 23);
  EXPECT_EQ(stamped.x0, plain.x0);   // the two more to the right
  // Given by its diameter (one displacement), the disc is not stamped (PP3's test page circf).
  const Box diameter = extent("21 48 40 40 49 ", "2F 41 6A 46 40 41 40");
  EXPECT_EQ(diameter.x1 - diameter.x0 + 1, 21);
  EXPECT_EQ(diameter.y1 - diameter.y0 + 1, 21);
}

// An outlined box or polygon with a line texture begins the texture afresh on each side, and
// its closing side is stepped from the first vertex to the last, as PP3 draws them (probes of
// dotted and dashed boxes of no height and of 5 and 15 pixels, squares, a triangle and a
// pentagon with sloping sides; every one pixel for pixel now). The texture had run on from side
// to side, so a box of no height came out solid (its far side's dots filling the near side's
// gaps: a dotted rule drawn as a box) and a square's sides lost or gained dots. Here, with a
// pel of 2/256 (stamps of 5 pixels) and dotted: a box 136/256 wide and of no height, then a
// polygon square of 6/256 (15 pixels, three steps a side) at (40/256, 100/256).
TEST(RegressFaithfulPattern, EachSideOfATexturedOutlineBeginsTheTexture) {
  const LoadOutcome out = PeriodScreenLoad(
      "0E 21 48 40 40 52 23 41 32 42 60 40 50 48 40 36 41 6C 44 40 40 70 40 40 46 78 78 50");
  ASSERT_EQ(out.result, 1);
  ASSERT_EQ(out.rows, 480);
  std::string rule;   // the box's row, from its left corner at pixel 80 to its right at 420
  for (int x = 80; x < 430; x += 5) rule += Lit(out, x, 170) ? '#' : '.';
  std::string expected;
  for (int k = 0; k < 70; ++k) expected += k % 2 == 0 ? '#' : '.';
  EXPECT_EQ(rule, expected) << "the dotted box of no height, a sample each 5 pixels";
  const char* const square[] = {   // pixels 100 to 119 across, rows 221 to 239, a sample each 5
      "##.#",   // the top, stepped leftward from its right corner: on, off, on and its end
      "#..#",
      "....",   // the sides' middle steps, off
      "#.##",   // the bottom, rightward from the first vertex: on, off, on and its end
  };
  for (int row = 0; row < 4; ++row) {
    std::string seen;
    for (int col = 0; col < 4; ++col) seen += Lit(out, 100 + 5 * col, 221 + 5 * row) ? '#' : '.';
    EXPECT_EQ(seen, square[row]) << "the square's row " << 221 + 5 * row;
  }
}

}  // namespace
