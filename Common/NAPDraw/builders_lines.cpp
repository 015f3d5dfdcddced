// Line and polyline objects: a pen and no brush; fillNext is neither read nor changed. The
// compatible reading's are records of their own, the faithful reading's the pel stamped along
// them (chosen by the reading's handlers).
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

int32_t AddLineObject(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  LineRecord record;
  const int32_t init = StartRecord(&record, kObjectLine);
  if (init != kNapOk) return init;
  record.start.x = x1;
  record.start.y = y1;
  record.end.x = x2;
  record.end.y = y2;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kLeave);
  return EmitObject(ctx, kObjectLine, &record);
}

// Result: ObjectAdd's, ObjectInit's when it refuses, or -1 without a vertex copy.
int32_t AddPolylineObject(NapContext* ctx) {
  PolylineRecord record;
  const int32_t init = StartRecord(&record, kObjectPolyline);
  if (init != kNapOk) return init;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kWriteZero);
  return AddWithVertexCopy(ctx, &record, kObjectPolyline);
}

// The faithful reading's: the area the pel covers along the line or the path.
int32_t AddStampedLine(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const VertexEntry ends[2] = {{double(x1), double(y1), 0.0, 0},
                               {double(x2), double(y2), 0.0, 0}};
  return AddStampedPath(ctx, ends, 2, false);
}

int32_t AddStampedPolyline(NapContext* ctx) {
  return AddStampedPath(ctx, ctx->points, ctx->pointCount, false);
}
