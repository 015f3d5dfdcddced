// The scroll tee (scroll_tee.h): a polygon of the kept character is noted with its points as
// the builder emitted them (on whole pixels in a raster load) and the colour it is drawn in.
#include "Common/NAPDesc/scroll_tee.h"

#include "Common/NAPDesc/faithful_text_scroll.h"
#include "platform/object_records.h"

namespace {

constexpr int32_t kMostNoted = 8;   // points of a polygon the store keeps

const NapObjectSink* Wrapped(const ScrollTee* tee) {
  return tee->wrapped != nullptr ? tee->wrapped : &kDrawingSink;
}

int32_t PutTee(void* opaque, NapContext* ctx, uint32_t type, void* record, int64_t work) {
  const NapObjectSink* wrapped = Wrapped(static_cast<ScrollTee*>(opaque));
  if (type == kObjectPolygon) {
    const auto* p = static_cast<const PolygonRecord*>(record);
    const int32_t n = p->vertexCount;
    if (n > 0 && n <= kMostNoted) {
      double xs[kMostNoted];
      double ys[kMostNoted];
      for (int32_t i = 0; i < n; ++i) {
        xs[i] = p->vertices[i].x;
        ys[i] = p->vertices[i].y;
      }
      NoteScrolledPolygon(ctx, xs, ys, n);   // in ctx's drawing colour, the polygon's own
    }
  }
  return wrapped->put(wrapped->opaque, ctx, type, record, work);
}

int32_t ClearTee(void* opaque, NapContext* ctx) {
  const NapObjectSink* w = Wrapped(static_cast<ScrollTee*>(opaque));
  return w->clear(w->opaque, ctx);
}

bool TeeFull(void* opaque, NapContext* ctx) {
  const NapObjectSink* w = Wrapped(static_cast<ScrollTee*>(opaque));
  return w->full(w->opaque, ctx);
}

}  // namespace

void OpenScrollTee(ScrollTee* tee, NapContext* ctx) {
  tee->open = 0;
  if (!KeepsScrolledField(ctx)) return;
  tee->wrapped = ctx->objects;
  tee->sink = {PutTee, ClearTee, TeeFull, tee, ObjectSinkOf(ctx)->display,
               ObjectSinkOf(ctx)->shapes};
  tee->open = 1;
  ctx->objects = &tee->sink;
}

void CloseScrollTee(ScrollTee* tee, NapContext* ctx) {
  if (tee->open != 1) return;
  ctx->objects = tee->wrapped;
  tee->open = 0;
}
