// Text layout of the faithful reading, rule by rule, through vector loads of small inline
// streams checked on the objects drawn: scroll mode (a line end or a line feed on the text
// area's last row moves the characters kept from the area a row up and clears the area),
// proportional spacing on vertical paths, and where a large field's grid stands.
//
// The streams draw '-', one stroke across the grid on row 5: at the power-up field (51.2 by 80
// units, pen 6.4) its box is 44.8 by 6.4 units, 40 units above the cursor (at rotation 90, 40
// units left of it, standing up). "38 49 40 40 40 62 44" makes the text area FIELD's box from
// (512, 512), 256 by 160 units: two rows of five fields, the cursor starting on the lower row.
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

using Drawn = DumpBox;

std::vector<Drawn> Objects(const char* hex) {
  return DumpBoxes(VectorLoadIn("faithful", hex).dump, {"polygon", "rect"});
}

constexpr double kNear = 1e-6;

// ---- scroll mode --------------------------------------------------------------------------

struct ObjectWant {
  const char* kind;
  double x0, y0, x1, y1;
};

struct ScrollCase {
  const char* name;
  const char* hex;
  std::vector<ObjectWant> want;   // every object, in drawing order
};

constexpr ObjectWant kAreaCleared{"rect", 512, 512, 768, 672};

const ScrollCase kScrolls[] = {
    // Off: a line feed on the last row goes to the first.
    {"scroll off: the first row again",
     "0E 38 49 40 40 40 62 44 0F 2D 0A 2D 0E",
     {{"polygon", 512, 552, 556.8, 558.4}, {"polygon", 563.2, 632, 608, 638.4}}},
    // On: the area is cleared, the first '-' drawn a row up, the second on the last row.
    {"scroll on: a line feed on the last row moves the row up",
     "0E 38 49 40 40 40 62 44 0F 1B 57 2D 0A 2D 0E",
     {{"polygon", 512, 552, 556.8, 558.4},
      kAreaCleared,
      {"polygon", 512, 632, 556.8, 638.4},
      {"polygon", 563.2, 552, 608, 558.4}}},
    // A second scroll moves the first '-' past the first row: it is not drawn again.
    {"scroll on: the first row leaves the area",
     "0E 38 49 40 40 40 62 44 0F 1B 57 2D 0A 2D 0A 2D 0E",
     {{"polygon", 512, 552, 556.8, 558.4},
      kAreaCleared,
      {"polygon", 512, 632, 556.8, 638.4},
      {"polygon", 563.2, 552, 608, 558.4},
      kAreaCleared,
      {"polygon", 563.2, 632, 608, 638.4},
      {"polygon", 614.4, 552, 659.2, 558.4}}},
    // A field 104 units wide holds two characters a row: the third passes the line's end on
    // the last row, and the row scrolls up before it starts the new last row.
    {"scroll on: the end of the last line",
     "0E 38 49 40 40 40 4A 6C 0F 1B 57 2D 2D 2D 0E",
     {{"polygon", 512, 552, 556.8, 558.4},
      {"polygon", 563.2, 552, 608, 558.4},
      {"rect", 512, 512, 616, 672},
      {"polygon", 512, 632, 556.8, 638.4},
      {"polygon", 563.2, 632, 608, 638.4},
      {"polygon", 512, 552, 556.8, 558.4}}},
    // In mode 2 the area is cleared to the background (the field painted behind each
    // character is kept and moved with it).
    {"scroll on, mode 2: the field moves with its character",
     "0E 3E 5C 60 38 49 40 40 40 62 44 0F 1B 57 2D 0A 0E",
     {{"polygon", 512, 512, 563.2, 592},
      {"polygon", 512, 552, 556.8, 558.4},
      kAreaCleared,
      {"polygon", 512, 592, 563.2, 672},
      {"polygon", 512, 632, 556.8, 638.4}}},
    // What was drawn before SCROLL ON moves too (a period screen moved the area's pixels),
    // and the cursor stays on the last row.
    {"scroll on after the text: it moves too",
     "0E 38 49 40 40 40 62 44 0F 2D 1B 57 0A 2D 0E",
     {{"polygon", 512, 552, 556.8, 558.4},
      kAreaCleared,
      {"polygon", 512, 632, 556.8, 638.4},
      {"polygon", 563.2, 552, 608, 558.4}}},
    // A clear screen forgets what was kept: CS homes the cursor to the first row, two line
    // feeds scroll once with nothing to move.
    {"scroll on: a clear screen forgets the kept characters",
     "0E 38 49 40 40 40 62 44 0F 1B 57 2D 0C 0A 0A 0E",
     {{"polygon", 512, 552, 556.8, 558.4}, {"rect", 0, 0, 2048, 1600}}},
    // Outside the area nothing is kept nor moved: the cursor below FIELD's box.
    {"scroll on outside the area: the row steps on",
     "0E 38 49 40 40 40 62 44 24 48 46 40 0F 1B 57 2D 0A 2D 0E",
     {{"polygon", 512, 424, 556.8, 430.4}, {"polygon", 563.2, 344, 608, 350.4}}},
};

TEST(FaithfulTextLayout, ScrollMode) {
  for (const ScrollCase& c : kScrolls) {
    SCOPED_TRACE(c.name);
    const std::vector<Drawn> got = Objects(c.hex);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].kind, c.want[i].kind);
      EXPECT_NEAR(got[i].x0, c.want[i].x0, kNear);
      EXPECT_NEAR(got[i].y0, c.want[i].y0, kNear);
      EXPECT_NEAR(got[i].x1, c.want[i].x1, kNear);
      EXPECT_NEAR(got[i].y1, c.want[i].y1, kNear);
    }
  }
}

// A blinking WAIT repaints the picture so far in each phase's colours by walking the file again;
// that walk must leave the characters kept for scrolling as they were: the scroll after it moves
// the '-' once, in the still's colour (violet, entry 9: ON 4, OFF 2 is off a minute in), not a
// phase's (yellow).
TEST(FaithfulTextLayout, ABlinkPhaseRepaintLeavesTheKeptCharacters) {
  const char* hex =
      "0E 3E 64 38 49 40 40 40 62 44 0F 1B 57 2D 0E 3F 70 44 42 40 3D 5C 47 0F 0A 2D 0E";
  const ReadingScope scope("faithful");
  const LoadOutcome out = RunLoad(Entry::kVector, Hex(hex));
  ASSERT_EQ(out.result, 1);
  const std::string moved = "polygon 4 (512,632) (556.8,632) (556.8,638.4) (512,638.4)";
  const size_t at = out.dump.find(moved);
  ASSERT_NE(at, std::string::npos) << out.dump;
  EXPECT_EQ(out.dump.find(moved, at + 1), std::string::npos) << out.dump;
  const std::string line = out.dump.substr(at, out.dump.find('\n', at) - at);
  EXPECT_NE(line.find("brush #FF00BF"), std::string::npos) << out.dump;
}

TEST(FaithfulTextLayout, ScrollingAFullAreaManyTimesStaysBounded) {
  // 400 rows of five characters through a two-row area: each scroll draws at most the area's
  // ten characters again (one polygon each), so the objects grow with the rows, no faster.
  std::string hex = "0E 38 49 40 40 40 62 44 0F 1B 57";
  for (int row = 0; row < 400; ++row) hex += " 2D 2D 2D 2D 2D 0D 0A";
  hex += " 0E";
  const std::vector<Drawn> got = Objects(hex.c_str());
  size_t clears = 0;
  for (const Drawn& d : got) clears += d.kind == "rect" ? 1 : 0;
  EXPECT_EQ(clears, 400u);
  EXPECT_LE(got.size(), 400u * (5 + 1 + 5));
}

// ---- proportional spacing on vertical paths -------------------------------------------------

struct PlaceCase {
  const char* name;
  const char* hex;
  int count;         // polygons and boxes drawn
  int which;         // the one whose box is checked
  double x0, y0;     // its lower left corner
  double x1, y1;     // its upper right corner
};

// 'i' is a stem and a dot in one column (no width), so proportional spacing steps a quarter of
// the field's width cut to a 256th of the screen (51.2 units: 48), rounded up to a 256th (16),
// after it; 'r' is a letter of the regular width class, so 5/7 of it rounded up (40); a space
// steps the width so cut (48).
const PlaceCase kVertical[] = {
    {"rotation 90, path up: the step of the glyph", "0E 22 79 40 24 49 40 40 0F 69 2D 0E", 3, 2,
     465.6, 528, 472, 572.8},
    {"rotation 90, path up: the step of a wider glyph", "0E 22 79 40 24 49 40 40 0F 72 2D 0E", 6,
     5, 465.6, 512 + 40, 472, 556.8 + 40},
    {"rotation 90, path down", "0E 22 7D 40 24 49 40 40 0F 69 2D 0E", 3, 2, 465.6, 496, 472,
     540.8},
    {"rotation 270, path down", "0E 22 7F 40 24 49 40 40 0F 69 2D 0E", 3, 2, 552, 451.2, 558.4,
     496},
    {"rotation 90, path up: a space steps the field width cut to a 256th",
     "0E 22 79 40 24 49 40 40 0F 20 2D 0E", 1, 0, 465.6, 560, 472, 604.8},
    // Upright characters stacked on a vertical path step by the field's height.
    {"rotation 0, path up: a field height", "0E 22 78 40 24 49 40 40 0F 69 2D 0E", 3, 2, 512,
     632, 556.8, 638.4},
    {"rotation 0, path down: a field height", "0E 22 7C 40 24 49 40 40 0F 69 2D 0E", 3, 2, 512,
     472, 556.8, 478.4},
    // Across the baseline on a horizontal path likewise (the step is the field's height).
    {"rotation 90, path right: a field height", "0E 22 71 40 24 49 40 40 0F 69 2D 0E", 3, 2,
     545.6, 512, 552, 556.8},
};

// The case's stream draws as many objects as it says, the one it names in its box.
void ExpectPlaced(const PlaceCase& c) {
  SCOPED_TRACE(c.name);
  const std::vector<Drawn> got = Objects(c.hex);
  ASSERT_EQ(static_cast<int>(got.size()), c.count);
  const Drawn& d = got[static_cast<size_t>(c.which)];
  EXPECT_NEAR(d.x0, c.x0, kNear);
  EXPECT_NEAR(d.y0, c.y0, kNear);
  EXPECT_NEAR(d.x1, c.x1, kNear);
  EXPECT_NEAR(d.y1, c.y1, kNear);
}

TEST(FaithfulTextLayout, ProportionalSpacingOnVerticalPaths) {
  for (const PlaceCase& c : kVertical) ExpectPlaced(c);
}

// ---- text placed outside the text area ----------------------------------------------------

// The drawing point placed past the area's end (a column of figures beside the area's own
// lines): the line is drawn where it was placed, not wrapped into the area; a carriage return
// brings the cursor back to the area's line start. "24 51 40 40" places it at (1024, 512).
const PlaceCase kOutside[] = {
    {"placed past the area's end: drawn there", "0E 38 49 40 40 40 62 44 24 51 40 40 0F 2D 0E", 1,
     0, 1024, 552, 1068.8, 558.4},
    {"and its line goes on past the end", "0E 38 49 40 40 40 62 44 24 51 40 40 0F 2D 2D 0E", 2, 1,
     1075.2, 552, 1120, 558.4},
    {"a carriage return comes back into the area",
     "0E 38 49 40 40 40 62 44 24 51 40 40 0F 2D 0D 2D 0E", 2, 1, 512, 552, 556.8, 558.4},
    {"a field inside the area still wraps at its end",
     "0E 38 49 40 40 40 62 44 0F 2D 2D 2D 2D 2D 2D 0E", 6, 5, 512, 632, 556.8, 638.4},
};

TEST(FaithfulTextLayout, TextPlacedPastTheAreasEndIsDrawnWherePlaced) {
  for (const PlaceCase& c : kOutside) ExpectPlaced(c);
}

// On a Prodigy page a line placed anywhere after the area's line start is not wrapped either:
// a button's label crosses the end of the FIELD its page's lines keep to. "24 49 58 40" places
// the cursor at (704, 512), one field from the area's end at 768: the second '-' would pass it.
TEST(FaithfulTextLayout, OnProdigyPagesAPlacedLineCrossesTheAreasEnd) {
  const char* page = "0E 38 49 40 40 40 62 44 24 49 58 40 0F 2D 2D 0E";
  const struct {
    const char* profile;
    PlaceCase want;
  } cases[] = {
      {"plain", {"plain: the second field wraps to the first row", page, 2, 1, 512, 632,
                 556.8, 638.4}},
      // Prodigy's field is 3/128 wide (48 units, the pen 6): the second starts at 752.
      {"prodigy", {"prodigy: the line goes on past the end", page, 2, 1, 752, 552, 794, 558}},
  };
  for (const auto& c : cases) {
    const ReadingScope scope("faithful", c.profile);
    ExpectPlaced(c.want);
  }
}

// ---- the grid in a large field ---------------------------------------------------------------

TEST(FaithfulTextLayout, ALargeFieldsGridShrinksTowardsItsLowerLeftQuarter) {
  // DOUBLE SIZE (102.4 by 160 units): the grid at 5/6 about the point a quarter into the field,
  // so '-' (grid x 0..6, row 5) runs from u = 1/24 to 2/3 at v = 11/24; the pen 5/32 of the
  // width across (16 units) and 1/240 of the display up (1600 / 240 units).
  const std::vector<Drawn> got = Objects("0E 24 49 40 40 0F 1B 4F 2D 0E");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].x0, 512 + 102.4 / 24, kNear);
  EXPECT_NEAR(got[0].x1, 512 + 102.4 * 2 / 3 + 16, kNear);
  EXPECT_NEAR(got[0].y0, 512 + 160.0 * 11 / 24, kNear);
  EXPECT_NEAR(got[0].y1, 512 + 160.0 * 11 / 24 + 1600.0 / 240, kNear);
}

}  // namespace
