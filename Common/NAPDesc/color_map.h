// The colour map of the compatible reading, sized to the entries a file defines: SELECT COLOR
// can name any entry up to 2^24 - 1, and a map with room for every index up to the highest one
// would let a file of a few bytes take hundreds of megabytes.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

// Entry i of the map into *out; an entry never defined (or defined black) reads as all 0.
// Needs a map (colorMap not null). Always 1.
[[nodiscard]] int32_t ColorMapFind(const NapContext* ctx, int32_t i, ColorMapEntry* out);

// Entry i becomes e, and colorMapCount rises to i. 1; -1 when the map cannot be created or
// grown, with the map and its count as they were. Entry 0 is never selected, so storing it
// changes nothing (and creates no map).
[[nodiscard]] int32_t ColorMapStore(NapContext* ctx, int32_t i, const ColorMapEntry& e);
