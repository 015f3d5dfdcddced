// A polygon filled solid in the faithful reading, and the polygon record as it is: the fill
// modes (builders_hatch.cpp) and the polygon figure (builders_fills.cpp) both end here, so
// neither calls the other back.
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/draw_memory.h"
#include "Common/NAPDraw/screen_cut.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

namespace {

// A fill cut to the screen (screen_cut.h), drawn as the polygon it is now; the list is freed.
int32_t AddCutFill(NapContext* ctx, VertexEntry* cut, int32_t cutCount) {
  int32_t result = kNapOk;
  if (cutCount >= 3) {
    NapContext shape = *ctx;
    shape.points = cut;
    shape.pointCount = cutCount;
    result = AddSolidPolygonFill(&shape);
    ctx->fillNext = shape.fillNext;
  } else {
    (void)ConsumeFillNext(ctx);   // wholly beyond the cut: read, only its picture not shown
  }
  NAPDRAW_FREE(cut);
  return result;
}

// The polygon record; penless: without a pen of its own (its edge is stamped after it).
int32_t AddPolygonRecord(NapContext* ctx, bool penless) {
  PolygonRecord record;
  const int32_t init = StartRecord(&record, kObjectPolygon);
  if (init != kNapOk) return init;
  WritePen(&record.pen, ctx, ctx->lineStyle, PenWord60::kWriteZero);
  if (penless) record.pen.width = 0;
  WriteBrush(&record.brush, ctx, ConsumeFillNext(ctx), BrushWord4::kLeave);
  record.word280 = 1;
  return AddWithVertexCopy(ctx, &record, kObjectPolygon);
}

}  // namespace

int32_t AddPlainPolygon(NapContext* ctx) { return AddPolygonRecord(ctx, false); }

int32_t AddSolidPolygonFill(NapContext* ctx) {
  if (ListBeyondDisplay(ctx)) {
    (void)ConsumeFillNext(ctx);   // the instruction was read; only its picture is not shown
    return kNapOk;
  }
  VertexEntry* cut = nullptr;
  int32_t cutCount = 0;
  CutFillToScreen(ctx, ctx->points, ctx->pointCount, &cut, &cutCount);
  if (cut != nullptr) return AddCutFill(ctx, cut, cutCount);
  if (DrawsPixelLines(ctx)) {
    ctx->fillNext = 0;
    return AddPixelFill(ctx, ctx->points, ctx->pointCount);
  }
  // The handler's list, released after this returns: its vertices go to whole pixels.
  for (int32_t i = 0; i < ctx->pointCount; ++i) {
    SnapVertex(ctx, &ctx->points[i]);
  }
  const int32_t added = AddPolygonRecord(ctx, true);
  if (added != kNapOk) return added;
  // A period screen stroked a fill's edge with the pel in the fill's colour. One thick pen
  // would leave a seam beside edges that slope away from the pel's corner; the stamped
  // sides do not.
  return AddStampedPath(ctx, ctx->points, ctx->pointCount, true);
}
