// Which reading and system profile a call of fltInfo or fltLoad uses.
#pragma once

#include "Common/NAPDesc/nap_context.h"

// Sets ctx->reading from NAP_READING ("faithful" selects the faithful reading; anything else,
// or nothing, the compatible one), ctx->profile from NAP_PROFILE ("plain", or "standard" as
// it was called, or "prodigy"; otherwise the page decides), and ctx->mapBits from
// NAP_PALETTE_BITS (5 to 8: a colour map of 2^N entries; otherwise 4, the 16 entries of a VGA
// screen).
void ChooseReading(NapContext* ctx);
