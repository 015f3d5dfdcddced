// Circle, arc and filled-arc objects as plain records: the geometry as given, the pen of the
// line style, a brush when filled. The faithful reading's own are in builders_arcs.cpp.
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

// A circle is fillable like a rectangle: only fillNext == 1 fills it, and is consumed.
int32_t AddCircleObject(NapContext* ctx, double centerX, double centerY, double radius) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  CircleRecord record;
  const int32_t init = StartRecord(&record, kObjectCircle);
  if (init != kNapOk) return init;
  record.center.x = centerX;
  record.center.y = centerY;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  WriteBrush(&record.brush, ctx, ConsumeFillNext(ctx), BrushWord4::kLeave);
  record.radius = radius;
  return EmitObject(ctx, kObjectCircle, &record);
}

// An outlined arc has no brush and leaves fillNext alone.
int32_t AddArcObject(NapContext* ctx) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  ArcRecord record;
  const int32_t init = StartRecord(&record, kObjectArc);
  if (init != kNapOk) return init;
  WriteArcGeometry(&record, ctx);
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  return EmitObject(ctx, kObjectArc, &record);
}

// A filled arc is always filled, and always clears fillNext, whatever it held.
int32_t AddFilledArcObject(NapContext* ctx) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  FilledArcRecord record;
  const int32_t init = StartRecord(&record, kObjectFilledArc);
  if (init != kNapOk) return init;
  WriteArcGeometry(&record, ctx);
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  WriteBrush(&record.brush, ctx, true, BrushWord4::kLeave);
  ctx->fillNext = 0;
  return EmitObject(ctx, kObjectFilledArc, &record);
}
