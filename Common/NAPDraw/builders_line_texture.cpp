// TEXTURE's line textures in the faithful reading, measured in pels: dotted is one pel on and
// one off, dashed three on and three off, dot-dash three on, one off, one on, one off. The pel
// is stamped at steps of one pel along the line's major axis (its width along a line nearer
// the horizontal, else its height; in a raster load the pel's stamp in whole pixels), as a
// period screen stepped it, and once more at the line's end; consecutive stamps that are on make one
// stamped piece. Gaps leave what was there; in colour mode 2 they are stamped in the
// background colour. A pel without size along the line leaves it solid, as there is no step.
#include <cmath>

#include "Common/NAPDesc/faithful_state.h"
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
    {6, {1, 1, 1, 0, 0, 0}},
    {2, {1, 0}},
    {6, {1, 1, 1, 0, 1, 0}},
};

// The pel's side in units, or in a raster load its stamp's whole pixels in units.
double SteppedSide(const NapContext* ctx, bool across) {
  const int32_t pel = across ? ctx->faithful->pelX : ctx->faithful->pelY;
  const int32_t pixels = across ? ctx->rasterWidth : ctx->rasterHeight;
  if (pel == 0 || ctx->rasterWidth <= 0 || ctx->rasterHeight <= 0) {
    return std::fabs(static_cast<double>(pel));
  }
  const double span = across ? kUnitScreen : kDisplayHeight;
  return PelPixels(pel, pixels, span) * span / pixels;
}

// The distance along the unit direction (ux, uy) over which the pel moves by its own side
// along the line's major axis (its width for a line nearer the horizontal, else its height),
// or 0 where that side has no size.
double PelStep(const NapContext* ctx, double ux, double uy) {
  const bool acrossMajor = std::fabs(ux) >= std::fabs(uy);
  const double side = SteppedSide(ctx, acrossMajor);
  const double along = std::fabs(acrossMajor ? ux : uy);
  return side > 0 && along > 0 ? side / along : 0;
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
  const FaithfulState* s = ctx->faithful;
  if (!on && s->colorMode != 2) return kNapOk;   // a gap leaves what was there
  NapContext piece = *ctx;
  if (!on) {
    const RgbColor c = EntryColor(ctx, s->background);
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
  const double step = PelStep(ctx, ux, uy);
  if (step <= 0) return AddSolidSegment(ctx, a, b, asSide);
  if (DrawsPixelLines(ctx) && ctx->faithful->colorMode != 2) {
    const Texture& screen = kTextures[style];   // stamps every pel's whole pixels along it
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
  // The pel is stamped at the line's end as well, whatever the texture there (a period
  // screen ended every textured line so).
  const bool lastOn = t.on[(*phase + t.length - 1) % t.length] != 0;   // step n - 1
  if (double(n - 1) * step < length - 1e-9 || !lastOn) {
    const int32_t r = AddStampedSegment(ctx, b, b);
    if (r != kNapOk) result = r;
  }
  return result;
}
