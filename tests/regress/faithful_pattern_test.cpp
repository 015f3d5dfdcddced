// Regressions of the faithful reading's DEF TEXTURE fills and TEXTURE's line textures on real
// pages.
#include <gtest/gtest.h>

#include <string>

#include "tests/reading_load.h"

namespace {

std::string Box(const char* corners) {
  return std::string("rect ") + corners + " pen #FFFFFF w0 m1 s0 brush #FFFFFF\n";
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

}  // namespace
