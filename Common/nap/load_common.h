// Steps that fltInfo and fltLoad share: the drawing state, the drawing that receives the
// objects, the three view calls and the release of what the call made.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

// A zero-filled drawing state of kNapContextBytes with the call's reading chosen, or null.
[[nodiscard]] NapContext* NewDrawingState();

// Borrows the caller's drawing (ownsDrawing 0), or allocates and initialises one of our own
// (ownsDrawing 1). Returns 1, -1 when the record cannot be allocated, or DrawingInit's result;
// on failure nothing of the drawing is left allocated (the drawing state is the caller's).
[[nodiscard]] int32_t SettleDrawing(NapContext* ctx, DrawingHandle* callers);

// ViewPrepFirst, ViewPrepSecond and ViewPrepThird in this order; the value of the third.
[[nodiscard]] int32_t RunViewCalls(DrawingHandle* drawing);

// Releases the colour map, the own drawing (contents, then record) and the drawing state.
void ReleaseDrawingState(NapContext* ctx);

// Releases an own drawing only (contents, then record); nothing for a borrowed one.
void ReleaseOwnDrawing(NapContext* ctx);
