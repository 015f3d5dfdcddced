// Pages made for Prodigy's reception system, told from their opening bytes when no profile is
// given. Prodigy's pages are in the 8-bit form and begin with a picture instruction, most with
// the DOMAIN of default lengths (A1 C8), others with SELECT COLOR, POINT SET or RESET, some after
// an NSR; the 8-bit pages of other systems' authoring tools begin with CAN or an escape sequence,
// and 7-bit pages shift the picture set in with SO first.
//
// A pure byte walk on a block already in memory: no allocation, no read outside [0, length).
#pragma once

#include <cstdint>

// 1 when bytes[0, length) open, after an optional NSR and its two position bytes, with a
// picture instruction's 8-bit opcode (0xA0-0xBF); else 0.
[[nodiscard]] int32_t OpensAsProdigyPage(const uint8_t* bytes, uint32_t length);
