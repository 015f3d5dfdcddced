// Rectangle and polygon objects: pen and brush; fillNext == 1 fills the figure. The flag is
// consumed once ObjectInit has granted the record: a figure that ObjectInit refuses leaves it
// for the next figure, while one whose vertex copy or ObjectAdd fails has used it up.
#include <algorithm>

#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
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
  return EmitObject(ctx, kObjectRectangle, &record);
}

// The faithful reading's rectangle: filled as its fill mode fills, or the pel stamped along
// its sides; then its highlight.
namespace {

// A filled rectangle stroked with the pel reaches one pel further right and up: on a raster,
// the pel's stamp in whole pixels past the corner's pixel, as a stroked edge does.
int32_t AddSolidRectangle(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const double across = StampSide(ctx, true);
  const double up = StampSide(ctx, false);
  const double left = std::min(x1, x2) + std::min(across, 0.0);
  const double right = std::max(x1, x2) + std::max(across, 0.0);
  const double bottom = std::min(y1, y2) + std::min(up, 0.0);
  const double top = std::max(y1, y2) + std::max(up, 0.0);
  return AddFilledBoxObject(ctx, left, bottom, right, top);
}

int32_t AddRectangleFigure(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (ConsumeFillNext(ctx)) {
    if (FillsWithEmptyPattern(ctx)) {   // no pel set: mode 2's background alone
      if (ctx->faithful->colorMode != 2) return kNapOk;
      NapContext under = *ctx;
      UseBackgroundColor(&under);
      return AddSolidRectangle(&under, x1, y1, x2, y2);
    }
    if (HatchesFills(ctx)) {
      const VertexEntry box[4] = {{double(x1), double(y1), 0.0, 0},
                                  {double(x2), double(y1), 0.0, 0},
                                  {double(x2), double(y2), 0.0, 0},
                                  {double(x1), double(y2), 0.0, 0}};
      return AddHatchedFill(ctx, box, 4);
    }
    return AddSolidRectangle(ctx, x1, y1, x2, y2);
  }
  const VertexEntry corners[4] = {{double(x1), double(y1), 0.0, 0},
                                  {double(x2), double(y1), 0.0, 0},
                                  {double(x2), double(y2), 0.0, 0},
                                  {double(x1), double(y2), 0.0, 0}};
  return AddStampedPath(ctx, corners, 4, true);
}

}  // namespace

int32_t AddStampedRectangle(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const bool highlight = HighlightsFill(ctx, ctx->fillNext == 1);
  const int32_t drawn = AddRectangleFigure(ctx, x1, y1, x2, y2);
  if (!highlight) return drawn;
  const VertexEntry corners[4] = {{double(x1), double(y1), 0.0, 0},
                                  {double(x2), double(y1), 0.0, 0},
                                  {double(x2), double(y2), 0.0, 0},
                                  {double(x1), double(y2), 0.0, 0}};
  const int32_t outline = AddHighlightOutline(ctx, corners, 4);
  return drawn != kNapOk ? drawn : outline;
}

namespace {

// The polygon as the faithful reading draws it, without the highlight: an outline is the pel
// stamped along the sides; a fill keeps its record, with the pel stamped along its sides in the
// fill's colour.
int32_t AddPolygonFigure(NapContext* ctx) {
  if (!SinkTakesShapes(ctx)) {   // only a pattern's boxes are counted (faithful_state.h)
    if (ctx->fillNext != 1 || !FillsWithPattern(ctx) || ListBeyondDisplay(ctx)) return kNapOk;
    ctx->fillNext = 0;
    return AddHatchedFill(ctx, ctx->points, ctx->pointCount);
  }
  if (ListBeyondDisplay(ctx)) {
    (void)ConsumeFillNext(ctx);   // the instruction was read; only its picture is not shown
    return kNapOk;
  }
  if (ctx->fillNext != 1) return AddStampedPath(ctx, ctx->points, ctx->pointCount, true);
  if (HatchesFills(ctx)) {
    ctx->fillNext = 0;
    return AddHatchedFill(ctx, ctx->points, ctx->pointCount);
  }
  return AddSolidPolygonFill(ctx);
}

}  // namespace

// Result: ObjectAdd's, ObjectInit's when it refuses, or -1 without a vertex copy; the faithful
// polygon's, else the highlight's failing result.
int32_t AddPolygonObject(NapContext* ctx) { return AddPlainPolygon(ctx); }

int32_t AddStampedPolygon(NapContext* ctx) {
  const bool highlight = HighlightsFill(ctx, ctx->fillNext == 1) && !ListBeyondDisplay(ctx);
  const int32_t drawn = AddPolygonFigure(ctx);
  if (!highlight) return drawn;
  const int32_t outline = AddHighlightOutline(ctx, ctx->points, ctx->pointCount);
  return drawn != kNapOk ? drawn : outline;
}
