// The JIS X 0208 glyphs of two-byte text in the faithful reading: 16 by 16 bitmaps of the
// 94 x 94 codes, compiled in from a public-domain 16-dot font (NOTICE), drawn in the character
// field as a DRCS character is.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/faithful_drcs.h"

// The bitmap of the code first, second (each 0x21..0x7E) as a DRCS bitmap of 16 by 16 cells;
// false for a code outside the set or one that draws nothing (the ideographic space, codes the
// font leaves empty).
[[nodiscard]] bool JisGlyphOf(int32_t first, int32_t second, DrcsGlyph* out);
