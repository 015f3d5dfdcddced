// Rectangle and polygon objects: pen and brush; fillNext == 1 fills the figure. The flag is
// consumed once ObjectInit has granted the record: a figure that ObjectInit refuses leaves it
// for the next figure, while one whose vertex copy or ObjectAdd fails has used it up.
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

int32_t AddRectangleObject(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  RectangleRecord record;
  const int32_t init = StartRecord(&record, kObjectRectangle);
  if (init != kNapOk) return init;
  record.corner1.x = x1;
  record.corner1.y = y1;
  record.corner2.x = x2;
  record.corner2.y = y2;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kWriteZero);
  WriteBrush(&record.brush, ctx, ConsumeFillNext(ctx), BrushWord4::kWriteZero);
  return ObjectAdd(ctx->vector, nullptr, kObjectRectangle, &record, 0);
}

// Result: ObjectAdd's, ObjectInit's when it refuses, or -1 without a vertex copy.
int32_t AddPolygonObject(NapContext* ctx) {
  PolygonRecord record;
  const int32_t init = StartRecord(&record, kObjectPolygon);
  if (init != kNapOk) return init;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kWriteZero);
  WriteBrush(&record.brush, ctx, ConsumeFillNext(ctx), BrushWord4::kLeave);
  record.word280 = 1;
  return AddWithVertexCopy(ctx, &record, kObjectPolygon);
}
