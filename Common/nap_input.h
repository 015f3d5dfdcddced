// NapInput, the input record of one parse, the one bounded accessor for file bytes, and the
// test of the 8-bit command bytes: shared by the parser driver and the instruction handlers.
//
// The read position may pass the file's length by more than one (TEXT steps over two bytes, a
// decoded operand over its length), so every access tests pos >= length before anything else.
// A byte beyond the end reads as 0x40: an operand byte without data bits.
#pragma once

#include <cstdint>

#include "Common/nap_bytes.h"
#include "platform/host_records.h"

struct NapInput {
  FileHandle fileHandle;   // the file as handed in by the entry point
  uint32_t fileLength;     // bytes in the file (and in the byte block)
  uint32_t readPosition;   // index of the byte in hand; 0 at the start
  int32_t glText;          // 8-bit coding: 0 undecided, 1 eight-bit coded, -1 after an SO,
                           // kCodingReopened after an NSR that followed an SO
  int32_t controlsEnd;     // 1: every C0 and C1 control ends an operand run (faithful reading)
};


// glText after an NSR that followed an SO (faithful reading): GL is read by the shifts, as
// after an SO, but a picture opcode in GR marks the 8-bit coding, as at the file's start.
constexpr int32_t kCodingReopened = -2;

// True when pos indexes a byte of the file.
[[nodiscard]] inline bool HasByte(const NapInput* in, uint64_t pos) {
  return pos < in->fileLength;
}

// The byte at pos, or 0x40 for a position beyond the last byte.
[[nodiscard]] inline uint8_t ByteAt(const NapInput* in, const uint8_t* bytes, uint64_t pos) {
  return pos < in->fileLength ? bytes[pos] : kEmptyOperandByte;
}

// The position after the escape sequence whose ESC stands at pos of bytes[0..length): ESC, its
// intermediates 0x20-0x2F and one final byte 0x30-0x7E when there is one.
[[nodiscard]] inline uint32_t PastEscapeSequence(const uint8_t* bytes, uint32_t length,
                                                 uint32_t pos) {
  ++pos;
  while (pos < length && bytes[pos] >= 0x20 && bytes[pos] <= 0x2F) ++pos;
  if (pos < length && bytes[pos] >= 0x30 && bytes[pos] <= 0x7E) ++pos;
  return pos;
}

// The 8-bit command bytes that end a text run: 0x8E, 0x8F, 0x9A, 0x9B, 0xA0-0xAE and
// 0xB0-0xBF. Not 0xAF, and not the 7-bit opcodes (characters inside a text run). Constexpr, for
// tables built at compile time.
[[nodiscard]] constexpr bool EndsTextAsCommand(uint8_t b) {
  if (b == 0x8E || b == 0x8F || b == 0x9A || b == 0x9B) return true;
  return b >= 0xA0 && b <= 0xBF && b != 0xAF;
}
