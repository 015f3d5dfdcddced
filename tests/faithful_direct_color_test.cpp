// Colour mode 0 of the faithful reading on a screen of 16 map entries, as PP3's VGA screen
// showed it: an RGB colour takes the lowest entry holding it, else the lowest entry no colour
// or selection has claimed since the map was loaded (never 0 or 7), defined to it; with every
// entry taken, the nearest entry. Redefining the entry recolours what mode 0 drew with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string DumpIn(const char* reading, const std::string& hex) {
  const ReadingScope scope(reading, nullptr);
  const LoadOutcome out = RunLoad(Entry::kVector, Hex(hex.c_str()));
  EXPECT_EQ(out.result, 1);
  return out.dump;
}

// The colour word as the drawing dump writes it: #BBGGRR.
std::string Word(int r, int g, int b) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", b, g, r);
  return s;
}

// POINT's pel at the origin with the smallest pel, in the given colour.
std::string PointAtOrigin(const std::string& word) {
  return "rect (0,0)-(0.25,0.25) pen " + word + " w0 m1 s0 brush " + word + "\n";
}

constexpr char kPoint[] = " 26 40 40 40";
constexpr char kBlue[] = "3C 49 49 49";             // 0, 0, 255: entry 8 of the default map
constexpr char kDarkGreen[] = "3C 44 64 60";        // 0, 121, 0: held by no entry
constexpr char kRedefineAsRed[] = " 3C 50 40 40";   // mode 1: the selected entry becomes red
// Fourteen colours held by no entry: they take entries 1-6 and 8-15, the last (0, 0, 80)
// entry 15.
constexpr char kFourteen[] =
    "3C 40 50 50 3C 42 42 40 3C 42 52 50 3C 50 50 40 3C 52 40 50 3C 52 52 40 3C 40 60 60 "
    "3C 44 44 40 3C 44 64 60 3C 60 60 40 3C 64 40 60 3C 64 64 40 3C 40 48 48 3C 41 41 40 ";

struct DirectCase {
  const char* name;
  std::string hex;
  std::string want;
};

TEST(FaithfulDirectColor, ModeZeroTakesAnEntry) {
  const std::string red = Word(129, 0, 0);
  const DirectCase cases[] = {
      {"power-up white is entry 7, white", std::string(kPoint), PointAtOrigin(Word(255, 255, 255))},
      {"a colour the map holds takes its entry: redefining entry 8 recolours it",
       std::string(kBlue) + kPoint + " 3E 60" + kRedefineAsRed, PointAtOrigin(red)},
      {"... and redefining another entry leaves it",
       std::string(kBlue) + kPoint + " 3E 44" + kRedefineAsRed, PointAtOrigin(Word(0, 0, 255))},
      {"a new colour takes the lowest free entry, 1",
       std::string(kDarkGreen) + kPoint + " 3E 44" + kRedefineAsRed, PointAtOrigin(red)},
      {"an entry named by SELECT COLOR is not free: the colour takes entry 2",
       "3E 44 3E" + std::string(" ") + kDarkGreen + kPoint + " 3E 48" + kRedefineAsRed,
       PointAtOrigin(red)},
      {"with every entry taken, the nearest: (0, 0, 89) is drawn as entry 15's (0, 0, 80)",
       std::string(kFourteen) + "3C 41 41 48" + kPoint, PointAtOrigin(Word(0, 0, 80))},
      {"RESET's default map frees every entry again",
       std::string(kFourteen) + "20 42 3C 41 41 48" + kPoint, PointAtOrigin(Word(0, 0, 89))},
  };
  for (const DirectCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DumpIn("faithful", c.hex), c.want);
  }
}

}  // namespace
