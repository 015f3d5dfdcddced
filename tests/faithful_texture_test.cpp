// The faithful reading's line textures, in pels: dotted, dashed and dot-dash stamped at steps
// of one pel along the line, gaps left alone or, in colour mode 2, in the background colour;
// a pel without size along the line leaves it solid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

class ReadingScope {
 public:
  explicit ReadingScope(const char* reading) { setenv("NAP_READING", reading, 1); }
  ~ReadingScope() { unsetenv("NAP_READING"); }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;
};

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

}  // namespace
