// Every picture of the shared corpus parses through the whole driver into a drawing, without a
// crash and with no block left behind. The corpus lies beside the checkout and is never
// copied into the project; without it the test is skipped.
#include <string>
#include <vector>

#include "Common/nap_status.h"
#include "tests/support/nap_test_support.h"

namespace {

TEST(CorpusSmoke, EveryFileParsesWithNoLiveBlocks) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) {
    GTEST_SKIP() << "no corpus: " << NAP_SHARED_DIR << "/corpus is absent or holds no .nap file";
  }
  int32_t withObjects = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    {
      ParseRig rig(bytes);
      EXPECT_EQ(rig.result(), kNapOk);
      if (rig.drawing().ObjectCount() > 0) ++withObjects;
    }
    ASSERT_TRUE(NoLiveBlocks());
  }
  // Real pictures draw something; a parse that drops everything would pass the rest.
  EXPECT_GT(withObjects, static_cast<int32_t>(files.size()) / 2);
}

}  // namespace
