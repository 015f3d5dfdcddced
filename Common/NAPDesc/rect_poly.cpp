// Rectangle and polygon instructions, outlined and filled alike (fillNext carries the
// difference to the builder). RECT and SET & RECT take a fixed number of whole operands, or
// none at all (-506); POLY and SET & POLY are counted (point_list.h). Corner arithmetic wraps
// modulo 2^32.
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/point_list.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

constexpr CountedShape kPoly = {ListStart::kCurrentPoint, ListRest::kRunningSum,
                                ListMoves::kNowhere, AddPolygonObject};
constexpr CountedShape kSetPoly = {ListStart::kFirstOperand, ListRest::kRunningSum,
                                   ListMoves::kToFirstEntry, AddPolygonObject};

}  // namespace

// A rectangle of size (dx, dy) at the current point; only x of the current point moves, to
// the far side. The builder's result, or -506 without a whole operand.
int32_t PdiRect(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (!HasWholeOperands(in, bytes, ctx, 1)) return kNapNoOperands;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  const int32_t x0 = ctx->currentX;
  const int32_t y0 = ctx->currentY;
  const int32_t x1 = WrapToInt32(int64_t{x0} + ctx->deltaX);
  const int32_t y1 = WrapToInt32(int64_t{y0} + ctx->deltaY);
  ctx->currentX = x1;
  return AddRectangleObject(ctx, x0, y0, x1, y1);
}

// A rectangle of size (dx, dy) at an absolute set point; the current point goes to the set
// point's far side in x. The builder's result, or -506 without two whole operands.
int32_t PdiSetRect(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (!HasWholeOperands(in, bytes, ctx, 2)) return kNapNoOperands;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  const int32_t x0 = ctx->deltaX;
  const int32_t y0 = ctx->deltaY;
  (void)DecodeMultiValue(in, bytes, ctx);
  const int32_t x1 = WrapToInt32(int64_t{x0} + ctx->deltaX);
  const int32_t y1 = WrapToInt32(int64_t{y0} + ctx->deltaY);
  ctx->currentX = x1;
  ctx->currentY = y0;
  return AddRectangleObject(ctx, x0, y0, x1, y1);
}

int32_t PdiPoly(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return RunCountedInstruction(in, bytes, ctx, kPoly);
}

int32_t PdiSetPoly(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return RunCountedInstruction(in, bytes, ctx, kSetPoly);
}
