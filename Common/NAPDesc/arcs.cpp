// Arc instructions: ARC OUTLINED/FILLED (from the current point) and SET & ARC OUTLINED/FILLED
// (from an absolute start point). One displacement after the start point draws the circle on
// that diameter; two draw the arc from the start point through the intermediate point to the
// end point, or a circle again when the end point is the start point.
//
// The handler owns ArcPoints for one instruction (ctx->arc, null outside it) and writes the
// arc geometry of the drawing state that the arc builders read during the same instruction.
#include <cmath>

#include "Common/NAPDesc/arc_geometry.h"
#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

// The circle on the diameter from a to b: centre the midpoint, radius half their distance.
CircleFit CircleOnDiameter(const ArcPoint& a, const ArcPoint& b) {
  return {0.5 * PointDistance(a, b), (a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}

void PlaceCurrentPoint(NapContext* ctx, const ArcPoint& p) {
  ctx->currentX = TruncateToInt32(p.x);
  ctx->currentY = TruncateToInt32(p.y);
}

// Short form: one displacement d1 from the start point is the circle's diameter. The current
// point stays on the start point.
int32_t DrawShortCircle(NapContext* ctx, const ArcFigures& f, const ArcPoint& start, double d1x,
                        double d1y) {
  const ArcPoint centre{start.x + 0.5 * d1x, start.y + 0.5 * d1y};
  PlaceCurrentPoint(ctx, start);
  return f.circle(ctx, centre.x, centre.y, PointDistance(start, centre));
}

// Angle 0..360 of a point on the level or upright line through the stored centre: 0 to the
// right, 90 above, 180 to the left, 270 below (0 for the centre itself).
double AxisAngle(const NapContext* ctx, int32_t i) {
  const ArcPoint& p = ctx->arc->point[i];
  if (p.x < ctx->centerX) return 180.0;
  if (p.y > ctx->centerY) return 90.0;
  if (p.y < ctx->centerY) return 270.0;
  return 0.0;
}

// Angle 0..360 of point i about the stored centre. A point in a quadrant has its angle from
// the reference angle; one on an axis through the centre has the axis's angle, so no
// division by zero happens.
double PointAngle(const NapContext* ctx, int32_t i) {
  if (ArcQuadrant(ctx, i) == 0) return AxisAngle(ctx, i);
  const ArcPoint& p = ctx->arc->point[i];
  const double a = std::fabs(std::atan((ctx->centerY - p.y) / (ctx->centerX - p.x))) *
                   kDegreesPerRadian;
  return AngleInQuadrant(ctx, i, a);
}

double SweepOf(double a1, double a2, double a3) {
  if (ArcRunsClockwise(a1, a2, a3) == 1) return a3 <= a1 ? a3 - a1 : (a3 - a1) - 360.0;
  return a3 <= a1 ? 360.0 - (a1 - a3) : a3 - a1;
}

// Three-point form, with points 1 and 2 in ctx->arc and readPosition on d1's last byte.
int32_t DrawThreePointArc(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                          const ArcFigures& f) {
  ArcPoint* pt = ctx->arc->point;
  const int32_t decoded = DecodeMultiValue(in, bytes, ctx);
  if (decoded != kNapOk) return decoded;
  pt[3] = {pt[2].x + ctx->deltaX, pt[2].y + ctx->deltaY};
  // The current point moves to the end point even when no object comes of it.
  PlaceCurrentPoint(ctx, pt[3]);

  const bool fullCircle = pt[3].x == pt[1].x && pt[3].y == pt[1].y;
  CircleFit c = CircleFromThreePoints(pt[1], pt[2], pt[3]);
  if (c.radius == kNoCircle) {
    // No centre was given. A full circle still has its diameter from point 1 to point 2;
    // points on one line have no circle at all.
    ctx->radius = kNoCircle;
    if (!fullCircle) return kNapIncomplete;
    c = CircleOnDiameter(pt[1], pt[2]);
  }
  ctx->radius = c.radius;
  ctx->centerX = c.centerX;
  ctx->centerY = c.centerY;
  if (fullCircle) return f.circleThroughPoints(ctx, ctx->centerX, ctx->centerY, ctx->radius);

  // The arc runs through its three points wherever they lie, level with the centre or
  // straight above or below it included.
  const double a1 = PointAngle(ctx, 1);
  const double a2 = PointAngle(ctx, 2);
  const double a3 = PointAngle(ctx, 3);

  ctx->startAngle = a1;
  ctx->sweepAngle = SweepOf(a1, a2, a3);
  return ctx->fillNext == 1 ? f.filledArc(ctx) : f.arc(ctx);
}

// Common body of both handlers. readPosition rests on the last byte before d1 (the opcode, or
// the start point's last byte); start is point 1.
int32_t DrawArc(NapInput* in, const uint8_t* bytes, NapContext* ctx, const ArcFigures& f,
                const ArcPoint& start) {
  ArcPoint* pt = ctx->arc->point;
  pt[1] = start;
  const int32_t decoded = DecodeMultiValue(in, bytes, ctx);
  if (decoded != kNapOk) return decoded;
  const double d1x = ctx->deltaX;
  const double d1y = ctx->deltaY;
  if (CountOperands(in, bytes) < ctx->multiValueLength) {
    return DrawShortCircle(ctx, f, start, d1x, d1y);
  }
  pt[2] = {start.x + d1x, start.y + d1y};
  return DrawThreePointArc(in, bytes, ctx, f);
}

bool EnoughOperands(const NapInput* in, const uint8_t* bytes, const NapContext* ctx,
                    int32_t operands) {
  return int64_t{CountOperands(in, bytes)} >= int64_t{operands} * ctx->multiValueLength;
}

ArcPoints* NewArcPoints(NapContext* ctx) {
  ctx->arc = static_cast<ArcPoints*>(NAPDESC_ALLOC(1, sizeof(ArcPoints)));
  return ctx->arc;
}

void FreeArcPoints(NapContext* ctx) {
  NAPDESC_FREE(ctx->arc);
  ctx->arc = nullptr;
}

constexpr ArcFigures kRecordArcFigures = {AddCircleObject, AddArcObject, AddFilledArcObject,
                                          AddCircleObject};

}  // namespace

// The builder's result; 0 for points on one line (no object, the current point on the end
// point); -1 when ArcPoints cannot be allocated; -506 with fewer
// operand bytes than d1 (nothing changed). readPosition on the last operand byte consumed.
int32_t PdiArc(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return PdiArcWith(in, bytes, ctx, kRecordArcFigures);
}

int32_t PdiArcWith(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                   const ArcFigures& figures) {
  if (!EnoughOperands(in, bytes, ctx, 1)) return kNapNoOperands;
  if (NewArcPoints(ctx) == nullptr) return kNapNoMemory;
  const ArcPoint start{static_cast<double>(ctx->currentX), static_cast<double>(ctx->currentY)};
  const int32_t result = DrawArc(in, bytes, ctx, figures, start);
  FreeArcPoints(ctx);
  return result;
}

// As PdiArc, with the start point taken from the first operand; needs two whole operands.
int32_t PdiSetArc(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return PdiSetArcWith(in, bytes, ctx, kRecordArcFigures);
}

int32_t PdiSetArcWith(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                      const ArcFigures& figures) {
  if (!EnoughOperands(in, bytes, ctx, 2)) return kNapNoOperands;
  if (NewArcPoints(ctx) == nullptr) return kNapNoMemory;
  int32_t result = DecodeMultiValue(in, bytes, ctx);
  if (result == kNapOk) {
    const ArcPoint start{static_cast<double>(ctx->deltaX), static_cast<double>(ctx->deltaY)};
    result = DrawArc(in, bytes, ctx, figures, start);
  }
  FreeArcPoints(ctx);
  return result;
}
