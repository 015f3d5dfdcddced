// Operand runs and the multi-value and single-value operand decoders.
//
// All reading starts at readPosition + 1. Bytes beyond the end of the file never belong to a
// run and read as 0x40 (no data bits) when a decoder takes them.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_input.h"

// Number of operand bytes after readPosition. The run ends at HT, SO, SI, SUB, ESC, their 8-bit
// forms, every picture opcode 0x20-0x3F and 0xA0-0xBF (in an 8-bit coded run at GL bytes
// 0x40-0x7F too), and at the file's last byte.
[[nodiscard]] int32_t CountOperands(const NapInput* in, const uint8_t* bytes);

// Decodes the multiValueLength bytes after readPosition into deltaX/deltaY (xNegative,
// yNegative) and moves readPosition over them. Always 1.
[[nodiscard]] int32_t DecodeMultiValue(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// Decodes the singleValueLength bytes after readPosition into colorIndex; readPosition stays.
// Always 1.
[[nodiscard]] int32_t DecodeSingleValue(const NapInput* in, const uint8_t* bytes,
                                        NapContext* ctx);

// The operand cursor every handler reads its run through: byte k (0-based) of the run of
// count operand bytes that starts at first, or kEmptyOperandByte for a k outside the run. A
// run never passes the file's end (CountOperands), so neither does a read through it.
[[nodiscard]] inline uint8_t RunByte(const uint8_t* bytes, uint64_t first, int32_t count,
                                     int32_t k) {
  return k >= 0 && k < count ? bytes[first + static_cast<uint32_t>(k)] : kEmptyOperandByte;
}

// The fixed operand byte k (1-based) of a run of count bytes after readPosition; a byte missing
// from the run is kEmptyOperandByte.
[[nodiscard]] inline uint8_t FixedByte(const NapInput* in, const uint8_t* bytes, int32_t count,
                                       int32_t k) {
  return RunByte(bytes, uint64_t{in->readPosition} + 1, count, k - 1);
}

// Copies the len bytes of an operand after readPosition into operand[0..len-1], of which only
// the first taken are in the run; the rest are completed with kEmptyOperandByte.
inline void CopyShortOperand(const NapInput* in, const uint8_t* bytes, int32_t taken,
                             int32_t len, uint8_t* operand) {
  for (int32_t i = 0; i < len; ++i) operand[i] = FixedByte(in, bytes, taken, i + 1);
}

// An operand run read as bits, six to a byte (bits 5-0), most significant first: INCREMENTAL
// POINT's pels, and the moves of INCREMENTAL LINE and POLYGON.
struct OperandBits {
  const uint8_t* bytes;
  uint64_t position;   // byte in hand
  uint64_t end;        // one past the run's last byte
  int32_t bit;         // bits of the byte in hand already taken, 0..5
};

// The bits of the run of count bytes after readPosition, from the byte after skip of them.
[[nodiscard]] inline OperandBits BitsAfter(const NapInput* in, const uint8_t* bytes,
                                           int32_t count, int32_t skip) {
  const uint64_t first = uint64_t{in->readPosition} + 1 + static_cast<uint64_t>(skip);
  const uint64_t end = uint64_t{in->readPosition} + 1 + static_cast<uint64_t>(count);
  return {bytes, first < end ? first : end, end, 0};
}

// True when n more bits are left in the run.
[[nodiscard]] inline bool BitsLeft(const OperandBits* r, int32_t n) {
  if (r->position >= r->end) return false;
  return (r->end - r->position) * 6 - static_cast<uint64_t>(r->bit) >= static_cast<uint64_t>(n);
}

// n (1..48) bits, most significant first; bits past the run read as 0.
[[nodiscard]] inline uint64_t TakeBits(OperandBits* r, int32_t n) {
  uint64_t value = 0;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t b = r->position < r->end ? r->bytes[r->position] & 0x3F : 0;
    value = (value << 1) | ((b >> (5 - r->bit)) & 1u);
    if (++r->bit == 6) {
      r->bit = 0;
      ++r->position;
    }
  }
  return value;
}

// Decodes one multi-value operand of length len from operand[0..len-1] (a scratch copy of a
// short operand, completed with 0x40); sets deltaX/deltaY/xNegative/yNegative.
void DecodeMultiValueBytes(const uint8_t* operand, int32_t len, NapContext* ctx);

// One multi-value operand, whole in memory: len (1..8) bytes, each giving three bits of x
// (bits 5-3) and three of y (bits 2-0), most significant first. The top bit of each 3 × len
// bit value is its sign (0x20 and 0x04 of the first byte), so the value is that many bits in
// two's complement: dx and dy lie in -2^23 .. 2^23 - 1.
struct OperandValue {
  int32_t dx;
  int32_t dy;
};

// x's three bits at bit 32 and y's at bit 0, so one shift and one or take a byte's both.
struct OperandBitTable {
  uint64_t bits[256];
};
constexpr OperandBitTable MakeOperandBitTable() {
  OperandBitTable t{};
  for (uint32_t b = 0; b < 256; ++b) t.bits[b] = (uint64_t{(b >> 3) & 7u} << 32) | (b & 7u);
  return t;
}
inline constexpr OperandBitTable kOperandBits = MakeOperandBitTable();

[[nodiscard]] inline OperandValue DecodeOperandAt(const uint8_t* operand, int32_t len) {
  uint64_t both = 0;
  for (int32_t i = 0; i < len; ++i) both = (both << 3) | kOperandBits.bits[operand[i]];
  // The shifts leave x's and y's own bits apart: each is at most 24 bits wide.
  const int32_t unused = 32 - 3 * len;
  const auto x = static_cast<uint32_t>(both >> 32) << unused;
  const auto y = static_cast<uint32_t>(both) << unused;
  return {static_cast<int32_t>(x) >> unused, static_cast<int32_t>(y) >> unused};
}

// DecodeOperandAt with the usual lengths spelled out, so that their byte loops unroll.
[[nodiscard]] inline OperandValue DecodeOperandOfLength(const uint8_t* operand, int32_t len) {
  switch (len) {
    case 3: return DecodeOperandAt(operand, 3);   // the default length
    case 4: return DecodeOperandAt(operand, 4);
    default: return DecodeOperandAt(operand, len);
  }
}

// An operand longer than the unit's length in whole units, rounded down, with what the
// operands before it left below a unit added first and what it leaves kept for the next
// (operands.cpp): a run of displacements finer than a unit adds up as a period terminal's
// did, where each one rounded alone lost its fraction.
[[nodiscard]] OperandValue InWholeUnitsCarried(FaithfulState* s, OperandValue v, int32_t len);

// An operand of length len in the units of the reading in force: as decoded in the
// compatible reading; in the faithful one, 1/2048 of the unit screen whatever the length
// (faithful_state.h), exact for lengths up to 4, carried on below a unit for longer ones.
[[nodiscard]] inline OperandValue InReadingUnits(const NapContext* ctx, OperandValue v,
                                                 int32_t len) {
  if (ctx->faithful == nullptr) return v;
  constexpr int32_t kUnitLength = kUnitOperandLength;
  if (len <= kUnitLength) {
    const int32_t factor = 1 << (3 * (kUnitLength - len));
    return {v.dx * factor, v.dy * factor};   // |v| < 2^(3 len - 1), so no overflow
  }
  return InWholeUnitsCarried(ctx->faithful, v, len);
}

// A single-value operand of len bytes, 6 bits each, most significant first, from the run of
// count bytes at first; bytes past the run count as 0.
[[nodiscard]] inline int32_t DecodeSingleInRun(const uint8_t* bytes, uint64_t first,
                                               int32_t count, int32_t len) {
  uint32_t value = 0;
  for (int32_t k = 0; k < len; ++k) {
    value = (value << 6) | (RunByte(bytes, first, count, k) & 0x3Fu);   // 0x40: no bits
  }
  return static_cast<int32_t>(value);   // at most 2^24 - 1
}

// Leaves in ctx what DecodeMultiValue leaves after decoding v.
inline void NoteDecodedOperand(NapContext* ctx, OperandValue v) {
  ctx->deltaX = v.dx;
  ctx->deltaY = v.dy;
  ctx->xNegative = v.dx < 0 ? 1 : 0;
  ctx->yNegative = v.dy < 0 ? 1 : 0;
}

// Wraps a 64-bit sum into int32 the way two's complement hardware does, without undefined
// behaviour: the current point and int32 corners wrap modulo 2^32 when they leave the range.
[[nodiscard]] inline int32_t WrapToInt32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Truncates a double that holds a whole number (or any finite value) toward zero and wraps it
// into int32 modulo 2^32; NaN and infinities give 0.
[[nodiscard]] int32_t TruncateToInt32(double v);
