// Which reading and system profile a call of fltInfo or fltLoad uses.
#pragma once

#include "Common/NAPDesc/nap_context.h"

// Sets ctx->reading from NAP_READING ("faithful" selects the faithful reading; anything else,
// or nothing, the compatible one) and ctx->profile from NAP_PROFILE ("standard" or "prodigy";
// otherwise the page decides), and ctx->paletteBits from NAP_PALETTE_BITS (5 to 8: a colour map
// of 2^N entries; otherwise 4, the 16 entries of a VGA screen).
void ChooseReading(NapContext* ctx);
