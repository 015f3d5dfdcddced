// Pages made for Prodigy's reception system, told from their opening bytes when no profile is
// given. Prodigy's pages draw into a screen the reception system has set up, so they begin
// with their content: a picture instruction at once, most with the DOMAIN of default lengths
// (A1 C8), others with SELECT COLOR, POINT SET or RESET, some after an NSR. Most are in the
// 8-bit form; a 7-bit one shifts the picture set in with SO and loads its palette at once
// (SELECT COLOR and SET COLOR). Pages of other systems set the terminal up first: CAN or an
// escape sequence, or in 7 bits SO followed by RESET, DOMAIN or TEXT. A page cut from a
// Prodigy object whose object header was lost still has, within its first bytes, the header
// of its presentation data segment (type 0x51, a 16-bit length that fits the file, coding byte
// 0x01), and its NAPLPS opens after that as above.
//
// A pure byte walk on a block already in memory: no allocation, no read outside [0, length).
#pragma once

#include <cstdint>

// 1 when bytes[0, length) open, after an optional NSR and its two position bytes, with a
// picture instruction's 8-bit opcode (0xA0-0xBF), or with SO, SELECT COLOR, its operand bytes
// and SET COLOR in the 7-bit form; the same after a presentation data segment's header in the
// first bytes; else 0.
[[nodiscard]] int32_t OpensAsProdigyPage(const uint8_t* bytes, uint32_t length);
