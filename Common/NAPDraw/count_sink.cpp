// The count sink (count_sink.h).
#include "Common/NAPDraw/count_sink.h"

#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/work_budget.h"
#include "Common/nap_status.h"

namespace {

// A record costs what the drawing's allowance charges for one, drawn or refused, and a clear
// what the drawing's costs, so that the walk spends its budget as the draw walk does.
int32_t PutCount(void* opaque, NapContext* ctx, uint32_t /*type*/, void* /*record*/,
                 int64_t /*work*/) {
  if (!ChargeWork(ctx, kWorkObject)) return kNapOk;   // the walk halts with the limit named
  ++static_cast<ObjectCount*>(opaque)->objects;
  return kNapOk;
}

int32_t ClearCount(void* opaque, NapContext* ctx) {
  if (!ChargeWork(ctx, kWorkClear)) return kNapOk;   // the walk halts with the limit named
  ++static_cast<ObjectCount*>(opaque)->clears;
  return kNapOk;
}

bool CountFull(void* opaque, NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return s != nullptr && s->patternBoxesWanted > static_cast<ObjectCount*>(opaque)->enoughBoxes;
}

}  // namespace

NapObjectSink CountSink(ObjectCount* count, bool shapes) {
  return {PutCount, ClearCount, CountFull, count, 1, shapes ? 1 : 0};
}
