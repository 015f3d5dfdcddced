// The glyph table and its fit to the character grid. Hershey's simplex capitals stand 21 units
// on the baseline (y from -12 to 9, downward), so y maps 3 Hershey units to a grid unit with
// the baseline on grid row 2 (descenders reach about row 0, as the grid's two lower rows are
// for). Across, a capital is 16 units wide and goes to grid 0..6; a wider glyph (M, W) is
// narrowed to those six, so every glyph keeps inside its field. Glyphs are centred on grid
// x 3; proportional spacing moves them to the cursor itself (builders_glyphs.cpp).
#include "Common/NAPDraw/glyph_table.h"

namespace {
#include "Common/NAPDraw/hershey_glyphs.inc"

constexpr double kGridWidth = 6.0;         // grid x 0..6
constexpr double kCapitalWidth = 16.0;     // Hershey units of a capital's strokes
constexpr double kBaselineRow = 2.0;
constexpr double kUnitsPerRow = 3.0;       // 21 Hershey units over grid rows 2..9
constexpr double kHersheyBaseline = 9.0;

struct Fit {
  double centre;   // Hershey x at grid x 3
  double scale;    // grid units per Hershey unit across
};

bool HasGlyph(int32_t code) { return code >= kHersheyFirstCode && code <= kHersheyLastCode; }

// The glyph's own stroke extent in Hershey units; false without strokes.
constexpr bool HersheyExtent(const HersheyGlyph& g, int32_t* lo, int32_t* hi) {
  bool any = false;
  for (int32_t i = 0; i < g.count; ++i) {
    const int8_t x = kHersheyPoints[2 * (g.offset + i)];
    if (x == kHersheyPenUp) continue;
    if (!any || x < *lo) *lo = x;
    if (!any || x > *hi) *hi = x;
    any = true;
  }
  return any;
}

// A glyph's extent and fit, worked out once for the table rather than for every character.
struct GlyphFit {
  bool strokes;   // false: no strokes (lo and hi are 0)
  int32_t lo;
  int32_t hi;
  Fit fit;
};

constexpr GlyphFit FitOf(const HersheyGlyph& g) {
  int32_t lo = 0;
  int32_t hi = 0;
  if (!HersheyExtent(g, &lo, &hi)) return {false, 0, 0, {0.0, kGridWidth / kCapitalWidth}};
  const double width = hi - lo;
  const double scale = width * (kGridWidth / kCapitalWidth) > kGridWidth
                           ? kGridWidth / width
                           : kGridWidth / kCapitalWidth;
  return {true, lo, hi, {(lo + hi) / 2.0, scale}};
}

constexpr int32_t kGlyphCount = kHersheyLastCode - kHersheyFirstCode + 1;

struct GlyphFits {
  GlyphFit of[kGlyphCount];
};

constexpr GlyphFits MakeGlyphFits() {
  GlyphFits t{};
  for (int32_t i = 0; i < kGlyphCount; ++i) t.of[i] = FitOf(kHersheyGlyphs[i]);
  return t;
}

constexpr GlyphFits kGlyphFits = MakeGlyphFits();

}  // namespace

int32_t GlyphGridPoints(int32_t code, GridPoint* out, int32_t room) {
  if (!HasGlyph(code)) return 0;
  const HersheyGlyph& g = kHersheyGlyphs[code - kHersheyFirstCode];
  const Fit fit = kGlyphFits.of[code - kHersheyFirstCode].fit;
  int32_t n = 0;
  bool lift = true;
  for (int32_t i = 0; i < g.count && n < room; ++i) {
    const int8_t hx = kHersheyPoints[2 * (g.offset + i)];
    const int8_t hy = kHersheyPoints[2 * (g.offset + i) + 1];
    if (hx == kHersheyPenUp) {
      lift = true;
      continue;
    }
    out[n++] = {kGridWidth / 2.0 + (hx - fit.centre) * fit.scale,
                kBaselineRow + (kHersheyBaseline - hy) / kUnitsPerRow, lift};
    lift = false;
  }
  return n;
}

bool GlyphGridExtent(int32_t code, double* minX, double* maxX) {
  if (!HasGlyph(code)) return false;
  const GlyphFit& f = kGlyphFits.of[code - kHersheyFirstCode];
  if (!f.strokes) return false;
  *minX = kGridWidth / 2.0 + (f.lo - f.fit.centre) * f.fit.scale;
  *maxX = kGridWidth / 2.0 + (f.hi - f.fit.centre) * f.fit.scale;
  return true;
}

int32_t GlyphAdvance(int32_t code) {
  if (!HasGlyph(code)) return 0;
  const HersheyGlyph& g = kHersheyGlyphs[code - kHersheyFirstCode];
  return g.right - g.left;
}
