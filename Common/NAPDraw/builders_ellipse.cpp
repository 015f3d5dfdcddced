// Circles and arcs of a faithful raster load as a period screen drew them: on the unit
// screen, so an ellipse in pixels, its centre on the nearest pixel and each radius cut down
// to whole pixels on its own axis (a circle 111.9 pixels across and 107.5 down is 111 by
// 107). The curve is the pel stamped along it; a filled one is a polygon with that edge.
#include <algorithm>
#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

constexpr int32_t kMaxCurvePoints = 256;   // chords of a whole ellipse at most
constexpr double kPi = 3.14159265358979323846;

// Chords a few pixels long, so that with their ends on whole pixels the curve keeps within
// a pixel of the ellipse.
int32_t ChordsFor(double rxPixels, double ryPixels, double sweepDegrees) {
  const double perimeter = kPi * (rxPixels + ryPixels) * std::fabs(sweepDegrees) / 360.0;
  return static_cast<int32_t>(std::clamp(std::ceil(perimeter / 3.0), 4.0,
                                         double{kMaxCurvePoints}));
}

}  // namespace

bool DrawsEllipses(const NapContext* ctx) {
  return ctx->rasterWidth > 0 && ctx->rasterHeight > 0;
}

int32_t AddFaithfulEllipse(NapContext* ctx, double cx, double cy, double radius,
                           double startDegrees, double sweepDegrees, bool filled) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;   // pixels per unit
  const double sy = static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  const double r = std::fabs(radius);
  if (!std::isfinite(r) || !std::isfinite(cx) || !std::isfinite(cy)) return kNapOk;
  SnapPoint(ctx, &cx, &cy);
  const bool whole = std::fabs(sweepDegrees) >= 360.0;
  // An arc's radius, found from its three points, is taken up to a whole unit first.
  const double units = whole ? r : std::ceil(r - 1e-9);
  const double rxPixels = std::max(1.0, std::floor(units * sx + 1e-9));
  const double ryPixels = std::max(1.0, std::floor(units * sy + 1e-9));
  const double sweep = whole ? 360.0 : sweepDegrees;
  const int32_t chords = ChordsFor(rxPixels, ryPixels, sweep);
  VertexEntry pts[kMaxCurvePoints + 1];
  const int32_t count = whole ? chords : chords + 1;
  for (int32_t i = 0; i < count; ++i) {
    const double a = (startDegrees + sweep * i / chords) * kPi / 180.0;
    pts[i] = {cx + rxPixels / sx * std::cos(a), cy + ryPixels / sy * std::sin(a), 0.0, 0};
  }
  // The screen lit the pixels whose centres the curve passes, and the pel stamped from each:
  // the curve is stamped as it lies, its points on no pixel grid.
  if (!filled) return AddStampedCurve(ctx, pts, count, whole);
  // Filled: a polygon (arcs closed by their chord) on whole pixels with its sides stamped,
  // as every filled polygon.
  NapContext shape = *ctx;
  shape.points = pts;
  shape.pointCount = count;
  shape.fillNext = 1;
  return AddStampedPolygon(&shape);
}
