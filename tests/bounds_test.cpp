// Bounds on what a few bytes can make: the faithful reading's hatching is held to a fixed
// number of boxes and one a byte of the file, so a short file of hatched shapes cannot fill
// memory with boxes, while a picture of a few hatched shapes keeps every band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Common/NAPDesc/faithful_state.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

// Four-byte operands and the smallest pel that hatches (1 unit; a pel of no size fills solid),
// TEXTURE's cross-hatching, then a filled polygon of about 50 x 40 units: 400 boxes.
constexpr const char* kCrossHatch = "21 4C 40 40 40 49 23 58";
constexpr const char* kHatchedPolygon = "37 40 40 40 40 40 70 50 40 40 45 40 40 78 61 7A 40";
// The bands over the polygon's inside and over the pel's cover along its sides (a hatched
// fill has no solid outline: its edge takes the hatching).
constexpr int64_t kBoxesOfOnePolygon = 1208;

std::vector<uint8_t> HatchedPolygons(int32_t count) {
  std::vector<uint8_t> bytes = Hex(kCrossHatch);
  const std::vector<uint8_t> shape = Hex(kHatchedPolygon);
  for (int32_t k = 0; k < count; ++k) bytes.insert(bytes.end(), shape.begin(), shape.end());
  return bytes;
}

int64_t CountKind(const std::string& dump, const std::string& kind) {
  std::istringstream lines(dump);
  int64_t n = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(kind + " ", 0) == 0) ++n;
  }
  return n;
}

struct HatchCase {
  const char* name;
  int32_t shapes;
  bool held;   // the allowance runs out before the last shape
};

const HatchCase kHatch[] = {
    {"one shape keeps every band", 1, false},
    {"six shapes keep every band", 6, false},
    {"2000 shapes stop at the allowance", 2000, true},
};

TEST(Bounds, HatchBoxesAreHeldToTheFilesLength) {
  const ReadingScope scope("faithful");
  for (const HatchCase& c : kHatch) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = HatchedPolygons(c.shapes);
    const LoadOutcome out = RunLoad(Entry::kVector, bytes);
    ASSERT_EQ(out.result, 1);
    const int64_t allowance = kHatchBoxesFixed + kHatchBoxesPerByte * int64_t(bytes.size());
    const int64_t boxes = CountKind(out.dump, "rect");
    if (c.held) {
      EXPECT_EQ(boxes, allowance);
    } else {
      EXPECT_EQ(boxes, kBoxesOfOnePolygon * c.shapes);
    }
    // Nothing but boxes: the edge is hatched too, and past the allowance nothing is added.
    EXPECT_EQ(CountKind(out.dump, "polygon"), 0);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

}  // namespace

// The faithful reading's objects stop at the allowance, however many a file asks for: a text
// run of 64 Ki characters draws several strokes each, and the strokes stop at kObjectsMax.
TEST(Bounds, FaithfulObjectsStopAtTheAllowance) {
  const ReadingScope scope("faithful");
  std::vector<uint8_t> bytes = {0x0F};
  bytes.insert(bytes.end(), 64 * 1024, static_cast<uint8_t>('W'));
  const LoadOutcome out = RunLoad(Entry::kVector, bytes);
  ASSERT_EQ(out.result, 1);
  const int64_t allowance =
      std::min(kObjectsMax, kObjectsFixed + kObjectsPerByte * int64_t(bytes.size()));
  EXPECT_EQ(CountKind(out.dump, "polygon") + CountKind(out.dump, "rect"), allowance);
  EXPECT_TRUE(NoLiveBlocks());
}

// Circles and arcs count against the same allowance: after a text run that spends it, neither
// a circle nor an arc is added.
TEST(Bounds, FaithfulCirclesAndArcsStopAtTheAllowance) {
  const ReadingScope scope("faithful");
  std::vector<uint8_t> bytes = {0x0F};
  bytes.insert(bytes.end(), 64 * 1024, static_cast<uint8_t>('W'));
  bytes.push_back(0x0E);
  for (int i = 0; i < 100; ++i) {
    for (uint8_t b : {0x2E, 0x49, 0x40, 0x40, 0x40, 0x50, 0x40}) bytes.push_back(b);   // circle
    for (uint8_t b : {0x2C, 0x48, 0x40, 0x40, 0x41, 0x40, 0x40}) bytes.push_back(b);   // arc
  }
  const LoadOutcome out = RunLoad(Entry::kVector, bytes);
  ASSERT_EQ(out.result, 1);
  const int64_t allowance =
      std::min(kObjectsMax, kObjectsFixed + kObjectsPerByte * int64_t(bytes.size()));
  EXPECT_EQ(CountKind(out.dump, "polygon") + CountKind(out.dump, "rect") +
                CountKind(out.dump, "circle") + CountKind(out.dump, "arc"),
            allowance);
  EXPECT_TRUE(NoLiveBlocks());
}
