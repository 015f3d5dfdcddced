// The faithful reading's INCREMENTAL POINT, LINE and POLYGON and the active field of FIELD,
// rule by rule through whole vector loads of small inline streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string DumpIn(const char* reading, const std::string& hex) {
  return VectorLoadIn(reading, hex).dump;
}

std::string Box(const char* corners, const char* word) {
  return std::string("rect ") + corners + " pen " + word + " w0 m1 s0 brush " + word + "\n";
}
std::string Stamp(const char* points) {
  return std::string("polygon ") + points + " pen #FFFFFF w0 m1 s0 brush #FFFFFF\n";
}

// A pel of 1/256 (8 units) each way, then FIELD at (0, 0): two pels wide and one high, or one
// wide and two high.
const std::string kPel = "21 48 40 40 49 ";
const std::string kTwoWide = kPel + "38 40 40 40 40 40 51 ";
const std::string kTwoHigh = kPel + "38 40 40 40 40 40 4A ";

struct Case {
  const char* name;
  std::string hex;
  std::string want;
};

const Case kCases[] = {
    {"mode 0, three bits a pel: white, then red (bits G R B)", kTwoWide + "39 43 7A",
     Box("(0,0)-(8,8)", "#FFFFFF") + Box("(8,0)-(16,8)", "#0000FF")},
    {"a run of one colour is one box", kTwoWide + "39 43 7F", Box("(0,0)-(16,8)", "#FFFFFF")},
    // Each row begins with an operand byte of its own, the bits left in the last one passed
    // over (PP3 draws a 32-pel icon of four bits a pel so, 22 bytes a row).
    {"past the field's right side the next row, a pel higher, from the next byte",
     kTwoHigh + "39 43 78 50", Box("(0,0)-(8,8)", "#FFFFFF") + Box("(0,8)-(8,16)", "#0000FF")},
    {"a row's bits left in its last byte are not the next row's", kTwoHigh + "39 43 7A",
     Box("(0,0)-(8,8)", "#FFFFFF")},
    // A group shorter than a map entry gives the entry's most significant bits: a 1 of one
    // bit is entry 8 (blue) of sixteen, as PP3 draws it.
    {"mode 1, one bit a pel: entry 8", kPel + "3E 44 38 40 40 40 40 40 49 39 41 60",
     Box("(0,0)-(8,8)", "#FF0000")},
    {"mode 1, four bits a pel: map entries (9 is violet)", kPel + "3E 44 38 40 40 40 40 40 49 39 44 64 70",
     Box("(0,0)-(8,8)", "#FF00BF")},
    {"bits beyond a full field are not drawn", kPel + "38 40 40 40 40 40 49 39 43 7A",
     Box("(0,0)-(8,8)", "#FFFFFF")},
    {"groups run across operand bytes (four bits a pel, mode 0: G R B G; 1100 is green 2/3)",
     kTwoWide + "39 44 7F 40", Box("(0,0)-(8,8)", "#FFFFFF") + Box("(8,0)-(16,8)", "#00AAFF")},
    {"packing 0 draws nothing", kTwoWide + "39 40 7F", ""},
    {"INCREMENTAL LINE: by dx, dx, then dy (0)", "3A 48 40 40 56",
     Stamp("2 (0,0) (512,0)") + Stamp("2 (512,0) (1024,0)") + Stamp("1 (1024,0)")},
    // Three steps right; pen up, dx reversed, two steps unseen (back to 512); pen down, one
    // step to 0 and three beyond the display's left edge, which are cut away.
    {"INCREMENTAL LINE: pen up, dx reversed, moves unseen, pen down again",
     "3A 48 40 40 55 40 55 41 55",
     Stamp("2 (0,0) (512,0)") + Stamp("2 (512,0) (1024,0)") + Stamp("2 (1024,0) (1536,0)") +
         Stamp("2 (0,0) (512,0)") + Stamp("1 (0,0)")},
    {"INCREMENTAL LINE leaves the drawing point at the end", "3A 48 40 40 55 27 40 40 40",
     Stamp("2 (0,0) (512,0)") + Stamp("2 (512,0) (1024,0)") + Stamp("2 (1024,0) (1536,0)") +
         Box("(1536,0)-(1536.25,0.25)", "#FFFFFF")},
    {"INCREMENTAL POLYGON fills the outline and leaves the drawing point at its start",
     "3B 49 48 40 5E 27 40 40 40",
     // The fill, then its sides stamped with the pel (of no size in a vector load).
     Stamp("4 (0,0) (576,0) (1152,512) (1152,1024)") + Stamp("2 (0,0) (576,0)") +
         Stamp("2 (576,0) (1152,512)") + Stamp("2 (1152,512) (1152,1024)") +
         Stamp("2 (0,0) (1152,1024)") + Box("(0,0)-(0.25,0.25)", "#FFFFFF")},
};

TEST(FaithfulIncremental, Rules) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DumpIn("faithful", c.hex), c.want);
  }
}

TEST(FaithfulIncremental, CompatibleReadingDrawsNone) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string dump = DumpIn("compatible", c.hex);
    EXPECT_EQ(dump.find("rect"), std::string::npos);
  }
}

}  // namespace
