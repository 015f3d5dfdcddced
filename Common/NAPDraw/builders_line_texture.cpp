// TEXTURE's line textures in the faithful reading, measured in pels: dotted is one pel on and
// one off, dashed three on and one off, dot-dash three on, one off, one on, one off. The pel
// is stamped at steps of one pel along the line (the distance over which the pel box moves
// by its own width or height, whichever comes first); consecutive stamps that are on make one
// stamped piece. Gaps leave what was there; in colour mode 2 they are stamped in the
// background colour. A pel without size along the line leaves it solid, as there is no step.
#include <cmath>

#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

struct Texture {
  int32_t length;    // steps in one repeat
  uint8_t on[6];     // 1: the pel is stamped at this step
};

// By the compatible pen styles kept in lineStyle (PdiTexture): 1 dashed, 2 dotted, 3 dot-dash.
constexpr Texture kTextures[4] = {
    {1, {1}},
    {4, {1, 1, 1, 0}},
    {2, {1, 0}},
    {6, {1, 1, 1, 0, 1, 0}},
};

// The same on a period screen drawn pixel for pixel, as PP3 draws them with a pel of 3 by 3
// pixels (stamps every 3 pixels along the longer axis): dotted one stamp on and one off, dashed
// three on and three off, dot-dash three on, one off, one on, one off.
constexpr Texture kScreenTextures[4] = {
    {1, {1}},
    {6, {1, 1, 1, 0, 0, 0}},
    {2, {1, 0}},
    {6, {1, 1, 1, 0, 1, 0}},
};

// The distance along the unit direction (ux, uy) over which the pel moves by one pel, or 0.
double PelStep(const StandardState* s, double ux, double uy) {
  const double w = std::fabs(static_cast<double>(s->pelX));
  const double h = std::fabs(static_cast<double>(s->pelY));
  double along = 0;   // pels per unit of length
  if (w > 0) along = std::fmax(along, std::fabs(ux) / w);
  if (h > 0) along = std::fmax(along, std::fabs(uy) / h);
  if ((w == 0 && std::fabs(ux) > 1e-12) || (h == 0 && std::fabs(uy) > 1e-12)) return 0;
  return along > 0 ? 1.0 / along : 0;
}

// The segment drawn solid: pixel for pixel where the raster load is so drawn (PP3 draws a
// textured line whose pel has no size along it solid, to the same pixels), else stamped.
int32_t AddSolidSegment(NapContext* ctx, VertexEntry a, VertexEntry b, bool asSide) {
  return DrawsPixelLines(ctx) ? AddPixelLine(ctx, a, b, asSide) : AddStampedSegment(ctx, a, b);
}

VertexEntry At(VertexEntry a, double ux, double uy, double t) {
  return {a.x + ux * t, a.y + uy * t, 0.0, 0};
}

// One piece from step first to step last, on (drawing colour) or a gap.
int32_t AddPiece(NapContext* ctx, VertexEntry a, double ux, double uy, double step,
                 int64_t first, int64_t last, bool on) {
  const StandardState* s = ctx->standard;
  if (!on && s->colorMode != 2) return kNapOk;   // a gap leaves what was there
  NapContext piece = *ctx;
  if (!on) {
    const StandardColor c = EntryColor(ctx, s->background);
    piece.red = c.red;
    piece.green = c.green;
    piece.blue = c.blue;
  }
  return AddStampedSegment(&piece, At(a, ux, uy, double(first) * step),
                           At(a, ux, uy, double(last) * step));
}

}  // namespace

int32_t AddTexturedSegment(NapContext* ctx, VertexEntry a, VertexEntry b, bool asSide,
                           int32_t* phase) {
  const int32_t style = ctx->lineStyle & 3;
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (style == 0 || length == 0) return AddSolidSegment(ctx, a, b, asSide);
  const double ux = dx / length;
  const double uy = dy / length;
  const double step = PelStep(ctx->standard, ux, uy);
  if (step <= 0) return AddSolidSegment(ctx, a, b, asSide);
  if (DrawsPixelLines(ctx) && ctx->standard->colorMode != 2) {
    const Texture& screen = kScreenTextures[style];
    return AddPixelTexturedLine(ctx, a, b, asSide, screen.on, screen.length, phase);
  }
  const Texture& t = kTextures[style];
  // Stamps at 0, step, 2 step ... up to the far end; at most one per unit of length, so a
  // segment on the display makes a bounded number of pieces.
  const double steps = std::floor(length / step);
  const int64_t n = steps > 4096.0 ? 4096 : static_cast<int64_t>(steps) + 1;
  int32_t result = kNapOk;
  int64_t runStart = 0;
  bool runOn = t.on[*phase % t.length] != 0;
  for (int64_t k = 1; k <= n; ++k) {
    const bool on = k < n && t.on[(*phase + k) % t.length] != 0;
    if (k < n && on == runOn) continue;
    const int32_t r = AddPiece(ctx, a, ux, uy, step, runStart, k - 1, runOn);
    if (r != kNapOk) result = r;
    runStart = k;
    runOn = on;
  }
  *phase = static_cast<int32_t>((*phase + n) % t.length);
  return result;
}
