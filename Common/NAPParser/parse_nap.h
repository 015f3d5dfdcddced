// The parser driver: reads the whole file, sets the drawing defaults, adds the default layer
// and walks every byte through the dispatch table.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "platform/host_records.h"

// 1 when the file was walked to its end; -1 when the input record, the text attributes or the
// byte block cannot be allocated. Handler results are dropped.
[[nodiscard]] int32_t ParseNap(FileHandle file, NapContext* ctx);

// 1 for the 8-bit command bytes that end a text run: 0x8E, 0x8F, 0x9A, 0x9B, 0xA0-0xAE and
// 0xB0-0xBF. Not 0xAF, and not the 7-bit opcodes (characters inside a text run).
[[nodiscard]] int32_t IsCommandByte(uint8_t b);

// IsCommandByte's test, for tables built at compile time.
[[nodiscard]] constexpr bool EndsTextAsCommand(uint8_t b) {
  if (b == 0x8E || b == 0x8F || b == 0x9A || b == 0x9B) return true;
  return b >= 0xA0 && b <= 0xBF && b != 0xAF;
}
