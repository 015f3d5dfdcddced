// The drawing state and drawing set-up and release shared by both entry points.
#include "Common/nap/load_common.h"

#include "Common/nap/nap_memory.h"
#include "Common/nap/reading_choice.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

NapContext* NewDrawingState() {
  auto* ctx = static_cast<NapContext*>(NAP_ALLOC(kNapContextBytes, 1));
  if (ctx == nullptr) return nullptr;
  (void)BlockFill(ctx, 0, kNapContextBytes);
  ChooseReading(ctx);   // once per call of an entry point, which makes one drawing state
  return ctx;
}

int32_t SettleDrawing(NapContext* ctx, DrawingHandle* callers) {
  if (callers != nullptr) {
    ctx->drawing = callers;
    ctx->ownsDrawing = 0;
    return kNapOk;
  }
  ctx->ownsDrawing = 1;
  auto* own = static_cast<DrawingHandle*>(NAP_ALLOC(sizeof(DrawingHandle), 1));
  if (own == nullptr) return kNapNoMemory;
  const int32_t init = DrawingInit(own);
  if (init != kNapOk) {
    NAP_FREE(own);
    return init;
  }
  ctx->drawing = own;
  return kNapOk;
}

int32_t RunViewCalls(DrawingHandle* drawing) {
  // Only the third call reports a status; the first two prepare the view.
  (void)ViewPrepFirst(drawing, 0, 0);
  (void)ViewPrepSecond(drawing, 0);
  return ViewPrepThird(drawing, 0);
}

void ReleaseOwnDrawing(NapContext* ctx) {
  if (ctx->ownsDrawing != 1 || ctx->drawing == nullptr) return;
  (void)DrawingFree(ctx->drawing);
  NAP_FREE(ctx->drawing);
  ctx->drawing = nullptr;
}

void ReleaseDrawingState(NapContext* ctx) {
  if (ctx->colorMap != nullptr) NAP_FREE(ctx->colorMap);
  ReleaseOwnDrawing(ctx);
  NAP_FREE(ctx);
}
