// The pixel grid of a faithful raster load, as the pixel-for-pixel builders see it: pixels per
// unit both ways, the bitmap's size, and the pel in whole pixels.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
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
