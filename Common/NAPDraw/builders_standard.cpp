// Paths and rectangles of the faithful reading: the area a line covers when the logical pel is
// stamped along it (rightward and upward from each point), in the line texture or on whole
// pixels, and a rectangle as its fill mode draws it. The objects themselves are made by the
// primitives (builder_primitives.cpp).
#include <algorithm>
#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builder_primitives.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/draw_memory.h"
#include "Common/NAPDraw/stamp_hull.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

int32_t AddStampedPath(NapContext* ctx, const VertexEntry* points, int32_t count,
                       bool closed) {
  if (!SinkTakesShapes(ctx) || count <= 0) return kNapOk;
  if (count == 1) return AddStampedSegment(ctx, points[0], points[0]);
  int32_t result = kNapOk;
  const int32_t segments = closed && count > 2 ? count : count - 1;
  int32_t phase = 0;   // the line texture runs on from segment to segment
  const bool pixels = (ctx->lineStyle & 3) == 0 && DrawsPixelLines(ctx);
  for (int32_t i = 0; i < segments; ++i) {
    const VertexEntry a = points[i];
    const VertexEntry b = points[(i + 1) % count];
    const int32_t r = pixels ? AddPixelLine(ctx, a, b, closed) : AddTexturedSegment(ctx, a, b, &phase);
    if (r != kNapOk) result = r;   // the later segments are drawn all the same
  }
  return result;
}

int32_t AddStampedCurve(NapContext* ctx, const VertexEntry* points, int32_t count,
                        bool closed) {
  if (!SinkTakesShapes(ctx) || count <= 1) return kNapOk;
  int32_t result = kNapOk;
  const int32_t segments = closed && count > 2 ? count : count - 1;
  for (int32_t i = 0; i < segments; ++i) {
    const int32_t r =
        AddSolidStamp(ctx, points[i], points[(i + 1) % count], false);
    if (r != kNapOk) result = r;
  }
  return result;
}

namespace {

// A filled rectangle stroked with the pel reaches one pel further right and up.
int32_t AddSolidRectangle(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const StandardState* s = ctx->standard;
  const double left = std::min(x1, x2) + std::min(s->pelX, 0);
  const double right = std::max(x1, x2) + std::max(s->pelX, 0);
  const double bottom = std::min(y1, y2) + std::min(s->pelY, 0);
  const double top = std::max(y1, y2) + std::max(s->pelY, 0);
  return AddFilledBoxObject(ctx, left, bottom, right, top);
}

int32_t AddRectangleFigure(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (ConsumeFillNext(ctx)) {
    if (FillsWithEmptyPattern(ctx)) {   // no pel set: mode 2's background alone
      if (ctx->standard->colorMode != 2) return kNapOk;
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
