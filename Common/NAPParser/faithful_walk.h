// The faithful reading's walks over a file (faithful_state.h): the walk that learns the final
// colour map, the walk that draws, and the state both start from. Within the parser driver
// only (parse_nap.cpp, faithful_repaint.cpp).
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

// Dispatches bytes from readPosition to the end of the file, or until the walk halts.
void WalkToEnd(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// The state both walks (and a repaint walk) start from: the file's first byte, power-up, no
// text field, no macros, DRCS or kept text.
void StartFaithfulWalk(NapInput* in, NapContext* ctx, int32_t walk);

// The two walks over the page's bytes for the profile decided for the reason why
// (profile_guess.h), then a layer per bound met.
void WalkFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx, int32_t profile,
                  int32_t why);

// The faithful reading's own records in ctx->faithful (its state, the macro store, the repaint
// walk's records): 1, or -1 with nothing allocated.
[[nodiscard]] int32_t NewFaithfulState(NapContext* ctx);
void FreeFaithfulState(NapContext* ctx);
