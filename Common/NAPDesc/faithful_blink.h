// The blinks' timeline on the page's clock (faithful_blink.cpp), for the frames a WAIT cuts
// (faithful_wait_frames.cpp).
#pragma once

#include <cstdint>

#include "Common/NAPDesc/rgb_color.h"
#include "Common/NAPDesc/faithful_state.h"

constexpr int64_t kNeverChanges = INT64_MAX;

// The colours every entry shows at time t: the final map with the blinks that are on applied
// in the order defined (one can take the colour another has just given).
void PhaseMapAt(const FaithfulState* s, int64_t t, RgbColor* out);

// The first time after t at which blink b changes between on and off, or kNeverChanges.
[[nodiscard]] int64_t NextBlinkChange(const BlinkRecord& b, int64_t t);

// A WAIT of micros from the clock's begin: the line fills the terminal's buffer meanwhile and
// is held back for the rest of it.
void HoldLineFor(FaithfulState* s, int64_t begin, int64_t micros);
