// Paths of the faithful reading: the area a line covers when the logical pel is stamped along
// it (rightward and upward from each point), in the line texture or on whole pixels. The
// objects themselves are made by the primitives (builder_primitives.cpp).
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDraw/builder_primitives.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

int32_t AddStampedPath(NapContext* ctx, const VertexEntry* points, int32_t count,
                       bool closed) {
  if (!SinkTakesShapes(ctx) || count <= 0) return kNapOk;
  if (count == 1) return AddStampedSegment(ctx, points[0], points[0]);
  int32_t result = kNapOk;
  const int32_t segments = closed && count > 2 ? count : count - 1;
  int32_t phase = 0;   // an open path's line texture runs on from segment to segment
  for (int32_t i = 0; i < segments; ++i) {
    // A closed figure's sides each begin the texture afresh, and a textured side that closes
    // it is stepped from the first vertex to the last: a period screen drew a box or a polygon
    // side by side so (a box of no height shows its dots once, not the gaps filled by its far
    // side). A solid closing side keeps the pixels of its walk from the last vertex.
    const bool closing = closed && i == count - 1 && (ctx->lineStyle & 3) != 0;
    if (closed) phase = 0;
    const VertexEntry from = closing ? points[0] : points[i];
    const VertexEntry to = closing ? points[i] : points[(i + 1) % count];
    const int32_t r = AddTexturedSegment(ctx, from, to, closed, &phase);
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
