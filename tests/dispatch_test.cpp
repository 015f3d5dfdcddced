// The parser driver: both dispatch tables walked over all 256 byte values, EndsTextAsCommand, the
// read-position contract between driver and handlers, the 0x2F 0x7A rule, DOMAIN's resumption
// without an extra step, and the driver's own allocation failures.
#include <gtest/gtest.h>

#include <set>

#include "Common/NAPParser/dispatch_table.h"
#include "Common/NAPParser/parse_nap.h"
#include "Common/nap_input.h"
#include "Common/nap_status.h"
#include "tests/support/nap_test_support.h"

namespace {

// The instruction table written out independently of the code's row list.
NapOp ExpectedOp(int b) {
  if (b == 0x09 || b == 0x0F || b == 0x89 || b == 0x8F) return NapOp::kTextRun;
  const int low = b & 0x7F;
  if ((b & 0x60) != 0x20 || low > 0x3E) return NapOp::kIgnore;   // only 0x20-0x3F, 0xA0-0xBF
  switch (low) {
    case 0x20: return NapOp::kReset;
    case 0x21: return NapOp::kDomain;
    case 0x22: return NapOp::kText;
    case 0x23: return NapOp::kTexture;
    case 0x24: case 0x26: return NapOp::kPointSetAbs;
    case 0x25: case 0x27: return NapOp::kPointSetRel;
    case 0x28: return NapOp::kLineAbs;
    case 0x29: return NapOp::kLineRel;
    case 0x2A: return NapOp::kSetLineAbs;
    case 0x2B: return NapOp::kSetLineRel;
    case 0x2C: case 0x2D: return NapOp::kArc;
    case 0x2E: case 0x2F: return NapOp::kSetArc;
    case 0x30: case 0x31: return NapOp::kRect;
    case 0x32: case 0x33: return NapOp::kSetRect;
    case 0x34: case 0x35: return NapOp::kPoly;
    case 0x36: case 0x37: return NapOp::kSetPoly;
    case 0x38: return NapOp::kField;
    case 0x3C: return NapOp::kSetColor;
    case 0x3E: return NapOp::kSelectColor;
    default: return NapOp::kIgnore;   // INCREMENTAL 0x39-0x3B, WAIT 0x3D, BLINK 0x3F
  }
}

TEST(Dispatch, TableMatchesTheInstructionTableForEveryByte) {
  const std::set<int> kFilled = {0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37,
                                 0xAD, 0xAF, 0xB1, 0xB3, 0xB5, 0xB7};
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    EXPECT_EQ(kDispatchTable[b].op, ExpectedOp(b));
    EXPECT_EQ(kDispatchTable[b].filled, kFilled.count(b) == 1);
  }
}

// The faithful reading's table, written out independently of its row list: the picture
// opcodes of the standard, the C0 and C1 text controls, ESC, CS and NSR.
NapOp ExpectedFaithfulOp(int b) {
  switch (b) {
    case 0x0C: return NapOp::kClearScreen;
    case 0x1F: return NapOp::kNonSelectiveReset;
    case 0x1B: return NapOp::kEscapeFaithful;
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0D: case 0x0E: case 0x0F:
    case 0x19: case 0x1C: case 0x1D: case 0x1E:
      return NapOp::kTextControlFaithful;
    default:
      break;
  }
  // C1: 0x86-0x9A but SS2 (0x8E) and 0x90-0x94.
  if (b >= 0x86 && b <= 0x9A) {
    return b == 0x8E || (b >= 0x90 && b <= 0x94) ? NapOp::kIgnore : NapOp::kTextControlFaithful;
  }
  if ((b & 0x60) != 0x20) return NapOp::kIgnore;   // only 0x20-0x3F, 0xA0-0xBF remain
  switch (b & 0x7F) {
    case 0x20: return NapOp::kResetFaithful;
    case 0x21: return NapOp::kDomainFaithful;
    case 0x22: return NapOp::kTextFaithful;
    case 0x23: return NapOp::kTextureFaithful;
    case 0x24: return NapOp::kPointSetAbsFaithful;
    case 0x25: return NapOp::kPointSetRelFaithful;
    case 0x26: return NapOp::kPointAbs;
    case 0x27: return NapOp::kPointRel;
    case 0x28: return NapOp::kLineAbsFaithful;
    case 0x29: return NapOp::kLineRelFaithful;
    case 0x2A: return NapOp::kSetLineAbsFaithful;
    case 0x2B: return NapOp::kSetLineRelFaithful;
    case 0x2C: case 0x2D: return NapOp::kArcFaithful;
    case 0x2E: case 0x2F: return NapOp::kSetArcFaithful;
    case 0x30: case 0x31: return NapOp::kRectFaithful;
    case 0x32: case 0x33: return NapOp::kSetRectFaithful;
    case 0x34: case 0x35: return NapOp::kPolyFaithful;
    case 0x36: case 0x37: return NapOp::kSetPolyFaithful;
    case 0x38: return NapOp::kFieldFaithful;
    case 0x39: return NapOp::kIncrementalPoint;
    case 0x3A: return NapOp::kIncrementalLine;
    case 0x3B: return NapOp::kIncrementalPolygon;
    case 0x3C: return NapOp::kSetColorFaithful;
    case 0x3D: return NapOp::kWaitFaithful;
    case 0x3E: return NapOp::kSelectColorFaithful;
    default: return NapOp::kBlinkFaithful;   // 0x3F
  }
}

TEST(Dispatch, FaithfulTableMatchesTheStandardForEveryByte) {
  const std::set<int> kFilled = {0x2D, 0x2F, 0x31, 0x33, 0x35, 0x37,
                                 0xAD, 0xAF, 0xB1, 0xB3, 0xB5, 0xB7};
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    EXPECT_EQ(kFaithfulDispatchTable[b].op, ExpectedFaithfulOp(b));
    EXPECT_EQ(kFaithfulDispatchTable[b].filled, kFilled.count(b) == 1);
  }
}

TEST(Dispatch, EndsTextAsCommandForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    const bool want = b == 0x8E || b == 0x8F || b == 0x9A || b == 0x9B ||
                      (b >= 0xA0 && b <= 0xBF && b != 0xAF);
    EXPECT_EQ(EndsTextAsCommand(static_cast<uint8_t>(b)), want);
  }
}

class DriverTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CvFailAllocationAt(0);
    EXPECT_TRUE(NoLiveBlocks());
  }
};

TEST_F(DriverTest, OperandBytesAloneAddNothing) {
  std::vector<uint8_t> bytes;
  for (int b = 0x40; b <= 0x7F; ++b) bytes.push_back(static_cast<uint8_t>(b));
  ParseRig rig(bytes);
  EXPECT_EQ(rig.result(), kNapOk);
  EXPECT_EQ(rig.drawing().ObjectCount(), 0);
  EXPECT_EQ(VxLayerCount(rig.drawing().get()), 1);
}

TEST_F(DriverTest, DefaultsBeforeTheFirstInstruction) {
  ParseRig rig({});
  EXPECT_EQ(rig.result(), kNapOk);
  EXPECT_EQ(rig.ctx()->multiValueLength, 3);
  EXPECT_EQ(rig.ctx()->singleValueLength, 1);
  EXPECT_EQ(rig.ctx()->penWidth, 1);
  EXPECT_EQ(rig.ctx()->penWidthMode, 1);
  EXPECT_EQ(rig.ctx()->lineStyle, 0);
  EXPECT_EQ(rig.ctx()->fillNext, 0);
  EXPECT_EQ(rig.ctx()->text, nullptr) << "text attributes live for one parse only";
}

// Each stream ends with POINT SET ABS (64, 8), so the current point shows whether the driver
// reached the last instruction at the right byte.
TEST_F(DriverTest, DispatchResumesAfterTheLastByteConsumed) {
  struct Case {
    const char* name;
    const char* hex;
  };
  const Case kCases[] = {
      {"point set abs consumes its three bytes", "24 41 42 43 24 48 41 40"},
      {"surplus operand bytes are passed over", "24 41 42 43 44 45 46 47 24 48 41 40"},
      {"line abs without operands fails, next is dispatched", "28 24 48 41 40"},
      {"SO outside a text run is passed over", "0E 24 48 41 40"},
      {"WAIT and BLINK with operands change nothing", "3D 41 3F 42 43 24 48 41 40"},
      {"INCREMENTAL opcodes are passed over", "39 3A 3B 24 48 41 40"},
      {"RESET takes the next byte and resumes after it", "20 41 24 48 41 40"},
      {"TEXTURE takes the next byte and resumes after it", "23 40 24 48 41 40"},
      {"DOMAIN with a pel size resumes right after it", "21 48 40 40 58 24 48 41 40"},
      {"0x2F 0x7A is passed over", "2F 7A 40 40 24 48 41 40"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ParseRig rig(Hex(c.hex));
    EXPECT_EQ(rig.result(), kNapOk);
    EXPECT_EQ(rig.ctx()->currentX, 64);
    EXPECT_EQ(rig.ctx()->currentY, 8);
  }
}

TEST_F(DriverTest, DomainPelSizeSetsThePenWithoutAnExtraStep) {
  // DOMAIN 0x48 (lengths 1 and 3), pel size dx = 3 at 96 dpi: pen width ceil(96/72 x 3) = 4.
  ParseRig rig(Hex("21 48 40 40 58 24 48 41 40"));
  EXPECT_EQ(rig.ctx()->penWidth, 4);
  EXPECT_EQ(rig.ctx()->currentX, 64);
}

TEST_F(DriverTest, SetArcFilledEscapeNeitherFillsNorDraws) {
  struct Case {
    const char* hex;
    int32_t wantFill;   // fill style of the rectangle that follows
  };
  const Case kCases[] = {
      {"2F 7A 40 40 30 48 48 40", 1},   // passed over: the rectangle is outlined
      {"AF 7A 40 40 30 48 48 40", 1},
      {"2F 30 48 48 40", 0},            // SET & ARC FILLED without its operands leaves fillNext
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hex);
    ParseRig rig(Hex(c.hex));
    ASSERT_EQ(rig.drawing().ObjectCount(), 1);
    ASSERT_EQ(rig.drawing().TypeOf(0), kObjectRectangle);
    EXPECT_EQ(rig.drawing().Object<RectangleRecord>(0)->brush.fillStyle,
              static_cast<uint32_t>(c.wantFill));
  }
}

TEST_F(DriverTest, ParseSucceedsWhenEveryInstructionFails) {
  ParseRig rig(Hex("28 29 34 35 36 37 25"));
  EXPECT_EQ(rig.result(), kNapOk);
  EXPECT_EQ(rig.drawing().ObjectCount(), 0);
}

TEST_F(DriverTest, OwnAllocationFailures) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  // Allocations of ParseNap: input record, text attributes, byte block.
  for (int64_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    DrawingRig drawing;
    MemoryFile file(Hex("29 40 49 40"));
    auto* ctx = static_cast<NapContext*>(BlockAlloc(kNapContextBytes, 1, __LINE__, u"tests"));
    ctx->drawing = drawing.get();
    CvFailAllocationAt(k);
    EXPECT_EQ(ParseNap(file.handle(), ctx), kNapNoMemory);
    CvFailAllocationAt(0);
    EXPECT_EQ(drawing.ObjectCount(), 0);
    EXPECT_EQ(VxLayerCount(drawing.get()), 0) << "no layer before the bytes are read";
    EXPECT_EQ(ctx->text, nullptr);
    EXPECT_EQ(ctx->multiValueLength, 0) << "defaults are set only once the bytes are in";
    (void)BlockFree(ctx, __LINE__, u"tests");
  }
}

TEST_F(DriverTest, ShortReadsLeaveTheRestZero) {
  const std::vector<uint8_t> bytes = Hex("29 40 49 40 29 40 49 40");
  DrawingRig drawing;
  MemoryFile file(bytes);
  CvHostFileSetShortReads(file.handle(), 4);
  auto* ctx = static_cast<NapContext*>(BlockAlloc(kNapContextBytes, 1, __LINE__, u"tests"));
  ctx->drawing = drawing.get();
  EXPECT_EQ(ParseNap(file.handle(), ctx), kNapOk);
  EXPECT_EQ(drawing.ObjectCount(), 1) << "one read: the bytes after a short read are zeros";
  (void)BlockFree(ctx, __LINE__, u"tests");
}

}  // namespace
