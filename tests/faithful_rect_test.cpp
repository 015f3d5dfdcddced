// RECT and SET & RECT in the faithful reading: every size operand draws a rectangle from the
// drawing point, which moves across by its width, so further sizes adjoin; SET & RECT first
// sets the point; Prodigy's pages pair each size with a corner of its own. Through vector loads
// of inline streams, compared with the compatible reading, which draws the first rectangle only.
#include <gtest/gtest.h>

#include <string>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string Dump(const char* reading, const char* hex, const char* profile = nullptr) {
  return VectorLoadIn(reading, hex, profile).dump;
}

// A filled rectangle of the dump, in white (the power-up drawing colour).
std::string Filled(int x0, int y0, int x1, int y1) {
  return "rect (" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) +
         "," + std::to_string(y1) + ") pen #FFFFFF w0 m1 s0 brush #FFFFFF\n";
}

// The compatible reading's rectangle: units of 1/256, colour index 0 with the thinnest pen.
std::string FirstOnly(int x0, int y0, int x1, int y1) {
  return "rect (" + std::to_string(x0 / 8) + "," + std::to_string(y0 / 8) + ")-(" +
         std::to_string(x1 / 8) + "," + std::to_string(y1 / 8) +
         ") pen #000000 w1 m1 s0 brush #000000\n";
}

// Operands at the default lengths: (0.25, 0.25) = 49 40 40, (0.125, 0.125) = 40 64 40,
// (0.5, 0) = 50 40 40; units are 1/2048 of the display's width.
struct Case {
  const char* name;
  const char* hex;
  const char* profile;
  std::string faithful;
  std::string compatible;
};

const Case kCases[] = {
    {"RECT's second size adjoins the first", "0E 24 49 40 40 31 40 64 40 40 64 40", nullptr,
     Filled(512, 512, 768, 768) + Filled(768, 512, 1024, 768), FirstOnly(512, 512, 768, 768)},
    {"SET & RECT: corner and size pairs, a last corner alone draws nothing",
     "0E 33 49 40 40 40 64 40 40 64 40 49 40 40 50 40 40", nullptr,
     Filled(512, 512, 768, 768) + Filled(256, 256, 768, 768), FirstOnly(512, 512, 768, 768)},
    {"the point after the last rectangle: across by its width, at the corner's height",
     "0E 33 49 40 40 40 64 40 31 40 64 40", nullptr,
     Filled(512, 512, 768, 768) + Filled(768, 512, 1024, 768),
     FirstOnly(512, 512, 768, 768) + FirstOnly(768, 512, 1024, 768)},
    {"Prodigy: SET & RECT's operands are corner and size pairs",
     "0E 33 49 40 40 40 64 40 40 64 40 49 40 40", "prodigy",
     Filled(512, 512, 768, 768) + Filled(256, 256, 768, 768), FirstOnly(512, 512, 768, 768)},
    {"Prodigy: a last corner without its size draws nothing",
     "0E 33 49 40 40 40 64 40 50 40 40", "prodigy", Filled(512, 512, 768, 768),
     FirstOnly(512, 512, 768, 768)},
    {"Prodigy: RECT's sizes still adjoin", "0E 24 49 40 40 31 40 64 40 40 64 40", "prodigy",
     Filled(512, 512, 768, 768) + Filled(768, 512, 1024, 768), FirstOnly(512, 512, 768, 768)},
    {"SET & RECT with a corner only draws nothing", "0E 33 49 40 40", nullptr, "", ""},
};

TEST(FaithfulRect, EverySizeOperandIsARectangle) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dump("faithful", c.hex, c.profile), c.faithful);
    EXPECT_EQ(Dump("compatible", c.hex, c.profile), c.compatible);
  }
}

// An outlined RECT's further sizes are outlined too, and a filled one's are all filled: the
// instruction's fill holds for each of its rectangles, not only the first.
TEST(FaithfulRect, TheInstructionsFillHoldsForEachRectangle) {
  const std::string outlined = Dump("faithful", "0E 24 49 40 40 30 40 64 40 40 64 40");
  EXPECT_EQ(outlined.find("rect ("), std::string::npos) << outlined;   // stamped sides only
  EXPECT_NE(outlined.find("(1024,"), std::string::npos) << outlined;    // the second's far side
  const std::string filled = Dump("faithful", "0E 24 49 40 40 31 40 64 40 40 64 40 30 40 64 40");
  EXPECT_EQ(filled.find(Filled(1024, 512, 1280, 768)), std::string::npos) << filled;
}

}  // namespace
