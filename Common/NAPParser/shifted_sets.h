// The driver's side of the locking shifts in the faithful reading: bytes whose meaning a
// locking shift gave them, other than the PDI set's and GL's characters.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

// A GR byte (0xA0-0xFF) of a file not coded in 7 bits while LS1R, LS2R or LS3R has a character
// set in GR: the character of that set (the byte's GL twin) drawn at the cursor; while GR or
// GL holds the macro set, a byte of it runs the macro it names. True when the byte in hand was
// taken here; readPosition then rests on the next byte to dispatch. False for every byte while
// GR holds the PDI set (as at power-up) and GL a character set, which the table and the GL
// reader take as ever.
[[nodiscard]] bool TakeShiftedSetByte(NapInput* in, const uint8_t* bytes, NapContext* ctx);
