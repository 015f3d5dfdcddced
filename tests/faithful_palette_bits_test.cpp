// NAP_PALETTE_BITS (nap --palette-bits): the faithful reading's colour map of 2^N entries. An
// entry is the top N bits of SELECT COLOR's value; the default map is N bits' greys and hues;
// Prodigy pages keep their sixteen colours; the compatible reading has no map to size.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

// NAP_PALETTE_BITS for one load (unset for nullptr), then as it was: unset.
struct PaletteScope {
  explicit PaletteScope(const char* bits) {
    if (bits != nullptr) {
      setenv("NAP_PALETTE_BITS", bits, 1);
    } else {
      unsetenv("NAP_PALETTE_BITS");
    }
  }
  ~PaletteScope() { unsetenv("NAP_PALETTE_BITS"); }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;
};

std::string DumpIn(const char* reading, const char* bits, const char* hex) {
  const PaletteScope palette(bits);
  return VectorLoadIn(reading, hex).dump;
}

std::string PointAtOrigin(int r, int g, int b) {
  char s[96];
  std::snprintf(s, sizeof s, "rect (0,0)-(0.25,0.25) pen #%02X%02X%02X w0 m1 s0 brush #%02X%02X%02X\n",
                b, g, r, b, g, r);
  return s;
}

struct BitsCase {
  const char* name;
  const char* bits;   // NAP_PALETTE_BITS, or nullptr
  const char* hex;
  std::string want;
};

TEST(FaithfulPaletteBits, EntriesOfTheMapSize) {
  const BitsCase cases[] = {
      {"16 entries: value 000010 is entry 0, black", nullptr, "3E 42 26 40 40 40",
       PointAtOrigin(0, 0, 0)},
      {"32 entries: it is entry 1, the first of 16 greys (255 / 15)", "5", "3E 42 26 40 40 40",
       PointAtOrigin(17, 17, 17)},
      {"64 entries: 000001 is entry 1, the first of 32 greys (255 / 31)", "6",
       "3E 41 26 40 40 40", PointAtOrigin(8, 8, 8)},
      {"32 entries: 100010 is entry 17, the hue at 22.5 degrees", "5", "3E 62 26 40 40 40",
       PointAtOrigin(95, 0, 255)},
      {"16 entries: the hue at 45 degrees (255 x 45 / 60)", nullptr, "3E 64 26 40 40 40",
       PointAtOrigin(191, 0, 255)},
      // Hue 124 of 128 lies at 348.75 degrees: blue nearest, green 11.25 / 60 of full.
      {"256 entries: a one-byte value's six bits padded with zeros: 111111 is entry 252", "8",
       "3E 7F 26 40 40 40", PointAtOrigin(0, 47, 255)},
      {"outside 4 to 8 the map keeps 16 entries", "9", "3E 42 26 40 40 40",
       PointAtOrigin(0, 0, 0)},
      {"Prodigy pages keep their sixteen fixed colours", "6",
       "A1 C8 BE C4 BC D0 C0 C0 A6 C0 C0 C0", PointAtOrigin(0xAA, 0, 0)},
  };
  for (const BitsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DumpIn("faithful", c.bits, c.hex), c.want);
  }
}

// The compatible reading reads the same whatever NAP_PALETTE_BITS says.
TEST(FaithfulPaletteBits, CompatibleReadingIgnoresIt) {
  const char* page = "3E 42 3C 50 40 40 29 48 40 40";
  EXPECT_EQ(DumpIn("compatible", "6", page), DumpIn("compatible", nullptr, page));
  EXPECT_NE(DumpIn("compatible", nullptr, page), "");
}

}  // namespace

namespace {

// BLINK's phases with a map of 256 entries: entry 252 blinking to entry 128 shows 128's colour
// in its on phase, so every entry of the larger map has a phase colour (not only the first 16).
TEST(FaithfulPaletteBits, BlinkPhasesReachEveryEntry) {
  const PaletteScope palette("8");
  const ReadingScope scope("faithful", nullptr);
  const LoadOutcome out =
      RunLoad(Entry::kVector, Hex("3E 7F 3F 60 42 42 40 26 40 40 40 3D 5C 44 26 48 40 40"));
  ASSERT_EQ(out.result, 1);
  std::vector<std::string> brushes;
  for (size_t at = out.dump.find("brush #"); at != std::string::npos;
       at = out.dump.find("brush #", at + 1)) {
    brushes.push_back(out.dump.substr(at + 6, 7));
  }
  ASSERT_EQ(brushes.size(), 4u) << out.dump;   // the pel, its on and off phases, the last pel
  EXPECT_NE(brushes[1], brushes[0]) << out.dump;
  EXPECT_EQ(brushes[2], brushes[0]) << out.dump;
  EXPECT_EQ(brushes[3], brushes[0]) << out.dump;
}

}  // namespace
