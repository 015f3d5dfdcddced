// The faithful reading's line textures, in pels: dotted, dashed and dot-dash stamped at steps
// of one pel along the line, gaps left alone or, in colour mode 2, in the background colour;
// a pel without size along the line leaves it solid.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string Faithful(const std::string& hex) { return VectorLoadIn("faithful", hex).dump; }

// The pel stamped from x0 to x1 on y = 0 with a pel 8 units wide and without height.
std::string Piece(int x0, int x1, const char* word = "#FFFFFF") {
  return "polygon 2 (" + std::to_string(x0) + ",0) (" + std::to_string(x1) + ",0) pen " + word +
         " w0 m1 s0 brush " + word + "\n";
}

// DOMAIN's pel of 1/256 by 0 (8 units wide), then a line 40 units long from (0, 0).
const std::string kPel = "21 48 40 40 48 ";
const std::string kLine = " 29 40 40 68";

struct Case {
  const char* name;
  std::string hex;
  std::string want;
};

const Case kCases[] = {
    {"solid", kPel + "23 40" + kLine, Piece(0, 48)},
    // Stamps at 0, 8 ... 40, and the pel at the line's end whatever the texture there (it
    // reaches 48, as the solid line does): a period screen ended textured lines so.
    {"dotted: one pel on, one off", kPel + "23 41" + kLine,
     Piece(0, 8) + Piece(16, 24) + Piece(32, 40) + Piece(40, 48)},
    {"dashed: three on, three off", kPel + "23 42" + kLine, Piece(0, 24) + Piece(40, 48)},
    // One LINE of two segments (48 and 32 units): the texture runs on into the second; the
    // corner at 48 is stamped by both.
    {"dot-dash: three on, one off, one on, one off", kPel + "23 43 29 40 40 70 40 40 60",
     Piece(0, 24) + Piece(32, 40) + Piece(48, 56) + Piece(48, 64) + Piece(72, 80) +
         Piece(80, 88)},
    {"mode 2: the gaps in the background colour", kPel + "3E 64 40 23 41" + kLine,
     Piece(0, 8, "#FF00BF") + Piece(8, 16, "#000000") + Piece(16, 24, "#FF00BF") +
         Piece(24, 32, "#000000") + Piece(32, 40, "#FF00BF") + Piece(40, 48, "#000000") +
         Piece(40, 48, "#FF00BF")},
    {"the smallest pel: solid whatever the texture", "23 41" + kLine,
     "polygon 2 (0,0) (40,0) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"},
};

TEST(FaithfulTexture, LineTextures) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// ---- defined fill patterns A to D --------------------------------------------------------

std::string Fill(const char* corners) {
  return std::string("rect ") + corners + " pen #FFFFFF w0 m1 s0 brush #FFFFFF\n";
}
// A pel of half the unit screen, TEXTURE pattern A with a mask of 16 by 8 units: the mask's
// longer side is the body's unit screen, so the pattern is 2 pels across and 1 up. Its body
// lays them with INCREMENTAL POINT (one bit a pel: 0 then 1); then the smallest pel again and
// a filled rectangle 32 by 8 at the origin. On the period screen the mask is 5 pixels across
// (3.2 units each) and 2 up (3.33 units): pel 0 takes pixels 0 and 1, pel 1 pixels 2 to 4, as
// a period terminal drew it; each box ends 0.6 pixel short of its run's end, the painter
// filling its far corner's pixel too. No solid outline: the pattern runs on to the edge.
const std::string kPatternA = "21 48 52 40 40 23 60 40 40 51 1B 44 41 0E 39 41 50 1B 45 0E ";
const std::string kSmallPel = "21 48 40 40 40 ";
const std::string kFilledRect = "33 40 40 40 40 40 61";

const Case kPatterns[] = {
    {"pattern A: its set pels repeat at the mask size, in whole pixels, from the screen's origin",
     kPatternA + kSmallPel + kFilledRect,
     Fill("(6.4,0)-(14.08,1.333333333)") + Fill("(22.4,0)-(30.08,1.333333333)") +
         Fill("(6.4,3.333333333)-(14.08,4.666666667)") +
         Fill("(22.4,3.333333333)-(30.08,4.666666667)")},
    // A pattern with no pel set draws nothing outside mode 2 (a period screen does so).
    {"a pattern never defined draws nothing", "23 60 40 40 51 " + kFilledRect, ""},
    {"lined up from the screen, not the shape (a rectangle from x = 8)",
     kPatternA + kSmallPel + "33 40 40 48 40 40 59",
     Fill("(8,0)-(14.08,1.333333333)") + Fill("(22.4,0)-(30.08,1.333333333)") +
         Fill("(8,3.333333333)-(14.08,4.666666667)") +
         Fill("(22.4,3.333333333)-(30.08,4.666666667)")},
    // (Before bodies were drawn, a body without INCREMENTAL POINT left its pattern undefined.)
    {"a body's filled rectangle sets the pels it covers (here the left one)",
     "21 48 52 40 40 23 60 40 40 51 1B 44 41 0E 33 40 40 40 48 48 1B 45 0E " + kSmallPel +
         kFilledRect,
     Fill("(0,0)-(4.48,1.333333333)") + Fill("(16,0)-(20.48,1.333333333)") +
         Fill("(0,3.333333333)-(4.48,4.666666667)") + Fill("(16,3.333333333)-(20.48,4.666666667)")},
    {"a body that draws nothing (a colour only) sets no pel: nothing drawn",
     "21 48 52 40 40 23 60 40 40 51 1B 44 41 0E 3E 44 1B 45 0E " + kSmallPel + kFilledRect, ""},
    {"RESET's texture bit: solid fills again", kPatternA + kSmallPel + "20 40 48 " + kFilledRect,
     Fill("(0,0)-(32,8)")},
};

TEST(FaithfulTexture, DefinedPatterns) {
  for (const Case& c : kPatterns) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// ---- DEF TEXTURE bodies drawn into the pattern's pels ---------------------------------------

// A pel of 1/4 by 1/4 and a square mask of 256 by 256 units (more than 64 pixels of the
// period screen, so it keeps the pattern's own pels): a grid of 4 by 4 pels, each 512 units of
// the body's unit screen (the mask). Pattern A's body follows; then the smallest pel and a
// filled 256 by 256 rectangle at the origin, which shows the grid once, a pel as 64 units.
std::string PatternFill(const std::string& body) {
  return "21 48 49 40 40 23 60 40 64 40 1B 44 41 0E " + body + " 1B 45 0E 21 48 40 40 40 " +
         "33 40 40 40 40 64 40";
}

// The boxes of a fill of the grid above, from its rows written bottom row first ('#': set).
std::string Boxes(const std::vector<std::string>& rows) {
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != '#' || (c > 0 && rows[r][c - 1] == '#')) continue;
      size_t end = c;
      while (end < rows[r].size() && rows[r][end] == '#') ++end;
      // Each box ends 0.6 pixel of the period screen short (1.92 units across, 2 up).
      char corners[96];
      std::snprintf(corners, sizeof corners, "(%d,%d)-(%.10g,%.10g)", int(64 * c), int(64 * r),
                    64.0 * double(end) - 1.92, 64.0 * double(r) + 62.0);
      out += std::string("rect ") + corners + " pen #FFFFFF w0 m1 s0 brush #FFFFFF\n";
    }
  }
  return out;
}

std::string RectsOnly(const std::string& dump) {
  std::string out;
  size_t at = 0;
  while (at < dump.size()) {
    const size_t end = dump.find('\n', at);
    const std::string line = dump.substr(at, end - at + 1);
    if (line.rfind("rect ", 0) == 0) out += line;
    at = end == std::string::npos ? dump.size() : end + 1;
  }
  return out;
}

// Body coordinates in 64ths of the mask's side (a pel of the grid is 16): three-byte operands.
std::string At(int x, int y) {
  const int vx = x * 4;   // 256ths of the unit screen
  const int vy = y * 4;
  char s[16];
  std::snprintf(s, sizeof s, "%02X %02X %02X ", 0x40 | ((vx >> 6) & 7) << 3 | ((vy >> 6) & 7),
                0x40 | ((vx >> 3) & 7) << 3 | ((vy >> 3) & 7), 0x40 | (vx & 7) << 3 | (vy & 7));
  return s;
}

const Case kBodies[] = {
    {"POINT sets the pel under it", "26 " + At(24, 40), Boxes({"....", "....", ".#..", "...."})},
    {"a LINE stamps the pels along it", "2A " + At(0, 0) + At(56, 56),
     Boxes({"#...", ".#..", "..#.", "...#"})},
    {"relative POINTs step from the drawing point, which starts at the origin",
     "27 " + At(8, 8) + At(16, 0) + At(16, 0) + At(16, 0), Boxes({"####", "....", "....", "...."})},
    {"a filled polygon: pels whose middles lie inside, and its stamped sides",
     "37 " + At(0, 0) + At(60, 0) + At(-60, 60), Boxes({"####", "##..", "#...", "#..."})},
    {"an outlined rectangle: its sides only", "32 " + At(0, 0) + At(48, 48),
     Boxes({"####", "#..#", "#..#", "####"})},
    {"a filled rectangle reaches one pel further right and up", "33 " + At(16, 16) + At(16, 16),
     Boxes({"....", ".##.", ".##.", "...."})},
    {"CS clears what the body drew before it", "26 " + At(0, 0) + "0C 26 " + At(56, 56),
     Boxes({"....", "....", "....", "...#"})},
    {"SI ends the body's opcodes: the rest is text", "26 " + At(0, 0) + "0F 26 " + At(56, 56),
     Boxes({"#...", "....", "....", "...."})},
};

TEST(FaithfulTexture, BodiesDrawIntoThePattern) {
  for (const Case& c : kBodies) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RectsOnly(Faithful(PatternFill(c.hex))), c.want);
  }
}

// An 8-bit coded file's body (DEF TEXTURE 84, END 85; opcodes A0-BF, operands C0-FF) draws as
// a 7-bit one does.
TEST(FaithfulTexture, EightBitBodyDrawsAlike) {
  const std::string page = "A1 C8 C9 C0 C0 A3 E0 C0 E4 C0 84 41 A6 C0 C0 C0 A6 DB E4 C0 85 "
                           "A1 C8 C0 C0 C0 B3 C0 C0 C0 C0 E4 C0";
  EXPECT_EQ(RectsOnly(Faithful(page)), Boxes({"#...", "....", "....", "...#"}));
}

// Pattern fills may take the load's allowance of objects (32768 and 4 a byte of the file) but
// for 16384, counted over the whole page in the first walk: a page past that fills every
// patterned shape solid, the small ones too, and none patterned.
TEST(FaithfulTexture, PatternFillsPastTheAllowanceAreAllSolid) {
  const std::string big = " 33 40 40 40 5A 66 74";   // 1840 by 1440 units: 20700 boxes
  struct Count {
    const char* name;
    std::string hex;
    int boxes;      // "rect" objects: the pattern's boxes
    int polygons;   // "polygon 4": solid fills of a rectangle's outline
  };
  const Count cases[] = {
      {"a small fill keeps its pattern", kPatternA + kSmallPel + kFilledRect, 4, 0},
      {"a fill past the allowance is solid", kPatternA + kSmallPel + big, 0, 1},
      {"and then the small one before it is solid too", kPatternA + kSmallPel + kFilledRect + big,
       0, 2},
  };
  for (const Count& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dump = Faithful(c.hex);
    int boxes = 0;
    int polygons = 0;
    for (size_t at = 0; at < dump.size();) {
      const size_t end = dump.find('\n', at);
      const std::string line = dump.substr(at, end - at);
      boxes += line.rfind("rect ", 0) == 0 ? 1 : 0;
      polygons += line.rfind("polygon 4 ", 0) == 0 ? 1 : 0;
      at = end == std::string::npos ? dump.size() : end + 1;
    }
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(polygons, c.polygons);
  }
}

}  // namespace
