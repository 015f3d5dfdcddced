// The faithful reading, rule by rule, through whole vector loads of small inline streams: the
// colour modes, the map entry in the operand's most significant bits at every single-value
// length, SET COLOR loading further entries, recolouring after drawing, every RESET bit, NSR
// and CS, POINT, the logical pel, Prodigy pages. Each stream is read in both readings; the
// compatible reading keeps what it has always given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

// NAP_READING (and NAP_PROFILE) for one load; the filter reads them once per call.
std::string DumpIn(const char* reading, const char* hex, const char* profile = nullptr) {
  return VectorLoadIn(reading, hex, profile).dump;
}
std::string Faithful(const char* hex, const char* profile = nullptr) {
  return DumpIn("faithful", hex, profile);
}
std::string Compatible(const char* hex) { return DumpIn("compatible", hex); }

// The colour word as the drawing dump writes it: #BBGGRR.
std::string Word(int r, int g, int b) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", b, g, r);
  return s;
}

// A pel drawn by POINT at (x, y) with the smallest pel, in the given colour: the box of a
// quarter unit that the thinnest pen draws as a dot.
std::string PointAt(int x, int y, const std::string& word) {
  char s[128];
  std::snprintf(s, sizeof s, "rect (%d,%d)-(%g,%g) pen %s w0 m1 s0 brush %s\n", x, y, x + 0.25,
                y + 0.25, word.c_str(), word.c_str());
  return s;
}

std::string ScreenClear(const std::string& word) {
  return "rect (0,0)-(2048,1600) pen " + word + " w0 m1 s0 brush " + word + "\n";
}

// ---- colour modes ---------------------------------------------------------------------------

struct ColorCase {
  const char* name;
  const char* hex;
  std::string want;   // the faithful dump
};

const std::string kWhite = Word(255, 255, 255);

const ColorCase kColorModes[] = {
    {"power-up: mode 0 drawing in white", "26 40 40 40", PointAt(0, 0, kWhite)},
    {"mode 0: SET COLOR draws its colour as given", "3C 50 40 40 26 40 40 40",
     PointAt(0, 0, Word(129, 0, 0))},
    {"mode 1: one single value selects entry 11 of the default map", "3E 6C 26 40 40 40",
     PointAt(0, 0, Word(255, 63, 0))},
    {"mode 2: the first of two values is drawn with", "3E 6C 40 26 40 40 40",
     PointAt(0, 0, Word(255, 63, 0))},
    {"SELECT COLOR without operands: back to mode 0's colour", "3E 6C 3E 26 40 40 40",
     PointAt(0, 0, kWhite)},
    {"mode 1: SET COLOR loads the selected entry", "3E 64 3C 50 40 40 26 40 40 40",
     PointAt(0, 0, Word(129, 0, 0))},
    {"mode 1: SET COLOR without operands keeps the entry", "3E 64 3C 26 40 40 40",
     PointAt(0, 0, Word(191, 0, 255))},
    {"a further colour goes to the next entry: 9 then 5 (bit-reversed counting)",
     "3E 64 3C 50 40 40 60 40 40 3E 54 26 40 40 40", PointAt(0, 0, Word(0, 129, 0))},
    {"from entry 15 the next entry is 0", "3E 7C 3C 40 40 40 48 40 40 3E 40 26 40 40 40",
     PointAt(0, 0, Word(0, 0, 129))},
};

TEST(RgbColor, Modes) {
  for (const ColorCase& c : kColorModes) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// The compatible reading of the same streams: POINT draws nothing, whatever the colour.
TEST(RgbColor, CompatibleReadingDrawsNoPoints) {
  for (const ColorCase& c : kColorModes) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Compatible(c.hex), "");
  }
}

// ---- the entry: the operand's most significant bits, single-value lengths 1 to 4 -----------

struct EntryCase {
  const char* name;
  const char* hex;   // DOMAIN with the single-value length, SELECT COLOR, POINT
  std::string want;
};

const EntryCase kEntries[] = {
    {"length 1: 0x64 is entry 9", "21 48 3E 64 26 40 40 40", PointAt(0, 0, Word(191, 0, 255))},
    {"length 1: the low two bits do not count", "21 48 3E 67 26 40 40 40",
     PointAt(0, 0, Word(191, 0, 255))},
    {"length 2: entry 9 from the first byte", "21 49 3E 64 7F 26 40 40 40",
     PointAt(0, 0, Word(191, 0, 255))},
    {"length 2: a second byte alone is entry 0", "21 49 3E 40 7F 26 40 40 40",
     PointAt(0, 0, Word(0, 0, 0))},
    {"length 3: entry 12", "21 4A 3E 70 7F 7F 26 40 40 40", PointAt(0, 0, Word(255, 255, 0))},
    {"length 4: entry 3", "21 4B 3E 4F 7F 7F 7F 26 40 40 40",
     PointAt(0, 0, Word(109, 109, 109))},
    {"length 4, two values: mode 2 with entry 14", "21 4B 3E 78 40 40 40 40 40 40 40 26 40 40 40",
     PointAt(0, 0, Word(0, 255, 127))},
};

TEST(RgbColor, EntryIsTheMostSignificantBits) {
  for (const EntryCase& c : kEntries) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// ---- recolouring: an entry redefined later recolours what was drawn with it ----------------

TEST(RgbColor, RedefinedEntryRecoloursWhatWasDrawn) {
  const std::string red = Word(129, 0, 0);
  // Entry 1 drawn with, then redefined: both points show the final colour.
  EXPECT_EQ(Faithful("3E 44 26 40 40 40 3C 50 40 40 26 48 40 40"),
            PointAt(0, 0, red) + PointAt(512, 0, red));
  // Mode 0's colour takes an entry of the map (here entry 1, the lowest free one), so
  // redefining that entry recolours it as well, as on a screen of map entries.
  EXPECT_EQ(Faithful("3C 60 40 40 26 40 40 40 3E 47 3C 50 40 40"), PointAt(0, 0, red));
  // The screen cleared to nominal black takes entry 0's final colour: a background.
  EXPECT_EQ(Faithful("20 4E 3E 40 3C 48 40 40"), ScreenClear(Word(0, 0, 129)));
  // Compatible: no recolouring, no clear (RESET does nothing), no point.
  EXPECT_EQ(Compatible("3E 44 26 40 40 40 3C 50 40 40 26 48 40 40"), "");
  EXPECT_EQ(Compatible("20 4E 3E 40 3C 48 40 40"), "");
}

// ---- RESET, NSR, CS -------------------------------------------------------------------------

struct ResetCase {
  const char* name;
  const char* hex;
  std::string want;
};

const std::string kBlack = Word(0, 0, 0);
const std::string kRed = Word(129, 0, 0);

const ResetCase kResets[] = {
    {"no operand bytes: nothing", "3C 50 40 40 20 26 40 40 40", PointAt(0, 0, kRed)},
    {"screen 001: clear to nominal black", "20 48", ScreenClear(kBlack)},
    {"screen 111: clear to nominal black", "20 78", ScreenClear(kBlack)},
    {"screen 010: clear to the drawing colour", "3C 50 40 40 20 50", ScreenClear(kRed)},
    {"screen 101: clear to the drawing colour", "3C 50 40 40 20 68", ScreenClear(kRed)},
    {"screen 110: clear to the drawing colour", "3C 50 40 40 20 70", ScreenClear(kRed)},
    {"screen 011 and 100: the border only, no clear", "20 58 20 60", ""},
    {"colour 01: mode 0, white", "3E 44 20 42 26 40 40 40", PointAt(0, 0, kWhite)},
    {"colour 10 in mode 1: the default map, the entry kept",
     "3E 44 3C 50 40 40 20 44 26 40 40 40", PointAt(0, 0, Word(36, 36, 36))},
    {"colour 10 in mode 0: mode 1 and white", "3C 50 40 40 20 44 26 40 40 40",
     PointAt(0, 0, kWhite)},
    {"colour 11: mode 1, default map, white", "3E 44 3C 50 40 40 20 46 26 40 40 40",
     PointAt(0, 0, kWhite)},
    {"colour bits act before the screen bits", "3C 50 40 40 20 52", ScreenClear(kWhite)},
    {"DOMAIN bit: default lengths again (the point's operand is three bytes)",
     "21 4C 20 41 26 48 40 40", PointAt(512, 0, kWhite)},
    {"DOMAIN bit: the smallest pel again", "21 48 40 40 48 20 41 26 40 40 40",
     PointAt(0, 0, kWhite)},
    {"without the DOMAIN bit the pel stays", "21 48 40 40 48 20 40 26 40 40 40",
     "rect (0,0)-(8,0.25) pen " + kWhite + " w0 m1 s0 brush " + kWhite + "\n"},
    {"second byte b4: solid lines again", "23 41 20 40 48 2A 40 40 40 48 40 40",
     "polygon 2 (0,0) (512,0) pen " + kWhite + " w0 m1 s0 brush " + kWhite + "\n"},
    {"NSR: colour mode 0 in white, the map kept", "3E 44 3C 50 40 40 1F 40 40 26 40 40 40",
     PointAt(0, 0, kWhite)},
    {"NSR takes its row and column bytes", "1F 41 42 26 40 40 40", PointAt(0, 0, kWhite)},
    {"CS: clear to nominal black", "3C 50 40 40 0C", ScreenClear(kBlack)},
    {"CS in mode 2: clear to the background entry", "3E 44 70 0C",
     ScreenClear(Word(255, 255, 0))},
};

TEST(FaithfulControl, ResetNsrAndClearScreen) {
  for (const ResetCase& c : kResets) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

TEST(FaithfulControl, CompatibleResetDoesNothing) {
  EXPECT_EQ(Compatible("20 48"), "");
  EXPECT_EQ(Compatible("3C 50 40 40 20 50 0C 1F"), "");
}

// ---- POINT and the logical pel --------------------------------------------------------------

struct PelCase {
  const char* name;
  const char* hex;
  std::string want;
};

const std::string kPen = " pen " + kWhite + " w0 m1 s0 brush " + kWhite + "\n";

const PelCase kPels[] = {
    {"POINT ABS draws a pel at each operand", "26 48 40 40 50 40 40",
     PointAt(512, 0, kWhite) + PointAt(1024, 0, kWhite)},
    {"POINT REL moves by each operand and draws", "27 48 40 40 48 40 40",
     PointAt(512, 0, kWhite) + PointAt(1024, 0, kWhite)},
    {"POINT SET only moves", "24 48 40 40 25 48 40 40 27 40 41 40",
     PointAt(1024, 64, kWhite)},
    {"a pel of 1/256 by 2/256 drawn rightward and upward", "21 48 40 40 4A 26 48 40 40",
     "rect (512,0)-(520,16)" + kPen},
    {"a negative pel is drawn leftward", "21 48 78 78 78 26 48 40 40",
     "rect (512,0)-(504,0.25)" + kPen},
    {"a line is the area the pel covers along it", "21 48 40 40 49 2A 40 40 40 48 40 40",
     "polygon 4 (0,0) (520,0) (520,8) (0,8)" + kPen},
    {"a diagonal line is a hexagon", "21 48 40 40 49 2A 40 40 40 40 49 40",
     "polygon 6 (0,0) (8,0) (72,64) (72,72) (64,72) (0,8)" + kPen},
    {"a filled rectangle reaches one pel further right and up", "21 48 40 40 49 31 49 40 40",
     "rect (0,0)-(520,520)" + kPen},
    {"the smallest pel: the line's two ends", "2A 40 40 40 48 40 40",
     "polygon 2 (0,0) (512,0)" + kPen},
};

TEST(FaithfulPel, PointsLinesAndFills) {
  for (const PelCase& c : kPels) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// The compatible reading's line and rectangle of the same streams, in operand units.
TEST(FaithfulPel, CompatibleKeepsOperandUnits) {
  EXPECT_EQ(Compatible("2A 40 40 40 48 40 40"), "line (0,0)-(64,0) pen #000000 w1 m1 s0\n");
  EXPECT_EQ(Compatible("26 48 40 40"), "");
}

// A filled polygon keeps its record with the thinnest pen, and its sides are the pel stamped
// in the fill's colour (one thick pen left a seam beside sides sloping away from the pel).
TEST(FaithfulPel, FilledPolygonSidesAreStampedWithThePel) {
  const std::string dump = Faithful("21 48 40 40 49 37 40 40 40 48 40 40 41 40 40");
  EXPECT_EQ(dump, "polygon 3 (0,0) (512,0) (512,512)" + kPen +
                      "polygon 4 (0,0) (520,0) (520,8) (0,8)" + kPen +
                      "polygon 4 (512,0) (520,0) (520,520) (512,520)" + kPen +
                      "polygon 6 (0,0) (8,0) (520,512) (520,520) (512,520) (0,8)" + kPen);
}

// ---- hatching: TEXTURE's fill patterns 1 to 3 ---------------------------------------------

std::string Box(int x1, int y1, int x2, int y2, const std::string& word) {
  char s[96];
  std::snprintf(s, sizeof s, "rect (%d,%d)-(%d,%d) pen %s w0 m1 s0 brush %s\n", x1, y1, x2, y2,
                word.c_str(), word.c_str());
  return s;
}

// The pel (8 x 8) stamped round the 32 x 16 rectangle at the origin, hatched as the fill
// is: each side's cover (bottom, right, top, left) takes the bands that cross it, in mode 2
// after every side's background (a later side's would cover an earlier side's bands).
std::string HatchedOutline(const std::string& word, bool vertical, bool horizontal,
                           const std::string& under = "") {
  struct Side {
    int x1, y1, x2, y2;
  };
  const Side sides[] = {{0, 0, 40, 8}, {32, 0, 40, 24}, {0, 16, 40, 24}, {0, 0, 8, 24}};
  std::string out;
  for (const Side& side : sides) {
    if (!under.empty()) {
      char s[96];
      std::snprintf(s, sizeof s, "polygon 4 (%d,%d) (%d,%d) (%d,%d) (%d,%d)", side.x1, side.y1,
                    side.x2, side.y1, side.x2, side.y2, side.x1, side.y2);
      out += s + (" pen " + under + " w0 m1 s0 brush " + under + "\n");
    }
  }
  for (const Side& side : sides) {
    for (int band = 0; vertical && band <= 32; band += 16) {
      if (band + 8 > side.x1 && band < side.x2) out += Box(band, side.y1, band + 8, side.y2, word);
    }
    for (int band = 0; horizontal && band <= 16; band += 16) {
      if (band + 8 > side.y1 && band < side.y2) out += Box(side.x1, band, side.x2, band + 8, word);
    }
  }
  return out;
}

struct HatchCase {
  const char* name;
  const char* hex;   // pel 1/256, TEXTURE, a filled 32 x 16 rectangle
  std::string want;
};

const HatchCase kHatches[] = {
    {"vertical: bands one pel wide, one apart, from the left edge",
     "21 48 40 40 49 23 48 31 40 40 62",
     Box(0, 0, 8, 16, kWhite) + Box(16, 0, 24, 16, kWhite) + HatchedOutline(kWhite, true, false)},
    {"horizontal: from the bottom line", "21 48 40 40 49 23 50 31 40 40 62",
     Box(0, 0, 32, 8, kWhite) + HatchedOutline(kWhite, false, true)},
    {"cross-hatching in mode 2: the background first, then both", 
     "21 48 40 40 49 3E 44 70 23 58 31 40 40 62",
     "polygon 4 (0,0) (32,0) (32,16) (0,16) pen " + Word(255, 255, 0) + " w0 m1 s0 brush " +
         Word(255, 255, 0) + "\n" + Box(0, 0, 8, 16, Word(36, 36, 36)) +
         Box(16, 0, 24, 16, Word(36, 36, 36)) + Box(0, 0, 32, 8, Word(36, 36, 36)) +
         HatchedOutline(Word(36, 36, 36), true, true, Word(255, 255, 0))},
    {"RESET's texture bit: solid again", "21 48 40 40 49 23 48 20 40 48 31 40 40 62",
     Box(0, 0, 40, 24, kWhite)},
    // Pattern A with no DEF TEXTURE: no pel set, nothing drawn outside mode 2.
    {"a pattern (4-7) never defined draws nothing", "21 48 40 40 49 23 60 31 40 40 62", ""},
};

// The smallest pel hatches with bands of one unit: a rectangle across the whole display has
// 1024 of them, and each side's cover the bands that cross it (this one reaches down from the
// bottom line out of the display: 1024 more along that side, one each at the left and right
// end), never more, whatever the bitmap's size.
TEST(FaithfulPel, HatchingIsBounded) {
  const ReadingScope scope("faithful", nullptr);
  // The smallest pel that hatches (1 unit), TEXTURE vertical, then SET & RECT FILLED from
  // (0, 0) by (2047/2048, 1599/2048) at L 4.
  const std::vector<uint8_t> page = Hex("21 4C 40 40 40 49 23 48 33 40 40 40 40 5F 7D 7F 7F");
  const LoadOutcome vector = RunLoad(Entry::kVector, page);
  const size_t lines = static_cast<size_t>(std::count(vector.dump.begin(), vector.dump.end(), '\n'));
  EXPECT_GE(lines, 2 * 1024u);
  EXPECT_LE(lines, 2 * 1024u + 4u);
  LoadOptions big;
  big.width = 8000;
  big.height = 2;
  EXPECT_EQ(RunLoad(Entry::kRaster, page, big).result, 1);
}

TEST(FaithfulPel, Hatching) {
  for (const HatchCase& c : kHatches) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// ---- raster loads: whole pixels ----------------------------------------------------------

// The pixels of a raster load that are not black, as (x, y) from the top left.
std::vector<std::pair<int, int>> LitPixels(const char* hex, int width, int height) {
  const ReadingScope scope("faithful", nullptr);
  LoadOptions options;
  options.width = width;
  options.height = height;
  const LoadOutcome out = RunLoad(Entry::kRaster, Hex(hex), options);
  EXPECT_EQ(out.result, 1);
  const int rowBytes = ((24 * width + 31) / 32) * 4;
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = out.pixels.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
      if (p[0] > 128 || p[1] > 128 || p[2] > 128) lit.push_back({x, y});
    }
  }
  return lit;
}

TEST(FaithfulRaster, APointIsThePelInWholePixels) {
  // A black screen (RESET), then POINT at (1/2, 1/4) with the pel of 1/256: on a 256 x 200
  // bitmap (8 units a pixel) one pixel, on 512 x 400 two by two.
  const char* page = "20 48 21 48 40 40 49 26 51 40 40";
  using Lit = std::vector<std::pair<int, int>>;
  EXPECT_EQ(LitPixels(page, 256, 200), (Lit{{128, 135}}));
  EXPECT_EQ(LitPixels(page, 512, 400), (Lit{{256, 270}, {257, 270}, {256, 271}, {257, 271}}));
}

// The rules of a period screen on a 512 x 400 bitmap (4 units a pixel both ways), with
// four-byte operands (DOMAIN 21 4D ...: 1/2048 steps) and a black screen first.
struct RasterCase {
  const char* name;
  const char* hex;
  std::vector<std::pair<int, int>> lit;
};

const RasterCase kRasterRules[] = {
    // A pel of 9 units is 2.25 pixels: rounded up to 3 (rounding to 2 lost PP3's third row).
    {"the pel is its length rounded up: 3 x 3 pixels from (1024, 800)",
     "20 48 21 4D 40 40 49 49 26 51 44 44 40",
     {{256, 197}, {257, 197}, {258, 197}, {256, 198}, {257, 198}, {258, 198}, {256, 199},
      {257, 199}, {258, 199}}},
    // (1026, 802) is (256.5, 200.5) pixels: x goes right, y to the lower row.
    {"half way: x to the right, y to the lower row", "20 48 21 4D 40 40 40 40 26 51 44 44 52",
     {{257, 199}}},
};

TEST(FaithfulRaster, PeriodScreenRules) {
  for (const RasterCase& c : kRasterRules) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LitPixels(c.hex, 512, 400), c.lit);
  }
}

// A filled triangle whose long side slopes away from the pel's corner: every row is one run
// of lit pixels (one thick pen along the sides left a seam of unlit pixels beside it).
TEST(FaithfulRaster, FilledSidesLeaveNoSeam) {
  // Pel 1/256; SET POLY FILLED from (1/8, 1/8) by (1/2, 0), then (-1/2, 1/2).
  const auto lit = LitPixels("20 48 21 48 40 40 49 37 41 41 60 40 70 60", 512, 400);
  ASSERT_FALSE(lit.empty());
  std::vector<int> count(400, 0);   // per row: lit pixels, the first and the last lit column
  std::vector<int> first(400, 1 << 20);
  std::vector<int> last(400, -1);
  for (const auto& [x, y] : lit) {
    ++count[y];
    first[y] = std::min(first[y], x);
    last[y] = std::max(last[y], x);
  }
  for (int y = 0; y < 400; ++y) {
    SCOPED_TRACE(y);
    if (count[y] > 0) {
      EXPECT_EQ(count[y], last[y] - first[y] + 1);
    }
  }
}

// A hatched fill's sides are the pel stamped in the hatching, not a solid outline: with a
// pel of 2 pixels and vertical bands of 2 from the left edge, a rectangle from (64, 64) to
// (128, 128) pixels reaches column 129 (the band 128-129) and a rectangle one band narrower
// ends at column 125 (its stamped side 126-127 lies in a gap).
TEST(FaithfulRaster, HatchedSidesTakeTheHatching) {
  struct Reach {
    const char* name;
    const char* hex;
    int right;
  };
  const Reach cases[] = {
      {"side on a band", "20 48 21 4D 40 40 49 40 23 48 33 40 64 40 40 40 64 40 40", 129},
      {"side in a gap", "20 48 21 4D 40 40 49 40 23 48 33 40 64 40 40 40 5C 78 40", 125},
  };
  for (const Reach& c : cases) {
    SCOPED_TRACE(c.name);
    int right = -1;
    int top = 1 << 20;
    for (const auto& [x, y] : LitPixels(c.hex, 512, 400)) {
      right = std::max(right, x);
      top = std::min(top, y);
    }
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(top, 400 - 1 - 129);   // the top side at 128 stamped one pixel up
  }
}

// The bands of a hatched fill in a raster load, band columns joined into one box each where
// their runs agree: every row of the rectangle (64, 64)-(128, 128) pixels above lights exactly
// the columns of its bands, 64-65, 68-69 ... 128-129, and no column of a gap.
TEST(FaithfulRaster, HatchBandsLightTheirColumnsInEveryRow) {
  const auto lit =
      LitPixels("20 48 21 4D 40 40 49 40 23 48 33 40 64 40 40 40 64 40 40", 512, 400);
  std::vector<std::vector<int>> columns(400);
  for (const auto& [x, y] : lit) columns[y].push_back(x);
  std::vector<int> bands;
  for (int x = 64; x <= 129; ++x) {
    if ((x / 2) % 2 == 0) bands.push_back(x);
  }
  for (int y = 400 - 1 - 128; y <= 400 - 1 - 64; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(columns[y], bands);
  }
}

// A circle on the unit screen: its centre on the nearest pixel, the radius cut down to whole
// pixels, the smallest pel one pixel stamped rightward and upward from the curve.
TEST(FaithfulRaster, CircleOnWholePixels) {
  // SET & ARC OUTLINED from (1/4, 1/4) by (1/2 + 2/2048, 0): radius 513 units, 128.25 pixels,
  // centre (1025, 512) at 256.25 pixels: columns 256 - 128 .. 256 + 128.
  const auto lit = LitPixels("20 48 21 4D 40 40 40 40 2E 49 40 40 40 50 40 40 50", 512, 400);
  ASSERT_FALSE(lit.empty());
  int left = 1 << 20;
  int right = -1;
  for (const auto& [x, y] : lit) {
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_EQ(left, 128);
  EXPECT_EQ(right, 384);
}

// ---- the display: nothing beyond x 0..2048, y 0..1600 -----------------------------------

TEST(FaithfulUnits, NothingBeyondTheDisplay) {
  // A line from (-1/2, 0) to (1/4, 0) is cut at the left edge; one wholly left of it, a
  // filled polygon and a circle up beyond the top are not drawn at all.
  EXPECT_EQ(Faithful("2A 60 40 40 48 40 40"), "polygon 2 (0,0) (512,0)" + kPen);
  EXPECT_EQ(Faithful("2A 60 40 40 70 40 40"), "");
  EXPECT_EQ(Faithful("37 43 44 40 48 40 40 40 48 40"), "");
  EXPECT_EQ(Faithful("2E 43 44 40 40 48 40"), "");
  // The compatible reading keeps them all.
  EXPECT_NE(Compatible("2A 60 40 40 70 40 40"), "");
}

// ---- operands in units of 1/2048, whatever DOMAIN sets --------------------------------------

TEST(FaithfulUnits, EveryLengthInOneFrame) {
  // x = 1/4 at length 1 (three bits: 0 01) is 512; 1/8 at lengths 3 and 4 is 256.
  EXPECT_EQ(Faithful("21 40 26 48"), PointAt(512, 0, kWhite));
  EXPECT_EQ(Faithful("26 40 60 40"), PointAt(256, 0, kWhite));
  EXPECT_EQ(Faithful("21 4C 26 40 60 40 40"), PointAt(256, 0, kWhite));
  // Length 5: 8/16384 is one unit; 7/16384 is rounded down to none.
  EXPECT_EQ(Faithful("21 50 26 40 40 40 48 40"), PointAt(1, 0, kWhite));
  EXPECT_EQ(Faithful("21 50 26 40 40 40 40 78"), PointAt(0, 0, kWhite));
}

// ---- definitions: kept by the terminal, not drawn -----------------------------------------

TEST(FaithfulControl, DefinitionBodiesAreNotDrawn) {
  const std::string pel = PointAt(0, 0, kWhite);
  // DEF DRCS (ESC C), a code byte, a POINT in the body, END (ESC E), then a POINT drawn.
  EXPECT_EQ(Faithful("1B 43 21 26 48 40 40 1B 45 26 40 40 40"), pel);
  // The same in the 8-bit controls; DEF TEXTURE; a DEF inside a body begins the next one.
  EXPECT_EQ(Faithful("83 21 A6 C8 C0 C0 85 A6 C0 C0 C0"), pel);
  EXPECT_EQ(Faithful("1B 44 41 26 48 40 40 1B 40 30 26 48 40 40 1B 45 26 40 40 40"), pel);
  // DEFP MACRO's body is drawn as it arrives.
  EXPECT_EQ(Faithful("1B 41 30 26 40 40 40 1B 45"), pel);
  // A body that never ends hides the rest of the file.
  EXPECT_EQ(Faithful("1B 40 30 26 40 40 40"), "");
  // The compatible reading draws bodies as any other bytes (here a line: POINT draws nothing).
  EXPECT_EQ(Compatible("1B 43 41 29 48 40 40 1B 45"),
            "polyline 2 (0,0) (64,0) pen #000000 w1 m1 s0\n");
  EXPECT_EQ(Faithful("1B 43 41 29 48 40 40 1B 45"), "");
}

// ---- Prodigy pages --------------------------------------------------------------------------

TEST(FaithfulProfile, ProdigyPagesUseTheFixedPalette) {
  // A1 C8: the 8-bit DOMAIN of default lengths opens the page; entry 1 is Prodigy's red,
  // and SET COLOR does not load the palette.
  const char* page = "A1 C8 BE C4 BC D0 C0 C0 A6 C0 C0 C0";
  EXPECT_EQ(Faithful(page), PointAt(0, 0, Word(0xAA, 0, 0)));
  EXPECT_EQ(Faithful(page, "plain"), PointAt(0, 0, Word(129, 0, 0)));
  EXPECT_EQ(Faithful(page, "standard"), Faithful(page, "plain")) << "plain's old name";
  // Other openings of Prodigy's pages: a picture instruction in its 8-bit form first, perhaps
  // after an NSR and its position, or in the 7-bit form a palette load (SELECT COLOR, SET
  // COLOR) right after SO. Pages of other tools open with CAN or an escape, or in the 7-bit
  // form with SO and anything else.
  struct Opening {
    const char* hex;
    bool prodigy;
  };
  const Opening openings[] = {
      {"BE C4 BC D0 C0 C0 A6 C0 C0 C0", true},            // SELECT COLOR
      {"1F A4 C0 C0 C0 BE C4 BC D0 C0 C0 A6 C0 C0 C0", true},   // NSR, POINT SET
      {"1F 40 40 A0 C0 BE C4 BC D0 C0 C0 A6 C0 C0 C0", true},   // NSR at 0 0, RESET
      {"18 BE C4 BC D0 C0 C0 A6 C0 C0 C0", false},        // CAN first
      {"1B 22 46 BE C4 BC D0 C0 C0 A6 C0 C0 C0", false},  // an escape first
      {"0E 3E 44 3C 50 40 40 26 40 40 40", true},         // the 7-bit form, a palette load
      {"0E 21 48 3E 44 3C 50 40 40 26 40 40 40", false},  // the 7-bit form, DOMAIN first
      {"1F 20 BE C4 BC D0 C0 C0 A6 C0 C0 C0", false},     // NSR, then a space
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.hex);
    EXPECT_EQ(Faithful(o.hex), PointAt(0, 0, o.prodigy ? Word(0xAA, 0, 0) : Word(129, 0, 0)));
  }
  // The profile can be forced on any page; mode 0 takes the nearest of the fixed colours.
  EXPECT_EQ(Faithful("3E 44 26 40 40 40", "prodigy"), PointAt(0, 0, Word(0xAA, 0, 0)));
  EXPECT_EQ(Faithful("3C 50 40 40 26 40 40 40", "prodigy"), PointAt(0, 0, Word(0xAA, 0, 0)));
}

// ---- selection ------------------------------------------------------------------------------

TEST(FaithfulSelection, OnlyTheWordFaithfulSelectsIt) {
  for (const char* other : {"compatible", "Faithful", "", "1"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(DumpIn(other, "26 48 40 40"), "");
  }
  unsetenv("NAP_READING");
  EXPECT_EQ(RunLoad(Entry::kVector, Hex("26 48 40 40")).dump, "");
}

}  // namespace
