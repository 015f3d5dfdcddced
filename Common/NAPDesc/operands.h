// Operand runs and the multi-value and single-value operand decoders.
//
// All reading starts at readPosition + 1. Bytes beyond the end of the file never belong to a
// run and read as 0x40 (no data bits) when a decoder takes them.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPParser/nap_input.h"

// 1 when b ends an operand run: HT, SO, SI, SUB, ESC, their 8-bit forms, every picture opcode
// 0x20-0x3F and 0xA0-0xBF. In an 8-bit coded file (glText 1) GL bytes 0x40-0x7F end it too.
[[nodiscard]] bool EndsOperandRun(uint8_t b, int32_t glText);

// Number of operand bytes after readPosition; the run ends at the file's last byte.
[[nodiscard]] int32_t CountOperands(const NapInput* in, const uint8_t* bytes);

// Decodes the multiValueLength bytes after readPosition into deltaX/deltaY (xNegative,
// yNegative) and moves readPosition over them. Always 1.
[[nodiscard]] int32_t DecodeMultiValue(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// Decodes the singleValueLength bytes after readPosition into colorIndex; readPosition stays.
// Always 1.
[[nodiscard]] int32_t DecodeSingleValue(const NapInput* in, const uint8_t* bytes,
                                        NapContext* ctx);

// Decodes one multi-value operand of length len from operand[0..len-1] (a scratch copy of a
// short operand, completed with 0x40); sets deltaX/deltaY/xNegative/yNegative.
void DecodeMultiValueBytes(const uint8_t* operand, int32_t len, NapContext* ctx);

// Wraps a 64-bit sum into int32 the way two's complement hardware does, without undefined
// behaviour: the current point and int32 corners wrap modulo 2^32 when they leave the range.
[[nodiscard]] inline int32_t WrapToInt32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// Truncates a double that holds a whole number (or any finite value) toward zero and wraps it
// into int32 modulo 2^32; NaN and infinities give 0.
[[nodiscard]] int32_t TruncateToInt32(double v);
