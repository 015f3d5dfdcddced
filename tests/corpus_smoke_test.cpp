// Every picture of the shared corpus, in both readings, loads through the whole filter into a
// drawing without a crash and with no block left behind; a second load of the same bytes gives
// the same objects (the filter keeps nothing between calls), and every point of every object is
// a finite number. The corpus lies beside the checkout and is never copied into the project;
// without it the test is skipped.
#include <cmath>
#include <string>
#include <vector>

#include "Common/nap_status.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string ReadingName(const ::testing::TestParamInfo<const char*>& reading) {
  return reading.param;
}

class CorpusSmoke : public ::testing::TestWithParam<const char*> {};

// The first object of a dump with a coordinate that is not a finite number, or "".
std::string FirstUnboundedObject(const std::string& dump) {
  for (const DumpBox& b : DumpBoxes(dump)) {
    if (b.x0 > b.x1) continue;   // no points (a layer or a text run)
    for (double v : {b.x0, b.y0, b.x1, b.y1}) {
      if (!std::isfinite(v)) return b.kind;
    }
  }
  return "";
}

TEST_P(CorpusSmoke, EveryFileLoadsTheSameTwiceWithNoLiveBlocks) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) {
    GTEST_SKIP() << "no corpus: " << NAP_SHARED_DIR << "/corpus is absent or holds no .nap file";
  }
  const ReadingScope scope(GetParam());
  LoadOptions options;
  options.countAllocations = false;
  int32_t withObjects = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    const LoadOutcome first = RunLoad(Entry::kVector, bytes, options);
    EXPECT_EQ(first.result, kNapOk);
    if (!first.dump.empty()) ++withObjects;
    EXPECT_EQ(FirstUnboundedObject(first.dump), "");
    const LoadOutcome second = RunLoad(Entry::kVector, bytes, options);
    EXPECT_EQ(second.result, first.result);
    EXPECT_TRUE(second.dump == first.dump) << "the second load drew other objects";
    EXPECT_EQ(second.layers, first.layers);
    ASSERT_TRUE(NoLiveBlocks());
  }
  // Real pictures draw something; a load that drops everything would pass the rest.
  EXPECT_GT(withObjects, static_cast<int32_t>(files.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Readings, CorpusSmoke, ::testing::Values("compatible", "faithful"),
                         ReadingName);

}  // namespace
