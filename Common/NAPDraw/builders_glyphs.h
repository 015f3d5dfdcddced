// Characters of the faithful reading as stroke objects: a terminal drew each character with a
// pen in its character field, so the filter emits the strokes themselves (solid polygons the
// shape of the square pen stamped along each stroke) and every painter shows the same text.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_state.h"

// A character field on the display, in units: its corner that is the lower left at rotation
// 0, its width edge (along the characters' baseline) and its height edge.
struct GlyphField {
  double x;
  double y;
  double ux;
  double uy;
  double vx;
  double vy;
  double gridScale;   // the grid drawn at this share of the field (0..1], see GridOnField
};

// The strokes of code (0x21..0x7E) in f, moved right by shift grid units (x/8 of the field),
// with a square pen 1/12 of the field's height (at most 1/8 of its width) extending right and
// up, in the drawing colour.
// The last failing result, else 1 (also for a code without strokes).
[[nodiscard]] int32_t AddGlyphObjects(NapContext* ctx, const GlyphField& f, int32_t code,
                                      double shift);

// count strokes given as grid segments (x1, y1, x2, y2 each), drawn as AddGlyphObjects draws.
[[nodiscard]] int32_t AddGridStrokes(NapContext* ctx, const GlyphField& f, const double* segs,
                                     int32_t count);

// The part of f from (u0, v0) to (u1, v1), fractions of its width and height, filled in color.
[[nodiscard]] int32_t AddFieldPart(NapContext* ctx, const GlyphField& f, double u0, double v0,
                                   double u1, double v1, RgbColor color);
