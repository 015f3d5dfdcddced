// RESET, DOMAIN with the logical pel size, TEXT, TEXTURE and FIELD, called directly and through
// whole streams. The screen of our imaging kernel has 96 logical pixels per inch.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"
#include "kernels/corvane/corvane_host.h"
#include "tests/support/nap_test_support.h"

namespace {

TEST(Control, ResetChangesNothing) {
  HandlerRig rig(Hex("20 7F"));
  NapContext* ctx = rig.ctx();
  ctx->multiValueLength = 5;
  ctx->currentX = 12;
  ctx->lineStyle = 3;
  ctx->red = 9;
  std::vector<uint8_t> before(sizeof(NapContext));
  std::memcpy(before.data(), ctx, sizeof(NapContext));
  EXPECT_EQ(PdiReset(0x7F, ctx), kNapOk);
  EXPECT_EQ(std::memcmp(before.data(), ctx, sizeof(NapContext)), 0);
}

TEST(Control, ResetBetweenTwoInstructionsLeavesTheObjectsAlone) {
  ParseRig plain(Hex("3C 7F 7F 7F 29 58 40 40 31 48 48 48"));
  ParseRig reset(Hex("3C 7F 7F 7F 29 58 40 40 20 40 31 48 48 48"));
  EXPECT_EQ(reset.drawing().Dump(), plain.drawing().Dump());
  EXPECT_EQ(reset.ctx()->currentX, plain.ctx()->currentX);
}

TEST(Control, DomainLengths) {
  struct Case { uint8_t b; int32_t single, multi; };
  const Case kCases[] = {{0x48, 1, 3}, {0x4D, 2, 4}, {0x40, 1, 1}, {0x5F, 4, 8},
                         {0x7F, 4, 8}, {0xC8, 1, 3}, {0x24, 1, 2}, {0x63, 4, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.b);
    HandlerRig rig(Hex("21"));
    EXPECT_EQ(PdiDomain(c.b, rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->singleValueLength, c.single);
    EXPECT_EQ(rig.ctx()->multiValueLength, c.multi);
  }
}

// DOMAIN through the driver: the lengths, the pen width, the current point, and where the
// walk resumes (the trailing POINT SET ABS 49 52 5B gives (83, 83) only when it is dispatched).
struct DomainCase {
  const char* name;
  const char* hex;
  int32_t penWidth;
  int32_t x, y;         // current point after the parse
  int32_t multi;
};

const DomainCase kDomainCases[] = {
    {"pel dx 3", "21 48 40 40 58", 4, 0, 0, 3},
    {"pel dx 1", "21 48 40 40 48", 2, 0, 0, 3},
    {"pel dx 0", "21 48 40 40 40", 0, 0, 0, 3},
    {"pel dx -1 is kept negative", "21 48 78 78 78", -1, 0, 0, 3},
    {"whole pel operand, next opcode dispatched", "21 48 40 40 58 24 49 52 5B", 4, 83, 83, 3},
    {"surplus pel bytes passed over", "21 48 40 40 58 41 41 24 49 52 5B", 4, 83, 83, 3},
    // One pel byte: completed to 48 40 40, and the next opcode is not swallowed.
    {"short pel 48", "21 48 48 24 49 52 5B", 86, 83, 83, 3},
    {"short pel 60 gives a negative width, floored to 1", "21 48 60 24 49 52 5B", 1, 83, 83, 3},
    {"short pel of two bytes at L=4", "21 4C 48 40 24 40 49 52 5B", 683, 83, 83, 4},
    {"short pel 40 gives 0", "21 48 40 24 49 52 5B", 0, 83, 83, 3},
    {"no pel operand moves the point home", "24 49 52 5B 21 48", 1, 0, 0, 3},
    {"no pel operand, an opcode follows", "24 49 52 5B 21 48 3D", 1, 0, 0, 3},
    {"DOMAIN as the last byte", "24 49 52 5B 21", 1, 0, 0, 1},
    {"DOMAIN as the second-last byte", "24 49 52 5B 21 4D", 1, 0, 0, 4},
    {"an opcode taken as the first operand byte", "21 24 41 42 43", 0, 0, 0, 2},
    {"8-bit DOMAIN", "A1 C8 C0 C0 D8", 4, 0, 0, 3},
};

TEST(Control, DomainThroughTheDriver) {
  for (const DomainCase& c : kDomainCases) {
    SCOPED_TRACE(c.name);
    {
      ParseRig rig(Hex(c.hex));
      EXPECT_EQ(rig.result(), kNapOk);
      EXPECT_EQ(rig.ctx()->penWidth, c.penWidth);
      EXPECT_EQ(rig.ctx()->penWidthMode, 1);
      EXPECT_EQ(rig.ctx()->currentX, c.x);
      EXPECT_EQ(rig.ctx()->currentY, c.y);
      EXPECT_EQ(rig.ctx()->multiValueLength, c.multi);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// The read position that LogicalPelSize leaves (on DOMAIN's first operand byte on entry).
TEST(Control, LogicalPelSizeReadPosition) {
  struct Case { const char* name; const char* hex; uint32_t want; };
  const Case kCases[] = {
      {"whole operand: its last byte", "21 48 40 40 58 24", 4},
      {"short operand: the last pel byte present", "21 48 48 24", 2},
      {"short operand cut by the end of the file", "21 48 48 41", 3},
      {"no operand: stays", "21 48 24", 1},
      {"nothing after DOMAIN's operand byte", "21 48", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HandlerRig rig(Hex(c.hex));
    rig.in()->readPosition = 1;
    EXPECT_EQ(LogicalPelSize(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.in()->readPosition, c.want);
  }
}

TEST(Control, ShortPelScratchIsReleased) {
  HandlerRig rig(Hex("21 48 48"));
  rig.in()->readPosition = 1;
  const int64_t live = CvLedgerLiveBlocks();
  CvLedgerResetCounts();
  EXPECT_EQ(LogicalPelSize(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
  EXPECT_EQ(CvLedgerAllocationCount(), IfCounted(1));
  EXPECT_EQ(CvLedgerLiveBlocks(), live);
  EXPECT_EQ(rig.ctx()->penWidth, 86);
}

TEST(Control, ShortPelScratchAllocationFails) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  HandlerRig rig(Hex("21 48 48 24"));
  rig.in()->readPosition = 1;
  rig.ctx()->penWidth = 7;
  rig.ctx()->penWidthMode = 5;
  rig.ctx()->currentX = 3;
  CvFailAllocationAt(1);
  EXPECT_EQ(LogicalPelSize(rig.in(), rig.bytes(), rig.ctx()), kNapNoMemory);
  CvFailAllocationAt(0);
  EXPECT_EQ(rig.ctx()->penWidth, 7);
  EXPECT_EQ(rig.ctx()->penWidthMode, 5);
  EXPECT_EQ(rig.ctx()->currentX, 3);
  EXPECT_EQ(rig.in()->readPosition, 1u);
}

TEST(Control, WholePelOperandAllocatesNothing) {
  HandlerRig rig(Hex("21 48 40 40 58"));
  rig.in()->readPosition = 1;
  CvLedgerResetCounts();
  EXPECT_EQ(LogicalPelSize(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
  EXPECT_EQ(CvLedgerAllocationCount(), 0);
}

struct TextCase {
  const char* name;
  const char* hex;
  int32_t alignment;
  double width, height;   // after the call, from a previous field of (3, 4)
  uint32_t readPosition;
};

const TextCase kTextCases[] = {
    {"alignment 1 and a field", "22 44 40 40 49 42", 1, 8, 10, 5},
    {"bits 2-3 = 0", "22 40 40 40 49 42", 0, 8, 10, 5},
    {"bits 2-3 = 2 is 0 as well", "22 48 40 40 49 42", 0, 8, 10, 5},
    {"bits 2-3 = 3 gives 4", "22 4C 40 40 49 42", 4, 8, 10, 5},
    {"field incomplete: kept", "22 44 40 40 49", 1, 3, 4, 2},
    {"no field: kept", "22 4C 40 24", 4, 3, 4, 2},
    {"surplus field bytes not read", "22 44 40 40 49 42 41", 1, 8, 10, 5},
    {"the two step bytes are taken whatever they are", "22 44 24 40 49 42", 1, 8, 10, 5},
    {"TEXT as the last byte", "22", 0, 3, 4, 2},
    {"TEXT as the second-last byte", "22 4C", 4, 3, 4, 2},
    {"TEXT and one more byte", "22 44 40", 1, 3, 4, 2},
};

TEST(Control, Text) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.name);
    HandlerRig rig(Hex(c.hex));
    rig.ctx()->text->charWidth = 3;
    rig.ctx()->text->charHeight = 4;
    rig.ctx()->text->alignment = 9;
    EXPECT_EQ(PdiText(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->text->alignment, c.alignment);
    EXPECT_EQ(rig.ctx()->text->charWidth, c.width);
    EXPECT_EQ(rig.ctx()->text->charHeight, c.height);
    EXPECT_EQ(rig.in()->readPosition, c.readPosition);
  }
}

TEST(Control, TextTwoByteStepTakesAnOpcode) {
  // 0x24 is TEXT's second step byte, so no POINT SET ABS runs; 49 52 5B is the field.
  ParseRig rig(Hex("22 44 24 49 52 5B"));
  EXPECT_EQ(rig.ctx()->currentX, 0);
  EXPECT_EQ(rig.ctx()->currentY, 0);
}

TEST(Control, Texture) {
  struct Case { uint8_t b; int32_t style; };
  const Case kCases[] = {{0x40, 0}, {0x41, 2}, {0x42, 1}, {0x43, 3},
                         {0x7C, 0}, {0xC1, 2}, {0x26, 1}, {0x7F, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.b);
    HandlerRig rig(Hex("23"));
    EXPECT_EQ(PdiTexture(c.b, rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->lineStyle, c.style);
  }
}

TEST(Control, TextureThroughTheDriverAtTheEnd) {
  ParseRig last(Hex("23 43 23"));   // the byte after the last TEXTURE reads as 0x40
  EXPECT_EQ(last.ctx()->lineStyle, 0);
  ParseRig second(Hex("23 41"));
  EXPECT_EQ(second.ctx()->lineStyle, 2);
}

struct FieldCase {
  const char* name;
  const char* hex;
  double charHeight;
  int32_t result;
  int32_t x, y;            // current point afterwards, from (5, 6)
  uint32_t readPosition;
};

// Origin (0, 0) is 40 40 40; size (100, 50) is 48 66 62; origin (-1, 7) is 78 78 7F.
const FieldCase kFieldCases[] = {
    {"after a TEXT with height 10", "38 40 40 40 48 66 62", 10, kNapOk, 0, 40, 6},
    {"before any TEXT", "38 40 40 40 48 66 62", 0, kNapOk, 0, 50, 6},
    {"negative origin", "38 78 78 7F 48 66 62", 10, kNapOk, -1, 47, 6},
    {"surplus operand bytes not read", "38 40 40 40 48 66 62 41", 10, kNapOk, 0, 40, 6},
    {"no operands", "38 24 49 52 5B", 10, kNapNoOperands, 5, 6, 0},
    {"one operand only", "38 40 40 40 24 49 52 5B", 10, kNapNoOperands, 5, 6, 0},
    {"one byte short of two", "38 40 40 40 48 66", 10, kNapNoOperands, 5, 6, 0},
    {"FIELD as the last byte", "38", 10, kNapNoOperands, 5, 6, 0},
};

TEST(Control, Field) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.name);
    HandlerRig rig(Hex(c.hex));
    rig.ctx()->text->charHeight = c.charHeight;
    rig.ctx()->currentX = 5;
    rig.ctx()->currentY = 6;
    EXPECT_EQ(PdiField(rig.in(), rig.bytes(), rig.ctx()), c.result);
    EXPECT_EQ(rig.ctx()->currentX, c.x);
    EXPECT_EQ(rig.ctx()->currentY, c.y);
    EXPECT_EQ(rig.in()->readPosition, c.readPosition);
  }
}

TEST(Control, FieldWithoutOperandsDoesNotSwallowTheNextPoint) {
  // The corpus pattern: FIELD written bare before the POINT SET ABS that places a caption.
  ParseRig rig(Hex("38 24 49 52 5B"));
  EXPECT_EQ(rig.ctx()->currentX, 83);
  EXPECT_EQ(rig.ctx()->currentY, 83);
}

TEST(Control, FieldUsesTheTextHeightThroughTheDriver) {
  ParseRig rig(Hex("22 40 40 40 49 42 38 40 40 40 48 66 62"));
  EXPECT_EQ(rig.ctx()->currentX, 0);
  EXPECT_EQ(rig.ctx()->currentY, 40);
}

}  // namespace
