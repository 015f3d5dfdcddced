// Text in the faithful reading, rule by rule, through whole vector loads of small inline
// streams checked on the places of the strokes: each path and rotation, each spacing, the C0
// cursor moves, the end of a line, REPEAT, the sizes, the shifts, an accent, a mosaic cell, an
// undefined DRCS character; and a few raster checks of the font at two sizes.
//
// Most streams draw '-', whose one stroke runs across the grid (x 0..6) on row 5: at the
// power-up field (51.2 by 80 units, pen 6.4) its box is 44.8 by 6.4 units, 40 units above the
// cursor. "0E 24 49 40 40" sets the drawing point, and with it the cursor, to (512, 512).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

using Box = DumpBox;

// The bounding box of every polygon of the faithful vector load of hex, in drawing order.
std::vector<Box> Polygons(const char* hex) {
  return DumpBoxes(VectorLoadIn("faithful", hex).dump, {"polygon"});
}

std::string Dump(const char* hex, const char* reading) { return VectorLoadIn(reading, hex).dump; }

constexpr double kNear = 1e-6;

// ---- where each character goes ----------------------------------------------------------

struct PlaceCase {
  const char* name;
  const char* hex;
  int count;         // polygons drawn
  int which;         // the one whose box is checked
  double x0, y0;     // its lower left corner
  double x1, y1;     // its upper right corner
};

const PlaceCase kPlaces[] = {
    {"path right, spacing 1", "0E 24 49 40 40 0F 2D 2D 0E", 2, 1, 563.2, 552, 608, 558.4},
    {"spacing 5/4", "0E 22 50 40 24 49 40 40 0F 2D 2D 0E", 2, 1, 576, 552, 620.8, 558.4},
    {"spacing 3/2", "0E 22 60 40 24 49 40 40 0F 2D 2D 0E", 2, 1, 588.8, 552, 633.6, 558.4},
    {"path left", "0E 22 44 40 24 49 40 40 0F 2D 2D 0E", 2, 1, 460.8, 552, 505.6, 558.4},
    {"path up: a field height", "0E 22 48 40 24 49 40 40 0F 2D 2D 0E", 2, 1, 512, 632, 556.8,
     638.4},
    {"path down", "0E 22 4C 40 24 49 40 40 0F 2D 2D 0E", 2, 1, 512, 472, 556.8, 478.4},
    {"rotation 90: the stroke stands up left of the cursor", "0E 22 41 40 24 49 40 40 0F 2D 0E",
     1, 0, 465.6, 512, 472, 556.8},
    {"rotation 90 on path right steps a field height", "0E 22 41 40 24 49 40 40 0F 2D 2D 0E", 2,
     1, 545.6, 512, 552, 556.8},
    {"rotation 180", "0E 22 42 40 24 49 40 40 0F 2D 0E", 1, 0, 467.2, 465.6, 512, 472},
    {"rotation 270", "0E 22 43 40 24 49 40 40 0F 2D 0E", 1, 0, 552, 467.2, 558.4, 512},
    {"rotation 270 on path down steps a field width", "0E 22 4F 40 24 49 40 40 0F 2D 2D 0E", 2,
     1, 552, 416, 558.4, 460.8},
    // Proportional: 'i' is a stem and a dot (one pen stamp) in one column, no width, so '-'
    // starts a quarter of the field on, the field (51.2) cut to a 256th (48) and the quarter
    // rounded up to one (16); a space steps the field so cut.
    {"proportional spacing", "0E 22 70 40 24 49 40 40 0F 69 2D 0E", 3, 2, 528, 552, 572.8,
     558.4},
    {"proportional space: the field cut to a 256th", "0E 22 70 40 24 49 40 40 0F 20 2D 0E", 1, 0,
     560, 552, 604.8, 558.4},
    // Row spacing 2: two field heights down.
    {"row spacing 2", "0E 22 40 43 24 49 40 40 0F 0A 2D 0E", 1, 0, 512, 392, 556.8, 398.4},
    // The cursor at power-up is home, the top left field, whatever the drawing point.
    {"power-up: home", "0E 0F 2D 0E", 1, 0, 0, 1560, 44.8, 1566.4},
    {"APB", "0E 24 49 40 40 0F 2D 08 2D 0E", 2, 1, 512, 552, 556.8, 558.4},
    {"APF", "0E 24 49 40 40 0F 09 2D 0E", 1, 0, 563.2, 552, 608, 558.4},
    {"APD", "0E 24 49 40 40 0F 0A 2D 0E", 1, 0, 512, 472, 556.8, 478.4},
    {"APU", "0E 24 49 40 40 0F 0B 2D 0E", 1, 0, 512, 632, 556.8, 638.4},
    {"APR", "0E 24 49 40 40 0F 2D 2D 0D 2D 0E", 3, 2, 0, 552, 44.8, 558.4},
    {"APH", "0E 24 49 40 40 0F 1E 2D 0E", 1, 0, 0, 1560, 44.8, 1566.4},
    {"APS row 1 column 2", "0E 24 49 40 40 0F 1C 21 22 2D 0E", 1, 0, 102.4, 1480, 147.2, 1486.4},
    // NSR's place is in whole units.
    {"NSR row 1 column 2", "0E 24 49 40 40 1F 41 42 0F 2D 0E", 1, 0, 102, 1480, 146.8, 1486.4},
    // x 1984: the second field would pass the right edge, so it starts the next row.
    {"end of line: the next row", "0E 24 59 78 40 0F 2D 2D 0E", 2, 1, 0, 472, 44.8, 478.4},
    {"last row: back to the first", "0E 24 40 40 40 0F 0A 2D 0E", 1, 0, 0, 1560, 44.8, 1566.4},
    // FIELD (1/4, 1/4) size (1/8, 1/2): text starts at its origin, the cursor having gone
    // there with the drawing point; five fields to a row, and the row after the lowest is
    // the area's first.
    {"FIELD: at its origin", "0E 38 49 40 40 42 60 40 0F 2D 0E", 1, 0, 512, 552, 556.8,
     558.4},
    {"FIELD: wraps at its edge to its first row", "0E 38 49 40 40 42 60 40 0F 2D 2D 2D 2D 2D 2D 0E",
     6, 5, 512, 1496, 556.8, 1502.4},
    // Outside the area's rows (FIELD's box from (1/4, 1/4), the cursor moved below and right
    // of it) nothing wraps: the second field is drawn beyond the area's right edge.
    {"outside FIELD: no wrap", "0E 38 49 40 40 42 60 40 24 58 40 40 0F 2D 2D 0E", 2, 1, 1587.2,
     40, 1632, 46.4},
    // REPEAT 2 more: three in all, the run going on after it.
    {"REPEAT", "0E 24 49 40 40 0F 2D 1B 46 42 2D 0E", 4, 3, 665.6, 552, 710.4, 558.4},
    // (The 8-bit streams open with CAN: one that opens with a picture opcode is a Prodigy page.)
    {"REPEAT, 8-bit count", "18 A4 C9 C0 C0 2D 86 C2 2D", 4, 3, 665.6, 552, 710.4, 558.4},
    // 1/8 of the screen from the right edge: five fields in all fit (2048 - 256 + 5 * 51.2).
    {"REPEAT TO EOL", "0E 24 58 60 40 0F 2D 1B 47 0E", 5, 4, 1996.8, 40, 2041.6, 46.4},
    // 8-bit: GL text straight after a picture opcode's operands.
    {"8-bit GL text", "18 A4 C9 C0 C0 2D 2D", 2, 1, 563.2, 552, 608, 558.4},
};

TEST(FaithfulText, EachCharacterAtItsPlace) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.name);
    const std::vector<Box> boxes = Polygons(c.hex);
    EXPECT_EQ(static_cast<int>(boxes.size()), c.count);
    if (static_cast<int>(boxes.size()) <= c.which) continue;
    const Box& b = boxes[static_cast<size_t>(c.which)];
    EXPECT_NEAR(b.x0, c.x0, kNear);
    EXPECT_NEAR(b.y0, c.y0, kNear);
    EXPECT_NEAR(b.x1, c.x1, kNear);
    EXPECT_NEAR(b.y1, c.y1, kNear);
  }
}

// ---- sizes -------------------------------------------------------------------------------

struct SizeCase {
  const char* name;
  const char* control;   // the C1 control's final after ESC
  double width;          // the '-' box across, pen included
  double height;         // the pen's height
};

// The grid at x/8 of the field, 5/6 of it in every field but the power-up one. The pen: in
// the power-up field 1/12 of the height (at most 1/8 of the width); in any other field 5/32
// of the width across and up a tenth of the height, at most as much as across and at most
// 1/240 of the display (1600 / 240 units).
constexpr double kMostPenUp = 1600.0 / 240;
const SizeCase kSizes[] = {
    {"SMALL", "4A", 6.0 / 8 * 25.6 * 5 / 6 + 25.6 * 5 / 32, 25.6 * 5 / 32},
    {"MEDIUM", "4B", 6.0 / 8 * 64 * 5 / 6 + 64.0 * 5 / 32, kMostPenUp},
    {"NORMAL", "4C", 44.8, 6.4},
    {"DOUBLE HEIGHT", "4D", 6.0 / 8 * 51.2 * 5 / 6 + 51.2 * 5 / 32, kMostPenUp},
    {"DOUBLE SIZE", "4F", 6.0 / 8 * 102.4 * 5 / 6 + 102.4 * 5 / 32, kMostPenUp},
};

TEST(FaithfulText, SizeControls) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.name);
    const std::string hex = std::string("0E 24 49 40 40 0F 1B ") + c.control + " 2D 0E";
    const std::vector<Box> boxes = Polygons(hex.c_str());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].x1 - boxes[0].x0, c.width, kNear);
    EXPECT_NEAR(boxes[0].y1 - boxes[0].y0, c.height, kNear);
  }
}

// ---- sets and shifts ----------------------------------------------------------------------

struct SetCase {
  const char* name;
  const char* hex;
  int count;   // polygons drawn; kLetterAndAccent: those of 'e' and one more
};

constexpr int kLetterAndAccent = -1;

const SetCase kSets[] = {
    {"SS2 acute before e", "0E 24 49 40 40 0F 19 42 65 0E", kLetterAndAccent},
    {"LS2 then acute, LS0 (SI) then e", "0E 24 49 40 40 1B 6E 42 0F 65 0E", kLetterAndAccent},
    {"SS3: a mosaic cell", "0E 24 49 40 40 0F 1D 21 0E", 1},
    {"SS3: the full block, six cells", "0E 24 49 40 40 0F 1D 5F 0E", 6},
    {"SS3: a blank mosaic code", "0E 24 49 40 40 0F 1D 45 0E", 0},
    // An undefined DRCS character is a space (faithful_sets_test.cpp draws defined ones).
    {"G2 as DRCS, the code undefined: a space", "0E 24 49 40 40 1B 2A 7B 0F 19 41 0E", 0},
    {"G2 as DRCS with the tolerated 0x20", "0E 24 49 40 40 1B 2A 20 7B 0F 19 41 0E", 0},
    {"G0 designated the mosaic set", "0E 24 49 40 40 1B 28 7D 0F 21 0E", 1},
    {"G3 a multi-byte set other than JIS X 0208: a box for each byte",
     "0E 24 49 40 40 1B 24 2B 41 1B 6F 21 22 0E", 8},
    {"G3 JIS X 0208: one glyph for the two bytes (0x2122, the ideographic comma)",
     "0E 24 49 40 40 1B 24 2B 40 1B 6F 21 22 0E", 3},
    {"LS3 into GL: a mosaic", "0E 24 49 40 40 1B 6F 21 0E", 1},
    {"a supplementary letter without a glyph: a box", "0E 24 49 40 40 0F 19 22 0E", 4},
    {"DEL draws nothing", "0E 24 49 40 40 0F 7F 0E", 0},
};

TEST(FaithfulText, SetsAndShifts) {
  const size_t letter = Polygons("0E 24 49 40 40 0F 65 0E").size();
  ASSERT_GT(letter, 1u);
  for (const SetCase& c : kSets) {
    SCOPED_TRACE(c.name);
    const size_t want = c.count == kLetterAndAccent ? letter + 1 : static_cast<size_t>(c.count);
    EXPECT_EQ(Polygons(c.hex).size(), want);
  }
}

TEST(FaithfulText, AccentSitsOverItsLetterWithoutAStep) {
  // The acute stroke is above the letter's top (grid 9 to 10) in the letter's field, and the
  // letter after the pair steps one field only.
  const std::vector<Box> boxes = Polygons("0E 24 49 40 40 0F 19 42 65 2D 0E");
  ASSERT_GE(boxes.size(), 3u);
  const Box& dash = boxes.back();
  EXPECT_NEAR(dash.x0, 563.2, kNear);
  const Box& accent = boxes[boxes.size() - 2];
  EXPECT_GE(accent.y0, 512 + 72 - kNear);
  EXPECT_LE(accent.x1, 563.2);
}

TEST(FaithfulText, MosaicCellsAndSeparation) {
  // b1 is the top left cell: the field's left half, its top third.
  std::vector<Box> boxes = Polygons("0E 24 49 40 40 0F 1D 21 0E");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].x0, 512, kNear);
  EXPECT_NEAR(boxes[0].x1, 512 + 25.6, kNear);
  EXPECT_NEAR(boxes[0].y1, 592, kNear);
  EXPECT_NEAR(boxes[0].y0, 592 - 80.0 / 3, 1e-3);
  // Under underline the cell is drawn smaller (and the underline below it).
  boxes = Polygons("0E 24 49 40 40 0F 1B 59 1D 21 0E");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_GT(boxes[0].x0, 512);
  EXPECT_LT(boxes[0].x1, 512 + 25.6);
}

// ---- colour -------------------------------------------------------------------------------

TEST(FaithfulText, ModeTwoPaintsTheFieldFirstAndReverseVideoSwaps) {
  // Mode 2 (entries 7 on 8): the field in blue, then the stroke in white.
  std::string dump = Dump("0E 3E 5C 60 24 49 40 40 0F 2D 0E", "faithful");
  EXPECT_EQ(dump.find("polygon 4 (512,512) (563.2,512) (563.2,592) (512,592) pen #FF0000"), 0u)
      << dump;
  EXPECT_NE(dump.find("brush #FFFFFF"), std::string::npos) << dump;
  // Reverse video in mode 1: the field in the drawing colour, the stroke in black.
  dump = Dump("0E 3E 5C 24 49 40 40 0F 1B 48 2D 0E", "faithful");
  EXPECT_EQ(dump.find("polygon 4 (512,512) (563.2,512) (563.2,592) (512,592) pen #FFFFFF"), 0u)
      << dump;
  EXPECT_NE(dump.find("brush #000000"), std::string::npos) << dump;
}

TEST(FaithfulText, TheCompatibleReadingKeepsItsTextObject) {
  const std::string dump = Dump("0E 0F 41 42 0E", "compatible");
  EXPECT_EQ(dump.rfind("text ", 0), 0u) << dump;
  EXPECT_EQ(dump.find("polygon"), std::string::npos) << dump;
}

// ---- the font in pixels ---------------------------------------------------------------------

// Lit pixels of a raster load (black screen, white text) in the box [x0, x1) x [y0, y1).
int LitIn(const char* hex, int width, int height, int x0, int y0, int x1, int y1) {
  const ReadingScope scope("faithful");
  LoadOptions options;
  options.width = width;
  options.height = height;
  const LoadOutcome out = RunLoad(Entry::kRaster, Hex(hex), options);
  EXPECT_EQ(out.result, 1);
  return WhitePixelsIn(out, width, x0, y0, x1, y1);
}

TEST(FaithfulTextPixels, AnLAtTwoSizes) {
  // 'L' in the top left field after a black RESET. At 640 by 500 the field is 16 by 25 pixels
  // and the pen 2 pixels: the stem two columns wide from the top down to the baseline on grid
  // row 2 (5 pixels up), the foot two rows high along it.
  const char* page = "0E 20 48 0F 4C 0E";
  // The stem (whole-pixel rows round half way to the lower row, so the foot starts to its right).
  EXPECT_EQ(LitIn(page, 640, 500, 0, 0, 5, 20), 2 * 20);
  EXPECT_EQ(LitIn(page, 640, 500, 5, 17, 16, 20), 8 * 2);      // the rest of the foot
  EXPECT_EQ(LitIn(page, 640, 500, 0, 20, 16, 25), 0);          // nothing below the baseline
  EXPECT_EQ(LitIn(page, 640, 500, 14, 0, 16, 25), 0);          // nor in the last 2/16 across
  // At 1280 by 1000 it doubles: the field 32 by 50, the pen 4 pixels.
  EXPECT_EQ(LitIn(page, 1280, 1000, 0, 40, 32, 50), 0);
  EXPECT_EQ(LitIn(page, 1280, 1000, 28, 0, 32, 50), 0);
  EXPECT_EQ(LitIn(page, 1280, 1000, 0, 0, 9, 40), 4 * 40 + 4);
  EXPECT_EQ(LitIn(page, 1280, 1000, 9, 34, 32, 40), 16 * 4);
}

}  // namespace

namespace {

// The lit pixels of the field-sized box at column x0 of a raster load, row by row as '#' and '.'.
std::string FieldPixels(const LoadOutcome& out, int width, int x0, int fieldWidth, int rows) {
  std::string s;
  for (int y = 0; y < rows; ++y) {
    for (int x = x0; x < x0 + fieldWidth; ++x) s += WhitePixelsIn(out, width, x, y, x + 1, y + 1) ? '#' : '.';
    s += '\n';
  }
  return s;
}

TEST(FaithfulTextPixels, OneGlyphHasTheSamePixelsWhereverItStands) {
  // At 620 pixels across the power-up field is 15.5 pixels wide, so every second character
  // starts half way between two pixels. Each is still drawn from a whole pixel (0, 16, 31, 47):
  // the same pixels at each place, round letters and a dot included.
  struct Case {
    const char* name;
    const char* hex;
  };
  const Case cases[] = {
      {"O", "0E 20 48 0F 4F 4F 4F 4F 0E"},
      {"s", "0E 20 48 0F 73 73 73 73 0E"},
      {"i", "0E 20 48 0F 69 69 69 69 0E"},
  };
  const int starts[] = {0, 16, 31, 47};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadingScope scope("faithful");
    LoadOptions options;
    options.width = 620;
    options.height = 500;
    const LoadOutcome out = RunLoad(Entry::kRaster, Hex(c.hex), options);
    ASSERT_EQ(out.result, 1);
    const std::string first = FieldPixels(out, 620, starts[0], 15, 25);
    EXPECT_NE(first.find('#'), std::string::npos) << "nothing drawn";
    for (int k = 1; k < 4; ++k) EXPECT_EQ(FieldPixels(out, 620, starts[k], 15, 25), first) << k;
  }
}

}  // namespace
