// Circle, arc and filled-arc objects of the faithful reading (arc_figures.cpp): cut to the
// screen, snapped to its pixels, drawn as its ellipses or pixel curves in a raster load,
// hatched and highlighted. The arc kinds take the geometry of the arc in hand from the drawing
// state; the circle takes its centre and radius as arguments. The plain records of the other
// reading are in arc_records.cpp.
#include <cmath>

#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

namespace {

// How a circle was given: a circle drawn through three points (an arc ending on its start)
// keeps the arc's curve, and in a faithful raster load its fill has the pel stamped along it.
enum class CircleForm { kDiameter, kThreePoints };

// The whole circle of the arc in hand lies beyond the display.
bool ArcBeyondDisplay(const NapContext* ctx) {
  const double r = std::fabs(ctx->radius);
  return BeyondDisplay(ctx, ctx->centerX - r, ctx->centerY - r, ctx->centerX + r,
                       ctx->centerY + r);
}

// The arc in hand pixel for pixel, from its three points; without them (never during an arc
// instruction) from its angles.
int32_t AddPixelArc(NapContext* ctx) {
  if (ctx->arc != nullptr) {
    const ArcPoint* p = ctx->arc->point;
    return AddPixelArcOutline(ctx, p[1], p[2], p[3]);
  }
  constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
  auto at = [ctx](double degrees) {
    const double a = degrees * kRadiansPerDegree;
    return ArcPoint{ctx->centerX + ctx->radius * std::cos(a),
                    ctx->centerY + ctx->radius * std::sin(a)};
  };
  return AddPixelArcOutline(ctx, at(ctx->startAngle), at(ctx->startAngle + 0.5 * ctx->sweepAngle),
                            at(ctx->startAngle + ctx->sweepAngle));
}

// A circle is fillable like a rectangle: only fillNext == 1 fills it, and is consumed.
// A sink without shapes (the first walk's) goes on only to count a pattern's boxes
// (faithful_state.h).
int32_t AddCircleFigure(NapContext* ctx, double centerX, double centerY, double radius,
                        CircleForm form) {
  if (!SinkTakesShapes(ctx) && !(ctx->fillNext == 1 && FillsWithPattern(ctx))) return kNapOk;
  const double r = std::fabs(radius);
  if (BeyondDisplay(ctx, centerX - r, centerY - r, centerX + r, centerY + r)) {
    (void)ConsumeFillNext(ctx);
    return kNapOk;
  }
  if (ctx->fillNext == 1 && HatchesFills(ctx)) {
    ctx->fillNext = 0;
    return AddHatchedCircle(ctx, centerX, centerY, radius);
  }
  if (DrawsPixelCurves(ctx)) {
    if (!ConsumeFillNext(ctx)) return AddPixelCircleOutline(ctx, centerX, centerY, radius);
    const int32_t disc = AddPixelCircleFill(ctx, centerX, centerY, radius);
    if (form != CircleForm::kThreePoints || FillsCircleAsDisc(ctx)) return disc;
    // Through three points, a pel larger than a pixel is stamped along the curve too, reaching
    // right and up (PP3's such discs with a pel of 3 by 3 pixels were 2 pixels wider and
    // taller; given by their diameter they were not).
    const int32_t rim = AddPixelCircleOutline(ctx, centerX, centerY, radius);
    return disc != kNapOk ? disc : rim;
  }
  if (DrawsEllipses(ctx)) {
    return AddFaithfulEllipse(ctx, centerX, centerY, radius, 0.0, 360.0, ConsumeFillNext(ctx));
  }
  CircleRecord record;
  const int32_t init = StartRecord(&record, kObjectCircle);
  if (init != kNapOk) return init;
  record.center.x = centerX;
  record.center.y = centerY;
  radius = SnapCircle(ctx, &record.center, radius);
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  if (ctx->fillNext == 1) record.pen.width = ctx->faithful->fillPen;
  WriteBrush(&record.brush, ctx, ConsumeFillNext(ctx), BrushWord4::kLeave);
  record.radius = radius;
  return EmitObject(ctx, kObjectCircle, &record);
}

// A filled arc is always filled, and always clears fillNext, whatever it held.
int32_t AddFilledArcFigure(NapContext* ctx);

// The circle with its highlight, as given: by its diameter, or through three points.
int32_t AddScreenCircleOf(NapContext* ctx, double centerX, double centerY, double radius,
                          CircleForm form) {
  const double r = std::fabs(radius);
  const bool highlight = HighlightsFill(ctx, ctx->fillNext == 1) &&
                         !BeyondDisplay(ctx, centerX - r, centerY - r, centerX + r, centerY + r);
  const int32_t drawn = AddCircleFigure(ctx, centerX, centerY, radius, form);
  if (!highlight) return drawn;
  const int32_t outline = AddHighlightCircle(ctx, centerX, centerY, radius);
  return drawn != kNapOk ? drawn : outline;
}

}  // namespace

int32_t AddScreenCircle(NapContext* ctx, double centerX, double centerY, double radius) {
  return AddScreenCircleOf(ctx, centerX, centerY, radius, CircleForm::kDiameter);
}

int32_t AddScreenCircleThroughPoints(NapContext* ctx, double centerX, double centerY,
                                     double radius) {
  return AddScreenCircleOf(ctx, centerX, centerY, radius, CircleForm::kThreePoints);
}


int32_t AddScreenFilledArc(NapContext* ctx) {
  const bool highlight = HighlightsFill(ctx, true) && !ArcBeyondDisplay(ctx);
  const int32_t drawn = AddFilledArcFigure(ctx);
  if (!highlight) return drawn;
  const int32_t outline = AddHighlightArc(ctx);
  return drawn != kNapOk ? drawn : outline;
}

// An outlined arc has no brush and leaves fillNext alone.
int32_t AddScreenArc(NapContext* ctx) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  if (ArcBeyondDisplay(ctx)) return kNapOk;
  if (DrawsPixelCurves(ctx) && ctx->lineStyle == 0) return AddPixelArc(ctx);
  ArcRecord record;
  const int32_t init = StartRecord(&record, kObjectArc);
  if (init != kNapOk) return init;
  WriteArcGeometry(&record, ctx);
  record.radius = SnapCircle(ctx, &record.center, record.radius);
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  return EmitObject(ctx, kObjectArc, &record);
}

namespace {

int32_t AddFilledArcFigure(NapContext* ctx) {
  if (!SinkTakesShapes(ctx) && !FillsWithPattern(ctx)) return kNapOk;
  if (ArcBeyondDisplay(ctx)) {
    ctx->fillNext = 0;
    return kNapOk;
  }
  if (HatchesFills(ctx)) {
    ctx->fillNext = 0;
    return AddHatchedArc(ctx);
  }
  if (DrawsEllipses(ctx)) {
    ctx->fillNext = 0;
    return AddFaithfulEllipse(ctx, ctx->centerX, ctx->centerY, ctx->radius, ctx->startAngle,
                              ctx->sweepAngle, true);
  }
  FilledArcRecord record;
  const int32_t init = StartRecord(&record, kObjectFilledArc);
  if (init != kNapOk) return init;
  WriteArcGeometry(&record, ctx);
  record.radius = SnapCircle(ctx, &record.center, record.radius);
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  record.pen.width = ctx->faithful->fillPen;
  WriteBrush(&record.brush, ctx, true, BrushWord4::kLeave);
  ctx->fillNext = 0;
  return EmitObject(ctx, kObjectFilledArc, &record);
}

}  // namespace

// TEXTURE's highlight of a filled circle or arc (builders_highlight.cpp): the curve with the
// outline pen, an arc closed by its chord.
namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

}  // namespace

int32_t AddHighlightCircle(const NapContext* ctx, double cx, double cy, double radius) {
  NapContext outline = HighlightContext(ctx);
  return AddScreenCircle(&outline, cx, cy, radius);
}

int32_t AddHighlightArc(const NapContext* ctx) {
  NapContext outline = HighlightContext(ctx);
  const int32_t curve = DrawsEllipses(&outline)
                            ? AddFaithfulEllipse(&outline, ctx->centerX, ctx->centerY,
                                                 ctx->radius, ctx->startAngle, ctx->sweepAngle,
                                                 false)
                            : AddScreenArc(&outline);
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
