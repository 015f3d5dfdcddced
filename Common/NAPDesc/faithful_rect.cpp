// RECT and SET & RECT in the faithful reading. RECT repeats its size operand: each rectangle
// has one corner at the drawing point, which then moves across by the width, so further sizes
// draw adjoining rectangles (the bars of a chart). SET & RECT repeats the whole instruction, as
// SET & LINE does: its operands are pairs, an absolute corner and a size for each rectangle,
// and a last corner without its size only moves the drawing point (a set point alone moves
// it too). The terminal drew them so, plain pages and Prodigy's alike: read as sizes, the
// corners of a list of boxes would draw bars across the page.
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

// One rectangle of the operand just decoded as its size, from the drawing point; the point
// moves across by the width. fillNext is the instruction's for every rectangle of it.
int32_t SizedRectangle(NapContext* ctx, int32_t filled) {
  const int32_t x0 = ctx->currentX;
  const int32_t y0 = ctx->currentY;
  const int32_t x1 = WrapToInt32(int64_t{x0} + ctx->deltaX);
  const int32_t y1 = WrapToInt32(int64_t{y0} + ctx->deltaY);
  ctx->currentX = x1;
  ctx->fillNext = filled;
  return AddStampedRectangle(ctx, x0, y0, x1, y1);
}

}  // namespace

int32_t PdiRectFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool set) {
  const int32_t n = CountOperands(in, bytes) / ctx->multiValueLength;
  if (n == 0) return kNapNoOperands;
  if (set && n == 1) {   // the set point alone: the point moves, nothing is drawn
    (void)DecodeMultiValue(in, bytes, ctx);   // always 1
    ctx->currentX = ctx->deltaX;
    ctx->currentY = ctx->deltaY;
    return kNapOk;
  }
  const int32_t filled = ctx->fillNext;
  int32_t result = kNapOk;
  for (int32_t k = 0; k < n; ++k) {
    if (set) {   // the corner, then its size
      (void)DecodeMultiValue(in, bytes, ctx);
      ctx->currentX = ctx->deltaX;
      ctx->currentY = ctx->deltaY;
      if (++k == n) break;   // a corner without its size: the point moves, nothing is drawn
    }
    (void)DecodeMultiValue(in, bytes, ctx);
    const int32_t r = SizedRectangle(ctx, filled);
    if (r != kNapOk) result = r;
  }
  ctx->fillNext = 0;
  return result;
}
