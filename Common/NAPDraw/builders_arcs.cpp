// Circle, arc and filled-arc objects. The arc kinds copy the geometry of the arc in hand from
// the drawing state unchanged; the circle takes its centre and radius as arguments.
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

// A circle is fillable like a rectangle: only fillNext == 1 fills it, and is consumed.
int32_t AddCircleObject(NapContext* ctx, double centerX, double centerY, double radius) {
  CircleRecord record;
  const int32_t init = PrepareRecord(&record, sizeof(record));
  if (init != kNapOk) return init;
  WriteHeader(&record.header, sizeof(record), kObjectCircle);
  record.center.x = centerX;
  record.center.y = centerY;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  WriteBrush(&record.brush, ctx, ConsumeFillNext(ctx), BrushWord4::kLeave);
  record.radius = radius;
  return ObjectAdd(ctx->vector, nullptr, kObjectCircle, &record, 0);
}

// An outlined arc has no brush and leaves fillNext alone.
int32_t AddArcObject(NapContext* ctx) {
  ArcRecord record;
  const int32_t init = PrepareRecord(&record, sizeof(record));
  if (init != kNapOk) return init;
  WriteHeader(&record.header, sizeof(record), kObjectArc);
  record.center.x = ctx->centerX;
  record.center.y = ctx->centerY;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  record.radius = ctx->radius;
  record.startAngle = ctx->startAngle;
  record.sweepAngle = ctx->sweepAngle;
  return ObjectAdd(ctx->vector, nullptr, kObjectArc, &record, 0);
}

// A filled arc is always filled, and always clears fillNext, whatever it held.
int32_t AddFilledArcObject(NapContext* ctx) {
  FilledArcRecord record;
  const int32_t init = PrepareRecord(&record, sizeof(record));
  if (init != kNapOk) return init;
  WriteHeader(&record.header, sizeof(record), kObjectFilledArc);
  record.center.x = ctx->centerX;
  record.center.y = ctx->centerY;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  WriteBrush(&record.brush, ctx, true, BrushWord4::kLeave);
  ctx->fillNext = 0;
  record.radius = ctx->radius;
  record.startAngle = ctx->startAngle;
  record.sweepAngle = ctx->sweepAngle;
  return ObjectAdd(ctx->vector, nullptr, kObjectFilledArc, &record, 0);
}
