// Packing stored pixels into the 24-bit rows that RowCopy hands out: each stored pixel is a
// 0x00RRGGBB word in native order (cairo's RGB24), each packed pixel the three bytes R, G, B.
#pragma once

#include <cstdint>

namespace corvane {

// Packs count stored pixels from source into 3 × count bytes at out (no byte after them is
// written). Every variant writes the same bytes.
using RowPackFunction = void (*)(const uint8_t* source, uint8_t* out, uint32_t count);

// Plain C++, any processor and byte order.
void PackRowPortable(const uint8_t* source, uint8_t* out, uint32_t count);

// The variants for x86 processors that have the instructions (null elsewhere): a byte shuffle
// of four pixels a step (SSSE3), of eight (AVX2).
RowPackFunction RowPackSsse3();
RowPackFunction RowPackAvx2();

// The fastest variant this processor runs, found once.
RowPackFunction BestRowPack();

}  // namespace corvane
