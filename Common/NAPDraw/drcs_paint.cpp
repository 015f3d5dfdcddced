// A DRCS character drawn at its field (drcs_paint.h): each block of set cells one filled part.
#include "Common/NAPDraw/drcs_paint.h"

#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

// True when row holds exactly the run of cells c0..c1-1 (no set cell touching either end).
bool HoldsRun(uint64_t row, int32_t c0, int32_t c1) {
  const uint64_t run = (c1 - c0 >= 64 ? ~uint64_t{0} : ((uint64_t{1} << (c1 - c0)) - 1)) << c0;
  if ((row & run) != run) return false;
  if (c0 > 0 && ((row >> (c0 - 1)) & 1) != 0) return false;
  return c1 >= 64 || ((row >> c1) & 1) == 0;
}

// A block wholly beyond the display is passed over before any object work: a character of
// a few bytes may hold thousands of blocks. (A sink of a screen of its own cuts nothing.)
bool PartBeyondDisplay(const NapContext* ctx, const GlyphField& f, double u0, double v0,
                       double u1, double v1) {
  const double us[2] = {u0, u1};
  const double vs[2] = {v0, v1};
  double x0 = INFINITY;
  double y0 = INFINITY;
  double x1 = -INFINITY;
  double y1 = -INFINITY;
  for (const double u : us) {
    for (const double v : vs) {
      const double x = f.x + u * f.ux + v * f.vx;
      const double y = f.y + u * f.uy + v * f.vy;
      x0 = std::fmin(x0, x);
      y0 = std::fmin(y0, y);
      x1 = std::fmax(x1, x);
      y1 = std::fmax(y1, y);
    }
  }
  return BeyondDisplay(ctx, x0, y0, x1, y1);
}

}  // namespace

int32_t AddDrcsCharacter(NapContext* ctx, const GlyphField& f, const DrcsGlyph& g,
                         RgbColor ink) {
  if (!SinkTakesShapes(ctx) || PartBeyondDisplay(ctx, f, 0, 0, 1, 1)) return kNapOk;
  int32_t result = kNapOk;
  for (int32_t r = 0; r < g.rowCount; ++r) {
    const uint64_t row = g.rows[r];
    for (int32_t c = 0; c < g.columns;) {
      if (((row >> c) & 1) == 0) {
        ++c;
        continue;
      }
      int32_t end = c;
      while (end < g.columns && ((row >> end) & 1) != 0) ++end;
      if (!ChargeDrcsRuns(ctx, 1)) return result;   // the bound is named
      // A block starts on the lowest row of its run; the rows above with the same run join it.
      if (r == 0 || !HoldsRun(g.rows[r - 1], c, end)) {
        if (SinkFull(ctx)) return result;   // the bound is named
        int32_t top = r + 1;
        while (top < g.rowCount && HoldsRun(g.rows[top], c, end)) ++top;
        const double u0 = double(c) / g.columns;
        const double v0 = double(r) / g.rowCount;
        const double u1 = double(end) / g.columns;
        const double v1 = double(top) / g.rowCount;
        if (!PartBeyondDisplay(ctx, f, u0, v0, u1, v1)) {
          const int32_t added = AddFieldPart(ctx, f, u0, v0, u1, v1, ink);
          if (added != kNapOk) result = added;
        }
      }
      c = end;
    }
  }
  return result;
}
