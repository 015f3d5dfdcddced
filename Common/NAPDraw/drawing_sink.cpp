// The drawing's object sink (object_sink.h): each record goes to the vector kernel's
// ObjectAdd, within the faithful reading's allowance of objects, and a screen clear is a frame
// cut and a filled box over the display.
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/work_budget.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/builders_layers.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

namespace {

int32_t PutDrawing(void* /*opaque*/, NapContext* ctx, uint32_t type, void* record,
                   int64_t work) {
  if (!TakeObjectAllowance(ctx)) return kNapOk;   // the bound is named, the walk goes on
  if (work > 0 && !ChargeWork(ctx, work)) return kNapOk;   // the walk halts, the limit named
  return ObjectAdd(ctx->drawing, nullptr, type, record, 0);
}

int32_t ClearDrawing(void* /*opaque*/, NapContext* ctx) {
  if (!ChargeWork(ctx, kWorkClear)) return kNapOk;   // the walk halts with the limit named
  (void)CutFrame(ctx, -1);   // a replay's frame ends before the clear; a refusal cuts none
  return AddFilledBoxObject(ctx, 0.0, 0.0, kUnitScreen, kDisplayHeight);
}

bool DrawingFull(void* /*opaque*/, NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  if (s == nullptr || s->objectsLeft > 0) return false;
  (void)TakeObjectAllowance(ctx);   // false: it names the bound
  return true;
}

}  // namespace

const NapObjectSink kDrawingSink = {PutDrawing, ClearDrawing, DrawingFull, nullptr, 1, 1};
