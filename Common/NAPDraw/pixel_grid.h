// The pixel grid of a faithful raster load, as the pixel-for-pixel builders see it: pixels per
// unit both ways, the bitmap's size, and the pel in whole pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"

struct PixelGrid {
  double sx;   // pixels per unit
  double sy;
  int32_t width;
  int32_t height;
  int32_t pelW;   // the pel's pixels, at most a screen and one across
  int32_t pelH;
  bool pelLeft;   // a negative pel reaches left from its pixel
  bool pelDown;   // and down
};

// The grid of ctx's raster load (ctx->faithful set).
inline PixelGrid PixelGridOf(const NapContext* ctx) {
  PixelGrid g;
  g.width = ctx->rasterWidth;
  g.height = ctx->rasterHeight;
  g.sx = static_cast<double>(g.width) / kUnitScreen;
  g.sy = static_cast<double>(g.height) / kDisplayHeight;
  const FaithfulState* s = ctx->faithful;
  g.pelW = std::min(PelPixels(s->pelX, g.width, kUnitScreen), g.width + 1);
  g.pelH = std::min(PelPixels(s->pelY, g.height, kDisplayHeight), g.height + 1);
  g.pelLeft = s->pelX < 0;
  g.pelDown = s->pelY < 0;
  return g;
}

// The painter fills a box to its far corner's pixel too: a box that is to take whole pixels
// ends just over half a pixel short of their far edge, so that it takes the pixels whose
// middles lie in it.
constexpr double kPixelShort = 0.6;

// A box of whole pixels, columns c0..c1 and rows r0..r1 counted from the top.
struct PixelBox {
  int32_t c0;
  int32_t c1;
  int32_t r0;
  int32_t r1;
};

// One solid box object over exactly the pixels of b, cut to the bitmap
// (builders_pixel_ellipse.cpp). The last failing result, else 1.
[[nodiscard]] int32_t AddPixelBox(NapContext* ctx, const PixelGrid& g, PixelBox b);

// A pattern shown on whole pixels (builders_pattern_fill.cpp's ShownPattern) laid on the
// bitmap: its pel grid repeats every columns pixels from the display's left and every
// rowCount rows from its bottom, as a pattern's boxes lie. The bits of pixel row `row`
// (counted from the top), then whether they set column `col`.
[[nodiscard]] inline uint64_t PatternRowBits(const PixelGrid& g, const FillPattern& shown,
                                             int32_t row) {
  const int32_t up = g.height - 1 - row;   // rows from the bottom
  return shown.rows[((up % shown.rowCount) + shown.rowCount) % shown.rowCount];
}
[[nodiscard]] inline bool PatternSetsColumn(const FillPattern& shown, uint64_t bits,
                                            int32_t col) {
  return ((bits >> (((col % shown.columns) + shown.columns) % shown.columns)) & 1) != 0;
}
