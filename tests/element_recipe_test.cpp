// Element recipes in the faithful reading: the group and item walk finds each element's state
// and drawing, a load draws exactly that NAPLPS (the other coding and the records draw
// nothing), and a recipe cut or framed wrongly is no recipe, read in bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/NAPParser/element_recipe.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

constexpr const char* kMagic = "47 43 55 4C 49 53 54 00 50 02 ";
constexpr const char* kDirectory = "00 01 06 00 01 01 02 00 41 00 ";   // kind 1: a name
// One element (kind 2, 32 bytes): its name, item 7 a POINT, item 9 a SELECT COLOR, item 11 a
// record with a 0x0C, item 10 a 0x0C.
constexpr const char* kElement =
    "00 02 20 00 01 02 02 00 41 00 07 02 04 00 26 48 48 48 09 02 02 00 3E 41 "
    "0B 02 03 00 0C 41 42 0A 02 01 00 0C";
constexpr const char* kElementNaplps = "3E 41 26 48 48 48";   // item 9, then item 7

// The places where groups end: only there is a prefix a whole recipe.
constexpr size_t kWholeAt[] = {10, 20, 56};

std::string Recipe() { return std::string(kMagic) + kDirectory + kElement; }

struct RecipeCase {
  const char* name;
  std::string hex;
  int32_t result;
  int32_t count;
  uint32_t start0, length0;
  uint32_t total;
};

const RecipeCase kRecipes[] = {
    {"a directory and one element: its state, then its drawing", Recipe(), 1, 2, 42, 2, 6},
    {"only the opening bytes", "47 43 55 4C 49 53 54 00 50 02", 1, 0, 0, 0, 0},
    {"an element without a state item",
     std::string(kMagic) + "00 02 08 00 07 02 04 00 26 48 48 48", 1, 1, 18, 4, 4},
    {"other opening bytes", "47 43 55 4C 49 53 58 00 50 02 " + std::string(kDirectory), 0, 0, 0, 0,
     0},
    {"a group running past the file's end", std::string(kMagic) + "00 02 30 00 07 02 04 00 26 48",
     0, 0, 0, 0, 0},
    {"an item running past its group", std::string(kMagic) + "00 02 06 00 07 02 04 00 26 48", 0, 0,
     0, 0, 0},
    {"an item of another kind than its group",
     std::string(kMagic) + "00 02 08 00 07 01 04 00 26 48 48 48", 0, 0, 0, 0, 0},
    {"a group that does not open with NUL",
     std::string(kMagic) + "01 02 08 00 07 02 04 00 26 48 48 48", 0, 0, 0, 0, 0},
    {"a group's frame cut", std::string(kMagic) + "00 02 08", 0, 0, 0, 0, 0},
};

std::unique_ptr<uint8_t[]> ExactCopy(const std::vector<uint8_t>& bytes) {
  auto block = std::make_unique<uint8_t[]>(bytes.size() > 0 ? bytes.size() : 1);
  for (size_t i = 0; i < bytes.size(); ++i) block[i] = bytes[i];
  return block;
}

TEST(ElementRecipe, FindsEachElementsStateAndDrawing) {
  for (const RecipeCase& c : kRecipes) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Hex(c.hex);
    const auto block = ExactCopy(bytes);
    PresentationSpans spans{};
    EXPECT_EQ(FindRecipeDrawing(block.get(), uint32_t(bytes.size()), &spans), c.result);
    EXPECT_EQ(spans.count, c.count);
    EXPECT_EQ(spans.total, c.total);
    if (c.count > 0) {
      EXPECT_EQ(spans.start[0], c.start0);
      EXPECT_EQ(spans.length[0], c.length0);
    }
  }
}

TEST(ElementRecipe, EveryPrefixIsReadInBounds) {
  const std::vector<uint8_t> whole = Hex(Recipe());
  for (size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(testing::Message() << n << " bytes");
    const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(n));
    const auto block = ExactCopy(prefix);
    PresentationSpans spans{};
    bool whole_here = false;
    for (size_t at : kWholeAt) whole_here = whole_here || at == n;
    EXPECT_EQ(FindRecipeDrawing(block.get(), uint32_t(n), &spans), whole_here ? 1 : 0);
  }
}

TEST(ElementRecipe, LoadDrawsEachElementOnce) {
  std::string naplps;
  {
    const ReadingScope faithful("faithful", "prodigy");
    const LoadOutcome out = RunLoad(Entry::kVector, Hex(kElementNaplps));
    ASSERT_EQ(out.result, 1);
    naplps = out.dump;
  }
  ASSERT_NE(naplps, "");
  {
    const ReadingScope faithful("faithful");
    const LoadOutcome out = RunLoad(Entry::kVector, Hex(Recipe()));
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.dump, naplps) << "read as Prodigy's, the other coding and records undrawn";
  }
  EXPECT_TRUE(NoLiveBlocks());
}

TEST(ElementRecipe, EveryPrefixLoads) {
  const std::vector<uint8_t> whole = Hex(Recipe());
  const ReadingScope faithful("faithful");
  for (size_t n = 1; n <= whole.size(); ++n) {
    SCOPED_TRACE(testing::Message() << n << " bytes");
    const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(n));
    EXPECT_EQ(RunLoad(Entry::kVector, prefix).result, 1);
    EXPECT_TRUE(NoLiveBlocks());
  }
}

}  // namespace
