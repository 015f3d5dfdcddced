// The faithful reading's line textures, in pels: dotted, dashed and dot-dash stamped at steps
// of one pel along the line, gaps left alone or, in colour mode 2, in the background colour;
// a pel without size along the line leaves it solid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string Faithful(const std::string& hex) {
  const ReadingScope scope("faithful");
  const LoadOutcome out = RunLoad(Entry::kVector, Hex(hex));
  EXPECT_EQ(out.result, 1);
  return out.dump;
}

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
    {"dotted: one pel on, one off", kPel + "23 41" + kLine,
     Piece(0, 8) + Piece(16, 24) + Piece(32, 40)},
    // Stamps at 0, 8 ... 40: the pel at the line's end reaches 48, as the solid line does.
    {"dashed: three on, one off", kPel + "23 42" + kLine, Piece(0, 24) + Piece(32, 48)},
    // One LINE of two segments (48 and 32 units): the texture runs on into the second; the
    // corner at 48 is stamped by both.
    {"dot-dash: three on, one off, one on, one off", kPel + "23 43 29 40 40 70 40 40 60",
     Piece(0, 24) + Piece(32, 40) + Piece(48, 56) + Piece(48, 64) + Piece(72, 80)},
    {"mode 2: the gaps in the background colour", kPel + "3E 64 40 23 41" + kLine,
     Piece(0, 8, "#FF00BF") + Piece(8, 16, "#000000") + Piece(16, 24, "#FF00BF") +
         Piece(24, 32, "#000000") + Piece(32, 40, "#FF00BF") + Piece(40, 48, "#000000")},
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
// The outline of the 32 by 8 rectangle at the origin, stamped with the smallest pel.
const std::string kOutline =
    "polygon 2 (0,0) (32,0) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
    "polygon 2 (32,0) (32,8) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
    "polygon 2 (0,8) (32,8) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
    "polygon 2 (0,0) (0,8) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n";

// A pel of half the unit screen, TEXTURE pattern A with a mask of 16 by 8 units: the mask's
// longer side is the body's unit screen, so the pattern is 2 pels across and 1 up. Its body
// lays them with INCREMENTAL POINT (one bit a pel: 0 then 1); then the smallest pel again and
// a filled rectangle 32 by 8 at the origin.
const std::string kPatternA = "21 48 52 40 40 23 60 40 40 51 1B 44 41 0E 39 41 50 1B 45 0E ";
const std::string kSmallPel = "21 48 40 40 40 ";
const std::string kFilledRect = "33 40 40 40 40 40 61";

const Case kPatterns[] = {
    {"pattern A: its set pels repeat at the mask size from the screen's origin",
     kPatternA + kSmallPel + kFilledRect, Fill("(8,0)-(16,8)") + Fill("(24,0)-(32,8)") + kOutline},
    {"a pattern never defined fills solid", "23 60 40 40 51 " + kFilledRect,
     Fill("(0,0)-(32,8)")},
    {"lined up from the screen, not the shape (a rectangle from x = 8)",
     kPatternA + kSmallPel + "33 40 40 48 40 40 59",
     Fill("(8,0)-(16,8)") + Fill("(24,0)-(32,8)") +
         "polygon 2 (8,0) (32,0) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
         "polygon 2 (32,0) (32,8) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
         "polygon 2 (8,8) (32,8) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"
         "polygon 2 (8,0) (8,8) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n"},
    {"a body that lays no pels (a rectangle) leaves the pattern undefined: solid",
     "21 48 52 40 40 23 60 40 40 51 1B 44 41 0E 33 40 40 40 48 48 1B 45 0E " + kSmallPel +
         kFilledRect,
     Fill("(0,0)-(32,8)")},
    {"RESET's texture bit: solid fills again", kPatternA + kSmallPel + "20 40 48 " + kFilledRect,
     Fill("(0,0)-(32,8)")},
};

TEST(FaithfulTexture, DefinedPatterns) {
  for (const Case& c : kPatterns) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

}  // namespace
