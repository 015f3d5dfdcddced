// Faults found on real pages, each as the few bytes that show it: SET & LINE drawing every
// pair of its operands, arcs through points level with or straight above or below their centre, SET &
// RECT and SET & ARC whose first operand alone still moves the drawing point, SET & RECT
// drawing every pair of its operands, and Prodigy
// pages told from their opening bytes though 7-bit or behind a segment header, FIELD of
// negative width, proportional text stepping by width classes, small text's grid and pen,
// GR instructions after an SO, and NSR taking the two bytes after it.
//
// Points at the default operand length of 3 bytes: (0, 0) 40 40 40; (64, 0) 48 40 40;
// (0, 64) 41 40 40; (64, 64) 49 40 40; (0, -8) 47 47 40; (64, -64) 4F 40 40.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/reading_load.h"

namespace {

// Two streams that must draw the same objects in a reading.
struct SameDrawing {
  const char* name;
  const char* reading;
  std::string hex;
  std::string same;
};

const SameDrawing kSame[] = {
    // Each pair of operands is a line of its own from its own point (PP3 draws them so); the
    // drawing point ends on the last line's end, where the LINE REL after it starts.
    {"SET & LINE ABS: two pairs, two lines", "faithful",
     "0E 2A 40 40 40 48 40 40 41 40 40 49 40 40 29 47 47 40",
     "0E 24 40 40 40 28 48 40 40 24 41 40 40 28 49 40 40 29 47 47 40"},
    {"SET & LINE REL: two pairs, each from its own point", "faithful",
     "0E 2B 40 40 40 48 40 40 41 40 40 48 40 40 29 47 47 40",
     "0E 24 40 40 40 29 48 40 40 24 41 40 40 29 48 40 40 29 47 47 40"},
    {"SET & LINE: a point without its line end moves the point", "faithful",
     "0E 2A 40 40 40 48 40 40 41 40 40 29 48 40 40",
     "0E 24 40 40 40 28 48 40 40 24 41 40 40 29 48 40 40"},
    // A LINE without any operand byte is read as one operand of zeros, as PP3 reads it: LINE
    // REL the pel at the drawing point (a full stop drawn so), LINE ABS a line to (0, 0).
    {"LINE REL without an operand: the pel at the point", "faithful", "0E 24 49 52 5B 29 0F 41",
     "0E 24 49 52 5B 29 40 40 40 0F 41"},
    {"LINE ABS without an operand: a line to (0, 0)", "faithful", "0E 24 49 52 5B 28 24 41 41 41",
     "0E 24 49 52 5B 28 40 40 40 24 41 41 41"},
    // The other reading keeps its single line between the first two points.
    {"compatible SET & LINE ABS: one line", "compatible",
     "0E 2A 40 40 40 48 40 40 41 40 40 49 40 40",
     "0E 2A 40 40 40 48 40 40"},
    // A set point alone moves the drawing point, as POINT SET and SET & POLY do: the line after it starts
    // there.
    {"SET & RECT with its set point alone", "faithful", "0E 32 48 40 40 29 41 40 40",
     "0E 24 48 40 40 29 41 40 40"},
    {"SET & RECT FILLED with its set point alone", "faithful", "0E 33 48 40 40 29 41 40 40",
     "0E 24 48 40 40 29 41 40 40"},
    {"SET & ARC with its set point alone", "faithful", "0E 2E 48 40 40 29 41 40 40",
     "0E 24 48 40 40 29 41 40 40"},
    // SET & RECT repeats itself as SET & LINE does: a corner and a size for each rectangle
    // (PP3 draws a list of boxes so, plain pages as well as Prodigy's), and a corner without
    // its size only moves the drawing point.
    {"SET & RECT FILLED: two pairs, two boxes", "faithful",
     "0E 33 40 40 40 40 49 40 41 40 40 40 49 40",
     "0E 24 40 40 40 31 40 49 40 24 41 40 40 31 40 49 40"},
    {"SET & RECT: a corner without its size moves the point", "faithful",
     "0E 32 40 40 40 40 49 40 41 40 40 29 48 40 40",
     "0E 24 40 40 40 30 40 49 40 24 41 40 40 29 48 40 40"},
    // An instruction met in GR takes the operands 0xC0-0xFF after it, even after an SO: the GL
    // bytes after them are text (PP3 draws them so), not a second point.
    {"after an SO, a GR POINT SET's operands end at GL text", "faithful",
     "0E 0F A4 C9 C0 C0 48 49 4A", "0E 24 49 40 40 0F 48 49 4A"},
    // NSR takes two GR bytes after it as its row and column (out of range: the cursor home), as
    // PP3 does: the SELECT COLOR they would be is not obeyed.
    {"NSR takes two GR bytes", "faithful", "0E 1F BE C4 0E 26 40 40 40", "0E 1F 0E 26 40 40 40"},
    // REPEAT met while GL holds PDI leaves the primary set in GL, as an SI would (PP3 draws
    // the letters after it as text, where they would otherwise be instructions: the space a
    // RESET, the letters its operands).
    {"REPEAT with PDI in GL: the text after it is text", "faithful",
     "0E 86 40 41 20 4E 45 42", "0E 0F 41 20 4E 45 42"},
    {"REPEAT with PDI in GL, in an 8-bit page", "faithful",
     "0E 86 C3 53 43 20 4E 45 57", "0E 0F 53 43 20 4E 45 57"},
    // A GR opcode once GL holds characters: the page is 8-bit coded after all, and the letters
    // after the opcode's GR operands are text, not more operands (PP3 draws them).
    {"GR opcode after a REPEAT: its operands end at GL", "faithful",
     "0E 86 40 BE C0 4C 4F", "0E 3E 40 0F 4C 4F"},
    // Five-byte operands step an eighth of a unit. Eight POINT SET RELs of 7/8 of a unit each
    // come to 7 units, as on PP3's screen, where each rounded down alone had come to 0 (and
    // those of -7/8 to -8): the unit's fractions carry on from one operand to the next.
    {"five-byte displacements finer than a unit add up", "faithful",
     "0E 21 50 40 40 40 40 40 24 49 40 40 40 40"
     " 25 40 40 40 40 78 25 40 40 40 40 78 25 40 40 40 40 78 25 40 40 40 40 78"
     " 25 40 40 40 40 78 25 40 40 40 40 78 25 40 40 40 40 78 25 40 40 40 40 78"
     " 29 40 41 40 40 40",
     "0E 21 4C 40 40 40 40 24 49 40 40 78 29 40 41 40 40"},
    {"five-byte displacements finer than a unit, leftward", "faithful",
     "0E 21 50 40 40 40 40 40 24 49 40 40 40 40"
     " 25 78 78 78 78 48 25 78 78 78 78 48 25 78 78 78 78 48 25 78 78 78 78 48"
     " 25 78 78 78 78 48 25 78 78 78 78 48 25 78 78 78 78 48 25 78 78 78 78 48"
     " 29 40 41 40 40 40",
     "0E 21 4C 40 40 40 40 24 41 78 78 48 29 40 41 40 40"},
};

TEST(FaithfulPages, StreamsThatDrawTheSame) {
  for (const SameDrawing& c : kSame) {
    SCOPED_TRACE(c.name);
    const std::string got = VectorLoadIn(c.reading, c.hex).dump;
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(got, VectorLoadIn(c.reading, c.same).dump);
  }
}

// NSR takes the two bytes after it as its row and column whatever they are, unless one is a
// control, which acts as itself (PP3 swallows a SELECT COLOR and its operand, or a POINT SET
// opcode and its first byte, right after NSR, and acts on an SO there). Bytes outside
// 0x40-0x7F leave the cursor home. The filled rectangle shows the drawing colour.
TEST(FaithfulPages, NonSelectiveResetTakesTwoBytes) {
  const std::string rect = " A4 C0 C0 C0 B1 C8 C8 C0";   // POINT SET (0, 0), RECT FILLED
  struct NsrCase {
    const char* name;
    std::string hex;
    std::string same;
  };
  const NsrCase cases[] = {
      {"a SELECT COLOR and its operand taken as the position", "1F BE C8" + rect,
       "1F 40 40" + rect},
      {"a picture opcode and its first operand byte taken", "1F A4 C0 C0 C0" + rect,
       "1F 40 40 C0 C0" + rect},
      {"GL bytes of PDI taken", "1F 3E 48 0E 24 40 40 40 31 48 48 40",
       "1F 40 40 0E 24 40 40 40 31 48 48 40"},
      {"an SO after NSR acts, and the SELECT COLOR after it", "1F 0E 3E 48 24 40 40 40 31 48 48 40",
       "1F 40 40 0E 3E 48 24 40 40 40 31 48 48 40"},
      // After an SO, NSR reopens the coding: an 8-bit page's GR POINT SET is followed by its
      // text, not by more operand bytes, as on a terminal that has just been reset.
      {"an 8-bit page after an SO and NSR: its GL text", "0E 20 40 18 1F 40 40 A4 C9 CC E6 48 49 4A 4B",
       "18 1F 40 40 A4 C9 CC E6 48 49 4A 4B"},
      {"a 7-bit page after an SO and NSR: G0 in GL", "0E 20 40 1F 40 40 48 49",
       "0E 20 40 1F 40 40 0F 48 49"},
  };
  for (const NsrCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string got = VectorLoadIn("faithful", c.hex).dump;
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(got, VectorLoadIn("faithful", c.same).dump);
  }
  // The colour chosen after SO is drawn: entry 2 of the default map, not white.
  EXPECT_NE(VectorLoadIn("faithful", "1F 0E 3E 48 24 40 40 40 31 48 48 40").dump,
            VectorLoadIn("faithful", "1F 0E 24 40 40 40 31 48 48 40").dump);
}

// Semicircles with points level with their centre or straight below it: drawn in both
// readings, through their three points (the faithful reading's unit is 8 of the other's).
TEST(FaithfulPages, ArcsThroughPointsOnAnAxis) {
  struct ArcCase {
    const char* name;
    const char* reading;
    const char* hex;
    const char* arc;   // the start of the dump
  };
  const ArcCase cases[] = {
      {"ends level with the centre", "faithful", "0E 24 40 40 40 2C 49 40 40 4F 40 40",
       "arc c(512,0) r512 a180 sweep-180 "},
      {"ends level with the centre", "compatible", "0E 24 40 40 40 2C 49 40 40 4F 40 40",
       "arc c(64,0) r64 a180 sweep-180 "},
      {"middle point straight below the centre", "faithful",
       "0E 24 40 40 40 2C 4F 40 40 49 40 40", "arc c(512,0) r512 a180 sweep180 "},
      {"middle point straight below the centre", "compatible",
       "0E 24 40 40 40 2C 4F 40 40 49 40 40", "arc c(64,0) r64 a180 sweep180 "},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reading << ": " << c.name);
    const std::string dump = VectorLoadIn(c.reading, c.hex).dump;
    EXPECT_EQ(dump.rfind(c.arc, 0), 0u) << dump;
  }
}

// A FIELD of negative width leaves the lines the display's width from its left edge (PP3
// draws it so): from (0, 0), a size of (-512, 512) lays two lines of text as the widest field
// there, (2040, 512), does, not in an area left of the display.
TEST(FaithfulPages, FieldOfNegativeWidth) {
  const std::string text = " 0F 41 42 0D 0A 43 44";
  const std::string negative = VectorLoadIn("faithful", "0E 38 40 40 40 79 40 40" + text).dump;
  EXPECT_FALSE(negative.empty());
  EXPECT_EQ(negative, VectorLoadIn("faithful", "0E 38 40 40 40 59 78 78" + text).dump);
}

// Proportional spacing steps by the glyph's width class, not its drawn width: letters drawn
// narrower or wider than n (r, a, o) step as n does, f as t does, m as a space does; the 'x'
// after each lands in the same place. TEXT: proportional, path right, rotation 0.
std::string LastPolygon(const std::string& codes) {
  const std::string dump =
      VectorLoadIn("faithful", "0E 22 70 40 24 49 40 40 0F " + codes + " 78 0E").dump;
  const size_t end = dump.rfind('\n', dump.size() - 2);
  return end == std::string::npos ? dump : dump.substr(end + 1);
}

TEST(FaithfulPages, ProportionalStepsByWidthClass) {
  const std::string n = LastPolygon("6E");
  EXPECT_FALSE(n.empty());
  for (const char* regular : {"72", "61", "6F", "75"}) {
    SCOPED_TRACE(regular);
    EXPECT_EQ(LastPolygon(regular), n);
  }
  EXPECT_EQ(LastPolygon("66"), LastPolygon("74"));   // f and t
  EXPECT_EQ(LastPolygon("6D"), LastPolygon("20"));   // m and a space
  EXPECT_NE(LastPolygon("74"), n);
  EXPECT_NE(LastPolygon("69"), LastPolygon("74"));   // i is thinner still
}

// In a character field other than the power-up one the grid is drawn at 5/6 and the pen is
// measured from each side of the field: 5/32 of the width across, a tenth of the height up
// (at most as much as across). A field 40 by 64 units (5/256 by 8/256: TEXT 40 41 68) draws
// '-' (grid x 0..6) 6/8 * 40 * 5/6 + 6.25 = 31.25 units long and 6.25 high, PP3's one-pixel
// strokes of small text at 640 by 480 (the square pen of 1/12 of the height drew two).
TEST(FaithfulPages, SmallTextsGridAndPen) {
  const std::string dump =
      VectorLoadIn("faithful", "0E 22 40 40 40 41 68 24 49 40 40 0F 2D 0E").dump;
  double x[4] = {};
  double y[4] = {};
  const size_t at = dump.find('(');
  ASSERT_NE(at, std::string::npos) << dump;
  ASSERT_EQ(std::sscanf(dump.c_str() + at, "(%lf,%lf) (%lf,%lf) (%lf,%lf) (%lf,%lf)", &x[0], &y[0],
                        &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]),
            8)
      << dump;
  EXPECT_NEAR(x[1] - x[0], 31.25, 1e-6);
  EXPECT_NEAR(y[2] - y[1], 6.25, 1e-6);
}

// The leftmost x of every point in a dump's objects.
double LeftmostX(const std::string& dump) {
  double least = 1e9;
  for (size_t at = dump.find('('); at != std::string::npos; at = dump.find('(', at + 1)) {
    double x = 0;
    double y = 0;
    if (std::sscanf(dump.c_str() + at, "(%lf,%lf)", &x, &y) == 2 && x < least) least = x;
  }
  return least;
}

// Proportional spacing starts a glyph's leftmost stroke at the cursor itself, in a field of
// any size (PP3's rows of H, i, m, o and t start on the cursor's pixel at every size probed):
// the grid drawn at 5/6 of a field 40 by 64 units stands in from the field's edge, and the
// glyph is moved back by that. At 512 (POINT SET 49 40 40), whatever the letter; with fixed
// spacing the same letters stand inside their fields, right of it.
TEST(FaithfulPages, ProportionalGlyphStartsAtTheCursor) {
  for (const char* code : {"48", "69", "6D", "6F", "74"}) {
    SCOPED_TRACE(code);
    const std::string proportional =
        VectorLoadIn("faithful", std::string("0E 22 70 40 40 41 68 24 49 40 40 0F ") + code + " 0E")
            .dump;
    EXPECT_NEAR(LeftmostX(proportional), 512.0, 1e-6) << proportional;
    const std::string fixed =
        VectorLoadIn("faithful", std::string("0E 22 40 40 40 41 68 24 49 40 40 0F ") + code + " 0E")
            .dump;
    EXPECT_GT(LeftmostX(fixed), 512.0) << fixed;
  }
}

// Proportional steps as PP3 rounds them: the field cut down to a whole step of a grid, a 256th
// of the screen (8 units), or a 512th (4) in fields less than 5/256 (40 units) wide; each width
// class's share of that taken up to a whole step; the whole cut field for m and a space (PP3's
// rows of m, of spaces and of H in fields 38/2048 to 128/2048 wide). In a field 40 units wide
// (TEXT 40 41 68) the 'x' after two characters stands 2 * 16 units right for i (a quarter, 10,
// rounded up), 2 * 24 for t, 2 * 32 for n (5/7, 28.6, rounded up) and 2 * 40 for m and for a
// space, measured from an 'x' alone. In 4-byte operands (DOMAIN 4C): in a field 45 units wide
// (TEXT 40 41 6A 68) a space and an m step 40 and i 16; in one 38 wide (40 41 62 70) the field
// is cut to 36, a space steps that, i 12 (9 rounded up to the 512th), t 20, n 28.
TEST(FaithfulPages, ProportionalStepsRoundAsPP3s) {
  const std::string narrow = "0E 22 70 40 40 41 68 24 49 40 40 0F ";
  const std::string odd = "0E 21 4C 0E 22 70 40 40 41 6A 68 24 49 40 40 40 0F ";
  const std::string small = "0E 21 4C 0E 22 70 40 40 41 62 70 24 49 40 40 40 0F ";
  const auto lastLeft = [](const std::string& opening, const std::string& codes) {
    const std::string dump = VectorLoadIn("faithful", opening + codes + " 78 0E").dump;
    const size_t end = dump.rfind('\n', dump.size() - 2);
    return LeftmostX(end == std::string::npos ? dump : dump.substr(end + 1));
  };
  struct Step {
    const std::string* opening;
    const char* codes;
    double step;
  };
  for (const Step& s : {Step{&narrow, "69 69", 16.0}, Step{&narrow, "74 74", 24.0},
                        Step{&narrow, "6E 6E", 32.0}, Step{&narrow, "6D 6D", 40.0},
                        Step{&narrow, "20 20", 40.0}, Step{&odd, "20 20", 40.0},
                        Step{&odd, "6D 6D", 40.0}, Step{&odd, "69 69", 16.0},
                        Step{&small, "20 20", 36.0}, Step{&small, "69 69", 12.0},
                        Step{&small, "74 74", 20.0}, Step{&small, "6E 6E", 28.0}}) {
    SCOPED_TRACE(s.codes);
    EXPECT_NEAR(lastLeft(*s.opening, s.codes) - lastLeft(*s.opening, ""), 2 * s.step, 1e-6);
  }
}

// Prodigy's pages ignore palette loads: a page that loads entry 1 and draws a point with it
// shows Prodigy's red when guessed as a Prodigy page, the loaded colour otherwise.
TEST(FaithfulPages, ProdigyPagesToldFromTheirOpening) {
  const std::string draw = " 3E 44 3C 50 40 40 26 40 40 40";   // SELECT 1, SET COLOR, POINT
  struct Opening {
    const char* name;
    std::string hex;
    bool prodigy;
  };
  const Opening openings[] = {
      {"7-bit, SO and a palette load at once", "0E" + draw, true},
      {"a presentation data segment's header first", "1F 01 02 51 0C 00 01 0E" + draw, true},
      {"the segment after a NSR and its 8-bit NAPLPS", "1F 01 02 51 0C 00 01 1F A4 C0 C0 C0 0E" +
       draw, true},
      {"7-bit, SO and DOMAIN", "0E 21 48" + draw, false},
      {"7-bit, SO and a colour chosen without a load", "0E 3E 44 26 40 40 40 3C 50 40 40",
       false},
      {"7-bit, SO and TEXT", "0E 22 40 40 40 40 40 40" + draw, false},
      {"CAN, then SO and a palette load", "18 0E" + draw, false},
      {"a segment whose length passes the file's end", "1F 01 02 51 FF 00 01 0E" + draw, false},
      {"a segment of another coding", "1F 01 02 51 0C 00 02 0E" + draw, false},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.name);
    const std::string guessed = VectorLoadIn("faithful", o.hex).dump;
    EXPECT_EQ(guessed, VectorLoadIn("faithful", o.hex, o.prodigy ? "prodigy" : "plain").dump);
    EXPECT_NE(guessed, VectorLoadIn("faithful", o.hex, o.prodigy ? "plain" : "prodigy").dump);
  }
}

// A lone point whose pen is one pixel both ways, as i's dot in a field 3/256 wide (TEXT 40 41
// 5B: a field 3/256 by 11/256), lights its pixel: a 640 by 480 raster load of one i shows
// two runs of lit rows, the dot above, a gap, then the stem (PP3's i in fields 3/256 to 5/256
// wide); a square pen's stroke of no length had left the dot out.
// A faithful raster load of hex, width by height pixels; the load must succeed.
LoadOutcome FaithfulRaster(std::string_view hex, int32_t width, int32_t height) {
  const ReadingScope scope("faithful", nullptr);
  LoadOptions options;
  options.width = width;
  options.height = height;
  LoadOutcome out = RunLoad(Entry::kRaster, Hex(hex), options);
  EXPECT_EQ(out.result, 1);
  return out;
}

TEST(FaithfulPages, LonePointLightsItsPixel) {
  const LoadOutcome out = FaithfulRaster("0E 22 70 40 40 41 5B 24 41 44 64 0F 69 0E", 640, 480);
  int runs = 0;
  bool lastLit = false;
  for (int y = 0; y < out.rows; ++y) {
    const bool lit = WhitePixelsIn(out, 640, 0, y, 640, y + 1) > 0;
    if (lit && !lastLit) ++runs;
    lastLit = lit;
  }
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(WhitePixelsIn(out, 640, 0, 0, 640, out.rows), 12);   // an 11-pixel stem and the dot
}

// A raster load's frame stays the display when a fill reaches far beyond it: a white screen,
// then a black triangle two of whose corners lie most of a screen to the left. The fill is cut
// to the display and its margin, so the white fills the picture but for the triangle's tip
// (the picture shrank to an eighth, its frame chosen from the far corners).
TEST(FaithfulPages, FillFarBeyondTheDisplayKeepsTheFrame) {
  const LoadOutcome out = FaithfulRaster(
      "0E 3E 5C 33 40 40 40 5A 7F 6D 3E 40 37 60 71 5D 42 43 42 5E 7E 6B", 64, 48);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(WhitePixelsIn(out, 64, 20, 4, 62, 44), 42 * 40);   // right of the tip
  EXPECT_EQ(WhitePixelsIn(out, 64, 2, 4, 6, 8), 16);           // above it, at the left
  EXPECT_EQ(WhitePixelsIn(out, 64, 1, 24, 3, 26), 0);          // the tip on the display
}

// The columns lit (any channel above 128) along one row of a 640 x 500 raster load, the
// display's shape: 0.3125 pixel a unit each way.
std::vector<int> LitColumns(const char* hex, int row) {
  constexpr int kWidth = 640;
  const ReadingScope scope("faithful", nullptr);
  LoadOptions options;
  options.width = kWidth;
  options.height = 500;
  const LoadOutcome out = RunLoad(Entry::kRaster, Hex(hex), options);
  EXPECT_EQ(out.result, 1);
  const int rowBytes = ((24 * kWidth + 31) / 32) * 4;
  std::vector<int> lit;
  for (int x = 0; x < kWidth && row < out.rows; ++x) {
    const uint8_t* p = out.pixels.data() + static_cast<size_t>(row) * rowBytes + 3 * x;
    if (p[0] > 128 || p[1] > 128 || p[2] > 128) lit.push_back(x);
  }
  return lit;
}

// A filled rectangle reaches a pel further right and up, and on the screen that is the pel's
// stamp in whole pixels past the corner's pixel, as a stroked edge is: a pel of 8 units (2.5
// pixels at 640 across, stamped 3) past a corner at 432 units (pixel 135) ends at pixel 137,
// as PP3 draws it, where the edge taken at 440 units (137.5) had lit pixel 138 and left a
// line of the rectangle showing beside a shape drawn over it to the same corner.
TEST(FaithfulPages, FilledRectangleReachesThePelsWholePixels) {
  // A pel of 1/256 each way; SET POINT (24/256, 64/256); RECT FILLED 30/256 by 30/256 (the box
  // is rows 262 to 340).
  const std::vector<int> lit = LitColumns("0E 21 48 40 40 49 24 41 58 40 31 40 5B 76", 300);
  ASSERT_FALSE(lit.empty());
  EXPECT_EQ(lit.front(), 60);
  EXPECT_EQ(lit.back(), 137);
  EXPECT_EQ(lit.size(), 78u);
}

// INCREMENTAL POINT's pels on the screen: each fills the pixels from the one its corner falls
// in up to the one the next pel's corner falls in, as PP3 sets them. Ten pels of 4 units (1.25
// pixels) from x = 1024 units, every other one set: columns 320, 322, 325, 327 and 330 (the
// nearest pixel edges had given 320, 323, 325, 328, 330).
TEST(FaithfulPages, IncrementalPointPelsFillTheirCornersPixels) {
  // Four-byte operands, a pel of 4 by 4 units; FIELD at (1024, 512), 40 by 40 units; one bit
  // a pel, ten rows of 101010101 0 (a row's last two bits pad its second byte).
  std::string hex = "0E 21 4C 40 40 40 64 38 51 40 40 40 40 40 6D 40 39 41";
  for (int row = 0; row < 10; ++row) hex += " 6A 68";
  EXPECT_EQ(LitColumns(hex.c_str(), 500 - 1 - 165), (std::vector<int>{320, 322, 325, 327, 330}));
}

}  // namespace

// A filled arc through three points whose circle's radius falls just short of a whole unit
// (239.9 units: 74.97 pixels across at 640 by 480) takes it up to the unit before cutting it
// to whole pixels, as PP3 draws it: 75 pixels each side of the centre's column 478, columns
// 409..553 (409..552 and 410..552 as the radius lay).
TEST(FaithfulPages, FilledArcRadiusUpToAWholeUnit) {
  const ReadingScope scope("faithful");
  LoadOptions options;
  options.width = 640;
  options.height = 480;
  const LoadOutcome out =
      RunLoad(Entry::kRaster, Hex("0E 24 5A 5B 49 2D 40 41 7C 7F 7E 43"), options);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(WhitePixelsIn(out, 640, 0, 0, 409, 480), 0);
  EXPECT_GT(WhitePixelsIn(out, 640, 409, 0, 410, 480), 0);
  EXPECT_GT(WhitePixelsIn(out, 640, 553, 0, 554, 480), 0);
  EXPECT_EQ(WhitePixelsIn(out, 640, 554, 0, 640, 480), 0);
}

namespace {

// The columns lit (white) on one row of a raster load, as the first and last; -1, -1 for none.
struct Lit {
  int32_t first;
  int32_t last;
};

Lit LitOnRow(const LoadOutcome& out, int32_t width, int32_t row) {
  Lit lit{-1, -1};
  for (int32_t x = 0; x < width; ++x) {
    if (WhitePixelsIn(out, width, x, row, x + 1, row + 1) == 0) continue;
    if (lit.first < 0) lit.first = x;
    lit.last = x;
  }
  return lit;
}

struct RowSpan {
  int32_t row;
  int32_t first;
  int32_t last;
};

struct PixelCase {
  const char* name;
  std::string hex;
  RowSpan rows[6];
};

// Lines and filled polygons, lit as PP3's screen lit them at 640 by 480. A side steps a pixel at a time along its longer axis, the other axis at the nearest
// pixel and, half way between two, at the one nearer the side's first point; a line is walked
// from its end lower on the screen (so either way round it is the same), a polygon's side from
// its vertex in the order given. A fill lights its sides' pixels and every pixel between. A
// larger pel is stamped at every pixel of a side.
const PixelCase kPixelCases[] = {
    // (88, 34) to (89, 44) of 1/256: pixels (220, 397) to (223, 373), three columns over 24
    // rows; half way at rows 377, 385 and 393, each taking the column toward the top end.
    {"line (88, 34)-(89, 44)", "0E 2A 48 5C 42 48 5D 4C",
     {{373, 223, 223}, {376, 223, 223}, {377, 222, 222}, {385, 221, 221}, {393, 220, 220},
      {397, 220, 220}}},
    {"the same line the other way", "0E 2A 48 5D 4C 48 5C 42",
     {{373, 223, 223}, {376, 223, 223}, {377, 222, 222}, {385, 221, 221}, {393, 220, 220},
      {397, 220, 220}}},
    // A line texture with the smallest pel, which has no size to step by, leaves the line
    // solid (PP3 draws dotted, dashed and dot-dash lines so), to the same pixels.
    {"the line dashed, with the smallest pel", "0E 23 42 2A 48 5C 42 48 5D 4C",
     {{373, 223, 223}, {376, 223, 223}, {377, 222, 222}, {385, 221, 221}, {393, 220, 220},
      {397, 220, 220}}},
    // With a pel of 1/256 (3 by 3 pixels) the pel is stamped at each of those pixels, right
    // of and above it.
    {"the line with a pel of 3 by 3 pixels", "0E 21 48 40 40 49 2A 48 5C 42 48 5D 4C",
     {{370, -1, -1}, {371, 223, 225}, {376, 222, 225}, {377, 222, 224}, {397, 220, 222},
      {398, -1, -1}}},
    // A quadrilateral whose side from (180, 143) to (118, 174) climbs one row in two columns:
    // walked from its top end, the half-way pixels are the upper ones (179 on row 143).
    {"filled quadrilateral", "0E 37 41 6C 75 40 51 7C 40 43 5B 7F 66 7B",
     {{142, -1, -1}, {143, 179, 180}, {144, 177, 180}, {173, 119, 177}, {174, 118, 177},
      {237, 115, 116}}},
    // A filled circle (ARC FILLED with its diameter, 4-byte operands) lights on each row every
    // pixel out to its outline's pixels on that row: its top and bottom rows are runs of 9,
    // as PP3's are, where the centres inside the ellipse alone are one pixel.
    {"filled circle", "0E 21 4D 40 40 40 40 2F 48 76 5D 7A 40 50 40 68",
     {{330, -1, -1}, {331, 306, 314}, {332, 303, 317}, {351, 290, 330}, {371, 306, 314},
      {372, -1, -1}}},
    // The same corners the other way round: that side is walked from its lower end.
    {"the same quadrilateral the other way round", "0E 37 41 6F 7F 40 59 4D 7F 7C 6D 7F 6E 4C",
     {{142, -1, -1}, {143, 180, 180}, {144, 178, 180}, {173, 120, 177}, {174, 118, 177},
      {237, 115, 115}}},
};

// The period screen: the page stretched over the whole bitmap, as PP3's 640 x 480 showed it.
class StretchedScreen {
 public:
  StretchedScreen() {
    VxScreenGet(&before_);
    const VxScreenOptions stretched = {1, 8};
    (void)VxScreenSet(&stretched);
  }
  ~StretchedScreen() { (void)VxScreenSet(&before_); }

 private:
  VxScreenOptions before_{};
};

}  // namespace

TEST(FaithfulPages, LinesAndFillsPixelForPixel) {
  const ReadingScope scope("faithful");
  const StretchedScreen screen;
  LoadOptions options;
  options.width = 640;
  options.height = 480;
  for (const PixelCase& c : kPixelCases) {
    SCOPED_TRACE(c.name);
    const LoadOutcome out = RunLoad(Entry::kRaster, Hex(c.hex), options);
    ASSERT_EQ(out.result, 1);
    for (const RowSpan& r : c.rows) {
      SCOPED_TRACE(r.row);
      const Lit lit = LitOnRow(out, 640, r.row);
      EXPECT_EQ(lit.first, r.first);
      EXPECT_EQ(lit.last, r.last);
    }
  }
}


// A filled circle lights, on each row, the pixels from its outline's first to its last: the
// outline found column by column as well as row by row, so the rows near the top and bottom
// run flat as far as the columns whose nearest row they are. PP3's disc of diameter 25/256
// (radius 31 pixels across, 30 down, centre (125, 149)) has a top row of 11 pixels and a flat
// side of 11 rows 63 pixels wide, probe "filled discs" of docs/real-pages.md; the pixels whose
// centres lay inside the ellipse had given a top row of one pixel and sides of one row.
TEST(FaithfulPages, AFilledCircleRunsBetweenItsOutlinesPixels) {
  const ReadingScope scope("faithful", nullptr);
  const StretchedScreen screen;
  LoadOptions options;
  options.width = 640;
  options.height = 480;
  const LoadOutcome out =
      RunLoad(Entry::kRaster, Hex("0E 24 42 72 56 2D 47 44 47 24 40 40 40"), options);
  ASSERT_EQ(out.result, 1);
  EXPECT_EQ(WhitePixelsIn(out, 640, 0, 0, 640, 119), 0);
  EXPECT_EQ(WhitePixelsIn(out, 640, 120, 119, 131, 120), 11);   // the top row
  EXPECT_EQ(WhitePixelsIn(out, 640, 0, 119, 640, 120), 11);
  EXPECT_EQ(WhitePixelsIn(out, 640, 94, 144, 157, 155), 63 * 11);   // the flat sides
  EXPECT_EQ(WhitePixelsIn(out, 640, 0, 144, 640, 155), 63 * 11);
  EXPECT_EQ(WhitePixelsIn(out, 640, 0, 180, 640, 480), 0);
}

// A dashed line with a pel of 3 by 3 pixels, from (275, 455) to (325, 455) at 640 by 480: the
// pel stamped every 3 pixels, three stamps on and three off, joined between stamps that are
// on, and at the far end, as PP3 draws it (dashes of 9 pixels with gaps of 9, the far end's
// pel alone at 325..327).
TEST(FaithfulPages, DashedLineStampsEveryPel) {
  const ReadingScope scope("faithful");
  const StretchedScreen screen;
  LoadOptions options;
  options.width = 640;
  options.height = 480;
  const LoadOutcome out =
      RunLoad(Entry::kRaster, Hex("0E 21 48 40 40 49 23 42 2A 48 69 72 50 41 52"), options);
  ASSERT_EQ(out.result, 1);
  struct Run {
    int32_t from, to, lit;   // columns [from, to) on row 455
  };
  const Run runs[] = {{274, 275, 0}, {275, 284, 9}, {284, 293, 0}, {293, 302, 9}, {302, 311, 0},
                      {311, 320, 9}, {320, 325, 0}, {325, 328, 3}, {328, 330, 0}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.from);
    EXPECT_EQ(WhitePixelsIn(out, 640, r.from, 455, r.to, 456), r.lit);
  }
}
