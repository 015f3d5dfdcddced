// The JIS X 0208 table (jis_glyphs.h): generated at build time by scripts/jis_table.py.
#include "Common/NAPDraw/jis_glyphs.h"

#include <cstdint>

namespace {
#include "Common/NAPDraw/jis_glyphs.inc"

constexpr int32_t kJisFirst = 0x21;
constexpr int32_t kJisCodes = 94;
constexpr int32_t kJisSide = 16;
static_assert(kJisSide <= kDrcsSide, "a JIS glyph fits a DRCS bitmap");
static_assert(kJisGlyphsDrawn > 6000, "the font holds the JIS X 0208 set (6879 codes)");
}  // namespace

bool JisGlyphOf(int32_t first, int32_t second, DrcsGlyph* out) {
  const int32_t row = first - kJisFirst;
  const int32_t column = second - kJisFirst;
  if (row < 0 || row >= kJisCodes || column < 0 || column >= kJisCodes) return false;
  const uint16_t* rows = kJisGlyphs[row * kJisCodes + column];
  bool any = false;
  *out = DrcsGlyph{};
  out->columns = kJisSide;
  out->rowCount = kJisSide;
  for (int32_t r = 0; r < kJisSide; ++r) {
    const uint32_t bits = rows[kJisSide - 1 - r];   // the table's rows run from the top
    uint64_t cells = 0;
    for (int32_t c = 0; c < kJisSide; ++c) {
      if (((bits >> (kJisSide - 1 - c)) & 1U) != 0) cells |= uint64_t{1} << c;
    }
    out->rows[r] = cells;
    any = any || cells != 0;
  }
  return any;
}
