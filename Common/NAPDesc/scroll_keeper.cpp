// The scroll keeper (scroll_keeper.h): every record is offered to the scroll store and handed
// on; a screen clear empties the store, the clear's own box included.
#include "Common/NAPDesc/scroll_keeper.h"

#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_text_scroll.h"

namespace {

const NapObjectSink* Wrapped(const ScrollKeeper* keeper) {
  // A null wrapped means ctx->objects was null at opening, so the drawing's own sink takes the
  // records.
  return keeper->wrapped != nullptr ? keeper->wrapped : &kDrawingSink;
}

int32_t PutKeeper(void* opaque, NapContext* ctx, uint32_t type, void* record, int64_t work) {
  const NapObjectSink* wrapped = Wrapped(static_cast<ScrollKeeper*>(opaque));
  // Offered before put runs, so the store is offered the record whatever result put then returns.
  KeepDrawnObject(ctx, type, record);
  return wrapped->put(wrapped->opaque, ctx, type, record, work);
}

int32_t ClearKeeper(void* opaque, NapContext* ctx) {
  const NapObjectSink* w = Wrapped(static_cast<ScrollKeeper*>(opaque));
  const int32_t result = w->clear(w->opaque, ctx);
  // Forgetting first would leave in the store a box that the clear itself sends through this sink.
  ForgetScrolledText(ctx);
  return result;
}

bool KeeperFull(void* opaque, NapContext* ctx) {
  const NapObjectSink* w = Wrapped(static_cast<ScrollKeeper*>(opaque));
  return w->full(w->opaque, ctx);
}

}  // namespace

void OpenScrollKeeper(ScrollKeeper* keeper, NapContext* ctx) {
  // Set before the early return, which leaves wrapped unset, so that CloseScrollKeeper knows not
  // to restore it.
  keeper->open = 0;
  if (ctx->faithful == nullptr || ctx->faithful->scrollsSeen != 1) return;
  keeper->wrapped = ctx->objects;
  // display and shapes are copied while ctx->objects is still the outer sink. The keeper must stay
  // at its address until closed, as ctx will point into it.
  keeper->sink = {PutKeeper, ClearKeeper, KeeperFull, keeper, ObjectSinkOf(ctx)->display,
                  ObjectSinkOf(ctx)->shapes};
  keeper->open = 1;
  ctx->objects = &keeper->sink;
}

void CloseScrollKeeper(ScrollKeeper* keeper, NapContext* ctx) {
  if (keeper->open != 1) return;
  // Puts back the saved pointer itself, null included.
  ctx->objects = keeper->wrapped;
  keeper->open = 0;
}
