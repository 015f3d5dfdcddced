// Operand runs, the multi-value and single-value decoders, the short operand completion and
// the int32 wrap helpers. Fixtures start with an opcode slot: the decoders read from
// readPosition + 1.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Common/NAPDesc/operands.h"
#include "Common/nap_status.h"
#include "tests/support/nap_test_support.h"

namespace {

struct CountCase {
  const char* name;
  const char* hex;   // opcode, then the bytes after it
  int32_t want;
};

const CountCase kCountCases[] = {
    {"CR belongs to the run, 0x24 ends it", "29 41 42 0D 43 24", 4},
    {"0xAF ends the run", "34 41 AF", 1},
    {"HT as the first byte", "34 09", 0},
    {"ESC ends the run", "34 41 42 1B", 2},
    {"the run ends at the last byte", "29 41 42 43", 3},
    {"opcode as the last byte", "29", 0},
    {"8-bit operand bytes belong to the run", "A9 C1 C2 FF", 3},
    {"NUL and C1 bytes belong to the run", "29 00 80 9F 41", 4},
    {"SO ends the run", "29 41 0E 41", 1},
    {"8-bit SO ends the run", "29 41 8E 41", 1},
};

TEST(Operands, CountOperandsExamples) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    HandlerRig rig(Hex(c.hex));
    EXPECT_EQ(CountOperands(rig.in(), rig.bytes()), c.want);
    EXPECT_EQ(rig.in()->readPosition, 0u);
  }
}

// The run enders, written out independently of the decoder's own test.
bool EndsRun(int b) {
  switch (b) {
    case 0x09: case 0x0E: case 0x0F: case 0x1A: case 0x1B:
    case 0x89: case 0x8E: case 0x8F: case 0x9A: case 0x9B:
      return true;
    default:
      return (b >= 0x20 && b <= 0x3F) || (b >= 0xA0 && b <= 0xBF);
  }
}

TEST(Operands, CountOperandsEveryByteValue) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    HandlerRig rig({0x29, static_cast<uint8_t>(b), 0x41});
    EXPECT_EQ(CountOperands(rig.in(), rig.bytes()), EndsRun(b) ? 0 : 2);
  }
}

TEST(Operands, CountOperandsFromALaterPosition) {
  HandlerRig rig(Hex("41 29 41 42 24 41"));
  rig.in()->readPosition = 1;
  EXPECT_EQ(CountOperands(rig.in(), rig.bytes()), 2);
  rig.in()->readPosition = 4;
  EXPECT_EQ(CountOperands(rig.in(), rig.bytes()), 1);
  rig.in()->readPosition = 5;   // on the last byte: nothing follows
  EXPECT_EQ(CountOperands(rig.in(), rig.bytes()), 0);
}

// Runs longer than a machine word, cut at every length and in both codings, by each kind of
// end: an opcode, a control, a GL byte (which ends runs only in the 8-bit code), the file's end.
// The operand cursor stops at the run's end, not the file's: the next instruction's opcode
// (0x21 here) and its operand never read as part of this run, and a byte missing from it
// reads as 0x40 (no data bits). The bits of a run end with it likewise.
TEST(Operands, TheCursorEndsWithTheRun) {
  HandlerRig rig(Hex("29 41 7F 21 55"));
  const int32_t count = CountOperands(rig.in(), rig.bytes());
  ASSERT_EQ(count, 2);
  const uint8_t want[] = {kEmptyOperandByte, 0x41, 0x7F, kEmptyOperandByte, kEmptyOperandByte};
  for (int32_t k = 0; k <= 4; ++k) {
    EXPECT_EQ(FixedByte(rig.in(), rig.bytes(), count, k), want[k]) << "fixed byte " << k;
  }
  uint8_t operand[4];
  CopyShortOperand(rig.in(), rig.bytes(), count, 4, operand);
  EXPECT_EQ(std::vector<uint8_t>(operand, operand + 4),
            (std::vector<uint8_t>{0x41, 0x7F, kEmptyOperandByte, kEmptyOperandByte}));
  OperandBits bits = BitsAfter(rig.in(), rig.bytes(), count, 0);
  EXPECT_TRUE(BitsLeft(&bits, 12));
  EXPECT_FALSE(BitsLeft(&bits, 13));
  EXPECT_EQ(TakeBits(&bits, 12), 0x7Fu);   // 000001 111111
  EXPECT_FALSE(BitsLeft(&bits, 1));
  EXPECT_EQ(TakeBits(&bits, 6), 0u) << "no bit of 0x21 or 0x55";
  OperandBits skipped = BitsAfter(rig.in(), rig.bytes(), count, 5);   // past the run
  EXPECT_FALSE(BitsLeft(&skipped, 1));
  // At the file's end ByteAt reads 0x40 likewise.
  EXPECT_EQ(ByteAt(rig.in(), rig.bytes(), 4), 0x55);
  EXPECT_EQ(ByteAt(rig.in(), rig.bytes(), 5), kEmptyOperandByte);
  EXPECT_EQ(ByteAt(rig.in(), rig.bytes(), uint64_t{UINT32_MAX} + 2), kEmptyOperandByte);
}

TEST(Operands, CountOperandsOfLongRunsAtEveryLength) {
  struct Coding {
    const char* name;
    int32_t glText;
    uint8_t opcode, operand;
  };
  const Coding kCodings[] = {{"7-bit", 0, 0x29, 0x41}, {"8-bit", 1, 0xA9, 0xC1}};
  for (const Coding& c : kCodings) {
    for (int32_t run = 0; run <= 40; ++run) {
      for (int ender : {0x24, 0xA4, 0x1B, 0x52, -1}) {
        SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(run) + ", end " +
                     std::to_string(ender));
        std::vector<uint8_t> bytes = {c.opcode};
        // Both codings' operand bytes mixed, so the word test sees every combination.
        for (int32_t i = 0; i < run; ++i) {
          bytes.push_back(c.glText == 1 ? static_cast<uint8_t>(0xC0 + (i * 7) % 64)
                                        : static_cast<uint8_t>(i % 3 == 0 ? 0xC5 : 0x40 + i % 64));
        }
        if (ender >= 0) bytes.push_back(static_cast<uint8_t>(ender));
        bytes.push_back(c.operand);   // after the end: never counted
        HandlerRig rig(bytes);
        rig.in()->glText = c.glText;
        int32_t want = run;
        // Opcodes and ESC end a run in both codings; the GL byte 0x52 only in the 8-bit one.
        const bool ends = ender >= 0 && (ender != 0x52 || c.glText == 1);
        if (!ends) {
          want = run + (ender >= 0 ? 1 : 0) + 1;   // the end byte and the last byte continue it
        }
        EXPECT_EQ(CountOperands(rig.in(), rig.bytes()), want);
      }
    }
  }
}

struct MultiCase {
  const char* name;
  const char* hex;   // opcode slot, then the operand (possibly cut by the end of the file)
  int32_t len;
  int32_t dx, dy;
  int32_t xNegative, yNegative;
};

const MultiCase kMultiCases[] = {
    {"x 64", "29 48 40 40", 3, 64, 0, 0, 0},
    {"x 8 y 10", "29 40 49 42", 3, 8, 10, 0, 0},
    {"minus one", "29 7F 7F 7F", 3, -1, -1, 1, 1},
    {"x most negative", "29 60 40 40", 3, -256, 0, 1, 0},
    {"y most negative", "29 44 40 40", 3, 0, -256, 0, 1},
    {"largest values", "29 5B 7F 7F", 3, 255, 255, 0, 0},
    {"one byte", "29 7B", 1, -1, 3, 1, 0},
    {"8-bit bytes decode like 7-bit", "A9 C8 C0 C0", 3, 64, 0, 0, 0},
    {"bytes not tested: an opcode is taken", "29 48 24 40", 3, 64 + 32, 4 * 8, 0, 0},
    {"bytes beyond the end read as 0x40", "29 5B", 3, 192, 192, 0, 0},
    {"nothing after the opcode", "29", 3, 0, 0, 0, 0},
};

TEST(Operands, DecodeMultiValueExamples) {
  for (const MultiCase& c : kMultiCases) {
    SCOPED_TRACE(c.name);
    HandlerRig rig(Hex(c.hex));
    rig.ctx()->multiValueLength = c.len;
    EXPECT_EQ(DecodeMultiValue(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->deltaX, c.dx);
    EXPECT_EQ(rig.ctx()->deltaY, c.dy);
    EXPECT_EQ(rig.ctx()->xNegative, c.xNegative);
    EXPECT_EQ(rig.ctx()->yNegative, c.yNegative);
    EXPECT_EQ(rig.in()->readPosition, static_cast<uint32_t>(c.len));
  }
}

// Every length at its extremes: the first byte carries the signs, the rest are the low digits.
struct Extreme {
  const char* name;
  uint8_t first, rest;
  int64_t (*x)(int64_t bits), (*y)(int64_t bits);
};

TEST(Operands, DecodeMultiValueEveryLengthAtItsExtremes) {
  const auto most = [](int64_t bits) { return (int64_t{1} << (bits - 1)) - 1; };
  const auto least = [](int64_t bits) { return -(int64_t{1} << (bits - 1)); };
  const auto minusOne = [](int64_t) { return int64_t{-1}; };
  const auto zero = [](int64_t) { return int64_t{0}; };
  const Extreme kExtremes[] = {
      {"largest", 0x5B, 0x7F, most, most},
      {"smallest", 0x64, 0x40, least, least},
      {"minus one", 0x7F, 0x7F, minusOne, minusOne},
      {"zero", 0x40, 0x40, zero, zero},
      {"largest x, smallest y", 0x5C, 0x78, most, least},
  };
  for (int32_t len = 1; len <= 8; ++len) {
    for (const Extreme& e : kExtremes) {
      SCOPED_TRACE(std::string(e.name) + " at L=" + std::to_string(len));
      std::vector<uint8_t> bytes = {0x29, e.first};
      for (int32_t i = 1; i < len; ++i) bytes.push_back(e.rest);
      bytes.push_back(0x24);   // the next opcode is not taken
      HandlerRig rig(bytes);
      rig.ctx()->multiValueLength = len;
      EXPECT_EQ(DecodeMultiValue(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
      EXPECT_EQ(rig.ctx()->deltaX, e.x(3 * len));
      EXPECT_EQ(rig.ctx()->deltaY, e.y(3 * len));
      EXPECT_EQ(rig.in()->readPosition, static_cast<uint32_t>(len));
    }
  }
}

TEST(Operands, SuccessiveDecodesTakeSuccessiveOperands) {
  HandlerRig rig(Hex("29 48 40 40 40 49 42"));
  ASSERT_EQ(DecodeMultiValue(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
  EXPECT_EQ(rig.ctx()->deltaX, 64);
  ASSERT_EQ(DecodeMultiValue(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
  EXPECT_EQ(rig.ctx()->deltaX, 8);
  EXPECT_EQ(rig.ctx()->deltaY, 10);
  EXPECT_EQ(rig.in()->readPosition, 6u);
}

struct SingleCase {
  const char* name;
  const char* hex;
  int32_t len;
  int32_t want;
};

const SingleCase kSingleCases[] = {
    {"5", "3E 45", 1, 5},
    {"8-bit 5", "BE C5", 1, 5},
    {"63", "3E 7F", 1, 63},
    {"66", "3E 41 42", 2, 66},
    {"4095", "3E 7F 7F", 2, 4095},
    {"zero at L1=1", "3E 40", 1, 0},
    {"largest at L1=3", "3E 7F 7F 7F", 3, (1 << 18) - 1},
    {"zero at L1=3", "3E 40 40 40", 3, 0},
    {"largest at L1=4", "3E 7F 7F 7F 7F", 4, (1 << 24) - 1},
    {"zero at L1=4", "3E 40 40 40 40", 4, 0},
    {"first byte most significant", "3E 41 40 40 40", 4, 1 << 18},
    {"beyond the end reads 0", "3E 41", 2, 64},
    {"nothing after the opcode", "3E", 4, 0},
};

TEST(Operands, DecodeSingleValue) {
  for (const SingleCase& c : kSingleCases) {
    SCOPED_TRACE(c.name);
    HandlerRig rig(Hex(c.hex));
    rig.ctx()->singleValueLength = c.len;
    EXPECT_EQ(DecodeSingleValue(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->colorIndex, c.want);
    EXPECT_EQ(rig.in()->readPosition, 0u);   // the caller moves it
  }
}

TEST(Operands, ShortOperandCompletedWithEmptyBytes) {
  HandlerRig rig(Hex("21"));
  const uint8_t completed[] = {0x48, 0x40, 0x40};
  DecodeMultiValueBytes(completed, 3, rig.ctx());
  EXPECT_EQ(rig.ctx()->deltaX, 64);
  EXPECT_EQ(rig.ctx()->deltaY, 0);
}

TEST(Operands, WrapToInt32) {
  struct Case { int64_t v; int32_t want; };
  const Case kCases[] = {
      {0, 0},
      {int64_t{INT32_MAX} + 1, INT32_MIN},
      {int64_t{INT32_MIN} - 1, INT32_MAX},
      {(int64_t{1} << 32) + 5, 5},
      {-(int64_t{1} << 32) - 5, -5},
      {INT64_MIN, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(WrapToInt32(c.v), c.want);
  }
}

TEST(Operands, TruncateToInt32) {
  struct Case { double v; int32_t want; };
  const Case kCases[] = {
      {3.7, 3},
      {-3.7, -3},
      {-0.5, 0},
      {2147483647.9, INT32_MAX},
      {-2147483648.9, INT32_MIN},
      {2147483648.0, INT32_MIN},
      {-2147483649.0, INT32_MAX},
      {4294967301.0, 5},
      {1e20, 1661992960},
      {-1e20, -1661992960},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {-std::numeric_limits<double>::infinity(), 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(TruncateToInt32(c.v), c.want);
  }
}

}  // namespace
