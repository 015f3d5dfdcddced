// TEXTURE's highlight in the faithful reading: a filled shape is outlined, after its fill, in
// nominal black (entry 0), or in colour mode 2 in the background entry. The outline is the
// shape's edge as an outlined shape of the same kind draws it: the pel stamped along the sides
// of a rectangle or polygon, a circle's or arc's curve with the outline pen (an arc closed by
// its chord). It is always solid: the line texture is the lines', not the fill's.
#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// The drawing state of the outline: the highlight colour, solid, nothing filled next.
NapContext OutlineContext(const NapContext* ctx) {
  NapContext outline = *ctx;
  const StandardState* s = ctx->standard;
  const StandardColor c = EntryColor(ctx, s->colorMode == 2 ? s->background : kNominalBlack);
  outline.red = c.red;
  outline.green = c.green;
  outline.blue = c.blue;
  outline.lineStyle = 0;
  outline.fillNext = 0;
  return outline;
}

}  // namespace

bool HighlightsFill(const NapContext* ctx, bool filled) {
  return filled && ctx->standard != nullptr && ctx->standard->highlight == 1 &&
         SinkTakesShapes(ctx);
}

int32_t AddHighlightOutline(const NapContext* ctx, const VertexEntry* pts, int32_t n) {
  NapContext outline = OutlineContext(ctx);
  return AddStampedPath(&outline, pts, n, true);
}

int32_t AddHighlightCircle(const NapContext* ctx, double cx, double cy, double radius) {
  NapContext outline = OutlineContext(ctx);
  return AddCircleObject(&outline, cx, cy, radius);
}

int32_t AddHighlightArc(const NapContext* ctx) {
  NapContext outline = OutlineContext(ctx);
  const int32_t curve = DrawsEllipses(&outline)
                            ? AddStandardEllipse(&outline, ctx->centerX, ctx->centerY,
                                                 ctx->radius, ctx->startAngle, ctx->sweepAngle,
                                                 false)
                            : AddArcObject(&outline);
  if (std::fabs(ctx->sweepAngle) >= 360.0) return curve;   // a whole circle has no chord
  const double a = ctx->startAngle * kDegreesToRadians;
  const double b = (ctx->startAngle + ctx->sweepAngle) * kDegreesToRadians;
  const VertexEntry from = {ctx->centerX + ctx->radius * std::cos(a),
                            ctx->centerY + ctx->radius * std::sin(a), 0.0, 0};
  const VertexEntry to = {ctx->centerX + ctx->radius * std::cos(b),
                          ctx->centerY + ctx->radius * std::sin(b), 0.0, 0};
  const int32_t chord = AddStampedSegment(&outline, from, to);
  return curve != kNapOk ? curve : chord;
}
