// One step of the walk: acts on the byte at readPosition and moves readPosition on.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

// Dispatches the byte at readPosition (which must be < fileLength) by the dispatch table and
// leaves readPosition on the next byte to dispatch.
void DispatchByte(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// The walk of the compatible reading (no faithful state): every byte from readPosition to the
// end, each as DispatchByte takes it.
void WalkCompatible(NapInput* in, const uint8_t* bytes, NapContext* ctx);
