// Colour instructions: the colour operand of SET COLOR at every operand length, the short
// operand that must not swallow the next instruction, the built-in colours behind SELECT
// COLOR, the colour map's definition, growth and undefined entries, the index-0 rule, bytes
// beyond the end of the file, and allocation failures that must leave the map consistent.
#include <gtest/gtest.h>

#include <string>

#include "Common/NAPDesc/color_map.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPParser/dispatch.h"
#include "Common/nap_status.h"
#include "kernels/corvane/corvane_host.h"
#include "tests/support/nap_test_support.h"

namespace {

struct Rgb {
  int32_t red, green, blue;
};

bool operator==(const Rgb& a, const Rgb& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(r " << c.red << ", g " << c.green << ", b " << c.blue << ")";
}

Rgb ColourOf(const NapContext* ctx) { return {ctx->red, ctx->green, ctx->blue}; }
void SetColour(NapContext* ctx, Rgb c) {
  ctx->red = c.red;
  ctx->green = c.green;
  ctx->blue = c.blue;
}
Rgb EntryOf(const NapContext* ctx, int32_t i) {
  ColorMapEntry e{};
  EXPECT_EQ(ColorMapFind(ctx, i, &e), kNapOk);
  return {e.red, e.green, e.blue};
}

constexpr Rgb kBefore{1, 2, 3};   // a colour no instruction here produces
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// ---- SET COLOR ------------------------------------------------------------------------------

struct SetColorCase {
  const char* name;
  const char* hex;      // opcode first
  int32_t len;          // multiValueLength
  int32_t result;
  uint32_t position;    // readPosition afterwards
  Rgb want;
};

const SetColorCase kSetColor[] = {
    {"white at L 3", "3C 7F 7F 7F", 3, kNapOk, 3, kWhite},
    {"black at L 3", "3C 40 40 40", 3, kNapOk, 3, kBlack},
    {"green high bit of b1", "3C 60 40 40", 3, kNapOk, 3, {0, 129, 0}},
    {"blue high bit of b1", "3C 48 40 40", 3, kNapOk, 3, {0, 0, 129}},
    {"red high bit of b1", "3C 50 40 40", 3, kNapOk, 3, {129, 0, 0}},
    {"low bits of b3 only", "3C 40 40 47", 3, kNapOk, 3, {4, 4, 4}},
    {"8-bit operand bytes", "3C FF FF FF", 3, kNapOk, 3, kWhite},
    {"one byte at L 1", "3C 55", 1, kNapOk, 1, {170, 85, 85}},
    {"white at L 1", "3C 7F", 1, kNapOk, 1, kWhite},
    {"surplus operand bytes at L 1", "3C 6A 7F 7F", 1, kNapOk, 1, {85, 170, 170}},
    {"white at L 8", "3C 7F 7F 7F 7F 7F 7F 7F 7F", 8, kNapOk, 8, kWhite},
    // v = 3 << 14 for each primary: 49152 x 255 / 65535 = 191.25
    {"b1 only at L 8", "3C 7F 40 40 40 40 40 40 40", 8, kNapOk, 8, {191, 191, 191}},
    // v = 1 for green only: 255 / 65535 truncates to 0; v = 2^15 + 1: 127
    {"lowest green bit at L 8", "3C 40 40 40 40 40 40 40 44", 8, kNapOk, 8, kBlack},
    {"green v 2^15 + 1 at L 8", "3C 60 40 40 40 40 40 40 44", 8, kNapOk, 8, {0, 127, 0}},
    // Short operands are completed with 0x40 but only the bytes present are consumed.
    {"short operand then an opcode", "3C 7F 24 41 42 43", 3, kNapOk, 1, {194, 194, 194}},
    {"two of three bytes", "3C 7F 7F 2A", 3, kNapOk, 2, {242, 242, 242}},
    {"short operand at the end of the file", "3C 7F", 3, kNapOk, 1, {194, 194, 194}},
    {"seven of eight bytes", "3C 7F 7F 7F 7F 7F 7F 7F 0E", 8, kNapOk, 7, {254, 254, 254}},
    {"no operand: an opcode follows", "3C 24 41 41 41", 3, kNapNoOperands, 0, kBlack},
    {"no operand: HT follows", "3C 09 41", 3, kNapNoOperands, 0, kBlack},
    {"no operand: end of the file", "3C", 3, kNapNoOperands, 0, kBlack},
};

TEST(SetColor, ColourOperandTable) {
  for (const SetColorCase& c : kSetColor) {
    SCOPED_TRACE(c.name);
    {
      HandlerRig rig(Hex(c.hex));
      rig.ctx()->multiValueLength = c.len;
      SetColour(rig.ctx(), kBefore);
      EXPECT_EQ(PdiSetColor(rig.in(), rig.bytes(), rig.ctx()), c.result);
      EXPECT_EQ(rig.in()->readPosition, c.position);
      EXPECT_EQ(ColourOf(rig.ctx()), c.want);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST(SetColor, ScratchAllocationFailureGivesBlackAndMovesNothing) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  {
    HandlerRig rig(Hex("3C 7F 7F 7F"));
    SetColour(rig.ctx(), kWhite);
    CvFailAllocationAt(1);
    EXPECT_EQ(PdiSetColor(rig.in(), rig.bytes(), rig.ctx()), kNapNoMemory);
    CvFailAllocationAt(0);
    EXPECT_EQ(rig.in()->readPosition, 0u);
    EXPECT_EQ(ColourOf(rig.ctx()), kBlack);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// The instruction after a short colour operand is dispatched: here SET & LINE ABS, whose line
// takes the short operand's grey. Consuming a whole operand length would drop the 0x2A.
TEST(SetColor, ShortOperandLeavesTheNextInstructionToTheDriver) {
  {
    ParseRig rig(Hex("3C 7F 2A 40 48 46 40 49 52"));
    ASSERT_EQ(rig.result(), kNapOk);
    ASSERT_EQ(rig.drawing().ObjectCount(), 1);
    ASSERT_EQ(rig.drawing().TypeOf(0), kObjectLine);
    EXPECT_EQ(rig.drawing().Object<LineRecord>(0)->pen.color, 0xC2C2C2u);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

TEST(SetColor, ObjectsCarryTheColourWord) {
  {
    // SET COLOR green 129 (b1 0x60), then a line; SET COLOR blue 129, then another.
    ParseRig rig(Hex("3C 60 40 40 2A 40 40 40 40 48 46 3C 48 40 40 2A 40 40 40 40 48 46"));
    ASSERT_EQ(rig.drawing().ObjectCount(), 2);
    EXPECT_EQ(rig.drawing().Object<LineRecord>(0)->pen.color, 0x008100u);
    EXPECT_EQ(rig.drawing().Object<LineRecord>(1)->pen.color, 0x810000u);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// ---- DefaultColorMap -----------------------------------------------------------------------

struct DefaultCase {
  int32_t key;
  Rgb want;
};

const DefaultCase kDefaultRows[] = {
    {0, kBlack},          {1, kBlack},           {2, {8, 8, 8}},        {5, {32, 32, 32}},
    {31, {240, 240, 240}}, {32, kWhite},         {33, {0, 0, 255}},     {34, {48, 0, 255}},
    {38, {240, 0, 255}},  {39, {255, 0, 224}},   {43, {255, 0, 33}},    {44, {255, 15, 0}},
    {48, {255, 207, 0}},  {49, {255, 255, 0}},   {50, {206, 255, 0}},   {54, {15, 255, 0}},
    {55, {33, 255, 0}},   {56, {79, 255, 0}},    {57, {0, 255, 128}},   {59, {0, 255, 224}},
    {60, {0, 240, 255}},  {63, {0, 97, 255}},
};

TEST(DefaultColorMap, TableRows) {
  HandlerRig rig(Hex(""));
  for (const DefaultCase& c : kDefaultRows) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    SetColour(rig.ctx(), kBefore);
    EXPECT_EQ(DefaultColorMap(rig.ctx(), c.key), kNapOk);
    EXPECT_EQ(ColourOf(rig.ctx()), c.want);
  }
}

TEST(DefaultColorMap, GreyRampInStepsOfEight) {
  HandlerRig rig(Hex(""));
  for (int32_t i = 2; i <= 31; ++i) {
    SCOPED_TRACE(testing::Message() << "index " << i);
    SetColour(rig.ctx(), kBefore);
    (void)DefaultColorMap(rig.ctx(), i);
    const int32_t g = 8 * (i - 1);
    EXPECT_EQ(ColourOf(rig.ctx()), (Rgb{g, g, g}));
  }
}

TEST(DefaultColorMap, EightBitKeysRepeatTheTableAndKey64IsBlack) {
  HandlerRig rig(Hex(""));
  for (int32_t k = 0; k < 64; ++k) {
    SCOPED_TRACE(testing::Message() << "key " << k);
    (void)DefaultColorMap(rig.ctx(), k);
    const Rgb seven = ColourOf(rig.ctx());
    SetColour(rig.ctx(), kBefore);
    (void)DefaultColorMap(rig.ctx(), k + 128);   // operand bytes 0xC0-0xFF
    EXPECT_EQ(ColourOf(rig.ctx()), seven);
  }
  SetColour(rig.ctx(), kWhite);
  (void)DefaultColorMap(rig.ctx(), 64);   // byte 0x80
  EXPECT_EQ(ColourOf(rig.ctx()), kBlack);
  for (int32_t k = 65; k <= 127; ++k) {   // bytes 0x81-0xBF
    SCOPED_TRACE(testing::Message() << "key " << k);
    SetColour(rig.ctx(), kBefore);
    EXPECT_EQ(DefaultColorMap(rig.ctx(), k), kNapOk);
    EXPECT_EQ(ColourOf(rig.ctx()), kBefore);
  }
}

// ---- SELECT COLOR --------------------------------------------------------------------------

struct SelectCase {
  const char* name;
  const char* hex;   // SELECT COLOR opcode first
  int32_t singleLen;
  Rgb want;
};

// Without a map every index falls back on the built-in colour of the first operand byte.
const SelectCase kSelectNoMap[] = {
    {"0x45 is grey 32", "3E 45", 1, {32, 32, 32}},
    {"0xC5 is the same grey", "3E C5", 1, {32, 32, 32}},
    {"0x7F", "3E 7F", 1, {0, 97, 255}},
    {"0x60 is white", "3E 60", 1, kWhite},
    {"0x80 is black", "3E 80", 1, kBlack},
    {"0x81 leaves the colour", "3E 81", 1, kBefore},
    {"0xBF leaves the colour", "3E BF", 1, kBefore},
    {"0xBC as the operand byte leaves the colour", "3E BC", 1, kBefore},
    {"an opcode as the operand byte leaves the colour", "3E 24 41", 1, kBefore},
    {"surplus operand bytes are not read", "3E 45 7F 7F", 1, {32, 32, 32}},
    // L1 = 2: the SET COLOR one byte on is not at p + L1 + 1; index 5 x 64 + 60, key 5.
    {"0x3C inside a two-byte operand", "3E 45 3C 7F 7F 7F", 2, {32, 32, 32}},
    // Beyond the end bytes read as 0x40: index 0 and key 0.
    {"opcode at the end of the file", "3E", 1, kBlack},
    {"second byte of a two-byte operand missing", "3E 7F", 2, {0, 97, 255}},
};

TEST(SelectColor, WithoutAMapUsesTheBuiltInColours) {
  for (const SelectCase& c : kSelectNoMap) {
    SCOPED_TRACE(c.name);
    {
      HandlerRig rig(Hex(c.hex));
      rig.ctx()->singleValueLength = c.singleLen;
      SetColour(rig.ctx(), kBefore);
      EXPECT_EQ(PdiSelectColor(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
      EXPECT_EQ(rig.in()->readPosition, 0u);
      EXPECT_EQ(ColourOf(rig.ctx()), c.want);
      EXPECT_EQ(rig.ctx()->colorMap, nullptr);
      EXPECT_EQ(rig.ctx()->colorMapCount, 0);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// Whole files: definitions and selections in turn; the final colour and the map.
struct MapCase {
  const char* name;
  const char* hex;
  Rgb want;              // current colour at the end
  int32_t count;         // colorMapCount at the end (0: no map)
};

const MapCase kMap[] = {
    {"define 5 white", "3E 45 3C 7F 7F 7F", kWhite, 5},
    {"select the defined entry", "3E 45 3C 7F 7F 7F 3C 40 40 40 3E 45", kWhite, 5},
    {"8-bit SET COLOR defines too", "3E 45 BC 7F 7F 7F 3C 40 40 40 3E C5", kWhite, 5},
    {"undefined entry 3 falls back on grey 16", "3E 45 3C 7F 7F 7F 3E 43", {16, 16, 16}, 5},
    {"index above the count falls back", "3E 45 3C 7F 7F 7F 3E 47", {48, 48, 48}, 5},
    {"defining a lower index keeps the count", "3E 45 3C 7F 7F 7F 3E 42 3C 60 40 40 3E 42",
     {0, 129, 0}, 5},
    {"defining a higher index grows the map", "3E 45 3C 7F 7F 7F 3E 49 3C 48 40 40 3E 45",
     kWhite, 9},
    {"first definition for index 0 leaves no map", "3E 40 3C 7F 7F 7F", kWhite, 0},
    {"index 0 is never selected", "3E 40 3C 7F 7F 7F 3E 40", kBlack, 0},
    {"entry 0 written into an existing map is never selected",
     "3E 45 3C 7F 7F 7F 3E 40 3C 48 40 40 3E 40", kBlack, 5},
    {"an entry defined black is undefined", "3E 46 3C 40 40 40 3C 7F 7F 7F 3E 46",
     {40, 40, 40}, 6},
    // Entry 3 is undefined and copied in (black); 0x03 is below 0x40, so no built-in colour.
    {"undefined entry copied in, no built-in colour", "3C 7F 7F 7F 3E 45 3C 7F 7F 7F 3E 03",
     kBlack, 5},
    {"index beyond the map, byte below 0x40", "3E 45 3C 48 40 40 3C 7F 7F 7F 3E 24", kWhite, 5},
    // The short SET COLOR defines its grey and leaves the 0x3E after it to the driver.
    {"short SET COLOR in the defining form", "3E 45 3C 7F 3E 45", {194, 194, 194}, 5},
};

TEST(ColorMap, DefinitionsAndSelections) {
  for (const MapCase& c : kMap) {
    SCOPED_TRACE(c.name);
    {
      ParseRig rig(Hex(c.hex));
      ASSERT_EQ(rig.result(), kNapOk);
      EXPECT_EQ(ColourOf(rig.ctx()), c.want);
      EXPECT_EQ(rig.ctx()->colorMapCount, c.count);
      EXPECT_EQ(rig.ctx()->colorMap == nullptr, c.count == 0);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST(ColorMap, GrowthKeepsOldEntriesAndClearsTheNewOnes) {
  CvSetResizePattern(1);   // the grown tail is 0xA5 unless the handler clears it
  {
    // 2, 5 and 9 share a part of the map; 49 (0x71) and 63 (0x7F) each need one of their own.
    ParseRig rig(Hex("3E 42 3C 50 40 40 3E 45 3C 7F 7F 7F 3E 49 3C 48 40 40 3E 71 3C 60 40 40 "
                     "3E 7F 3C 50 40 40"));
    ASSERT_EQ(rig.ctx()->colorMapCount, 63);
    const NapContext* ctx = rig.ctx();
    for (int32_t i = 0; i <= 63; ++i) {
      Rgb want = kBlack;
      if (i == 2 || i == 63) want = {129, 0, 0};
      if (i == 5) want = kWhite;
      if (i == 9) want = {0, 0, 129};
      if (i == 49) want = {0, 129, 0};
      EXPECT_EQ(EntryOf(ctx, i), want) << "entry " << i;
    }
    ColorMapEntry nine{};
    ASSERT_EQ(ColorMapFind(ctx, 9, &nine), kNapOk);
    EXPECT_EQ(nine.blue, 129);   // field order blue, red, green
    EXPECT_EQ(nine.red, 0);
    // Beyond the count and far beyond: nothing was stored there.
    EXPECT_EQ(EntryOf(ctx, 64), kBlack);
    EXPECT_EQ(EntryOf(ctx, (1 << 24) - 1), kBlack);
  }
  CvSetResizePattern(0);
  EXPECT_TRUE(NoLiveBlocks());
}

TEST(ColorMap, TwoByteIndexes) {
  {
    HandlerRig rig(Hex("3E 41 42 3C 7F 7F 7F"));
    rig.ctx()->singleValueLength = 2;
    EXPECT_EQ(PdiSelectColor(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->colorMapCount, 66);
    EXPECT_EQ(EntryOf(rig.ctx(), 66), kWhite);
    EXPECT_EQ(rig.in()->readPosition, 6u);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

struct DefineCase {
  const char* name;
  const char* hex;
  int32_t result;
  uint32_t position;
  Rgb want;
  int32_t count;
};

// readPosition and result of the defining form, and the map after a failing SET COLOR.
const DefineCase kDefine[] = {
    {"whole SET COLOR", "3E 45 3C 7F 7F 7F 24", kNapOk, 5, kWhite, 5},
    {"short SET COLOR", "3E 45 3C 7F 24", kNapOk, 3, {194, 194, 194}, 5},
    {"SET COLOR without operands", "3E 45 3C 24", kNapNoOperands, 2, kBlack, 0},
    {"SET COLOR at the end of the file", "3E 45 3C", kNapNoOperands, 2, kBlack, 0},
};

TEST(SelectColor, DefiningFormResultAndReadPosition) {
  for (const DefineCase& c : kDefine) {
    SCOPED_TRACE(c.name);
    {
      HandlerRig rig(Hex(c.hex));
      SetColour(rig.ctx(), kBefore);
      EXPECT_EQ(PdiSelectColor(rig.in(), rig.bytes(), rig.ctx()), c.result);
      EXPECT_EQ(rig.in()->readPosition, c.position);
      EXPECT_EQ(ColourOf(rig.ctx()), c.want);
      EXPECT_EQ(rig.ctx()->colorMapCount, c.count);
      EXPECT_EQ(rig.ctx()->colorMap == nullptr, c.count == 0);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// Creating the map fails: no map, count 0, -1, after the colour has been set.
TEST(ColorMap, CreationFailureLeavesNoMap) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  {
    HandlerRig rig(Hex("3E 45 3C 7F 7F 7F"));
    CvFailAllocationAt(2);   // 1: SET COLOR's scratch operand, 2: the map
    EXPECT_EQ(PdiSelectColor(rig.in(), rig.bytes(), rig.ctx()), kNapNoMemory);
    CvFailAllocationAt(0);
    EXPECT_EQ(rig.ctx()->colorMap, nullptr);
    EXPECT_EQ(rig.ctx()->colorMapCount, 0);
    EXPECT_EQ(ColourOf(rig.ctx()), kWhite);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// Growing the map fails: the old map and its count stay, and later selections still work.
TEST(ColorMap, GrowthFailureKeepsTheOldMap) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  {
    HandlerRig rig(Hex("3E 45 3C 7F 7F 7F 3E 71 3C 48 40 40 3E 45"));
    ASSERT_EQ(PdiSelectColor(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    const uint32_t* before = rig.ctx()->colorMap;
    rig.in()->readPosition = 6;
    CvFailAllocationAt(2);   // 1: the scratch operand, 2: the resize
    EXPECT_EQ(PdiSelectColor(rig.in(), rig.bytes(), rig.ctx()), kNapNoMemory);
    CvFailAllocationAt(0);
    EXPECT_EQ(rig.ctx()->colorMap, before);
    EXPECT_EQ(rig.ctx()->colorMapCount, 5);
    EXPECT_EQ(EntryOf(rig.ctx(), 5), kWhite);
    EXPECT_EQ(ColourOf(rig.ctx()), (Rgb{0, 0, 129}));
    rig.in()->readPosition = 12;
    EXPECT_EQ(PdiSelectColor(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(ColourOf(rig.ctx()), kWhite);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// Every allocation of a load with colour definitions fails in turn: the load still returns 1,
// the map is consistent, and nothing leaks.
TEST(ColorMap, AllocationFailureSweep) {
  const std::vector<uint8_t> file =
      Hex("3E 45 3C 7F 7F 7F 3E 49 3C 48 40 40 3E 40 3C 50 40 40 3E 45 3C 55 2A 40 40 40 40 48 46");
  for (int64_t k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "failing allocation " << k);
    bool hit = false;
    {
      // The rig is set up first so that the failure falls inside the walk.
      HandlerRig rig(file);
      CvLedgerResetCounts();
      CvFailAllocationAt(k);
      while (rig.in()->readPosition < rig.in()->fileLength) {
        DispatchByte(rig.in(), rig.bytes(), rig.ctx());
      }
      hit = CvLedgerAllocationCount() >= k;
      CvFailAllocationAt(0);
      const NapContext* ctx = rig.ctx();
      EXPECT_EQ(ctx->colorMap == nullptr, ctx->colorMapCount == 0);
      EXPECT_TRUE(ctx->colorMapCount == 0 || ctx->colorMapCount == 5 || ctx->colorMapCount == 9);
    }
    EXPECT_TRUE(NoLiveBlocks());
    if (!hit) break;
    ASSERT_LT(k, 100);
  }
}

// Every prefix of every map fixture loads without a leak and leaves the map consistent.
TEST(ColorMap, EveryPrefixOfEachFixture) {
  for (const MapCase& c : kMap) {
    const std::vector<uint8_t> whole = Hex(c.hex);
    for (size_t n = 0; n <= whole.size(); ++n) {
      SCOPED_TRACE(testing::Message() << c.name << ", first " << n << " bytes");
      {
        ParseRig rig(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_EQ(rig.result(), kNapOk);
        const NapContext* ctx = rig.ctx();
        EXPECT_EQ(ctx->colorMap == nullptr, ctx->colorMapCount == 0);
        EXPECT_LE(ctx->colorMapCount, c.count);   // the map never shrinks
      }
      ASSERT_TRUE(NoLiveBlocks());
    }
  }
}

TEST(ColorMap, CorpusFilesLoadWithoutLiveBlocks) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no shared corpus beside the checkout";
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    {
      ParseRig rig(ReadFileBytes(path));
      EXPECT_EQ(rig.result(), kNapOk);
      const NapContext* ctx = rig.ctx();
      EXPECT_EQ(ctx->colorMap == nullptr, ctx->colorMapCount == 0);
    }
    ASSERT_TRUE(NoLiveBlocks());
  }
}

}  // namespace
