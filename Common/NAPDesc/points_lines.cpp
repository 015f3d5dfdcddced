// Point and line instructions: the four POINT instructions, LINE ABS, LINE REL, SET & LINE ABS
// and SET & LINE REL. POINT SET REL and the LINE pair are counted (point_list.h); POINT SET ABS
// and the SET & LINE pair take a fixed number of whole operands, or none at all (-506).
// Current-point arithmetic wraps modulo 2^32.
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/point_list.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

constexpr CountedShape kPointSetRel = {ListStart::kFirstOperand, ListRest::kRunningSum,
                                       ListMoves::kToLastEntry, nullptr};
constexpr CountedShape kLineAbs = {ListStart::kCurrentPoint, ListRest::kAbsolute,
                                   ListMoves::kToLastEntry, AddPolylineObject};
constexpr CountedShape kLineRel = {ListStart::kCurrentPoint, ListRest::kRunningSum,
                                   ListMoves::kToLastEntry, AddPolylineObject};

}  // namespace

// One absolute point becomes the current point; no object. 1, or -506 without a whole operand.
int32_t PdiPointSetAbs(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (!HasWholeOperands(in, bytes, ctx, 1)) return kNapNoOperands;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  ctx->currentX = ctx->deltaX;
  ctx->currentY = ctx->deltaY;
  return kNapOk;
}

int32_t PdiPointSetRel(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return RunCountedInstruction(in, bytes, ctx, kPointSetRel);
}

int32_t PdiLineAbs(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return RunCountedInstruction(in, bytes, ctx, kLineAbs);
}

int32_t PdiLineRel(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return RunCountedInstruction(in, bytes, ctx, kLineRel);
}

// One line between two absolute points, which ends at the current point; surplus operands
// are passed over by the driver. The builder's result, or -506 without two whole operands.
int32_t PdiSetLineAbs(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (!HasWholeOperands(in, bytes, ctx, 2)) return kNapNoOperands;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  const int32_t x1 = ctx->deltaX;
  const int32_t y1 = ctx->deltaY;
  (void)DecodeMultiValue(in, bytes, ctx);
  ctx->currentX = ctx->deltaX;
  ctx->currentY = ctx->deltaY;
  return AddLineObject(ctx, x1, y1, ctx->currentX, ctx->currentY);
}

// One line from an absolute point by a displacement; as SET & LINE ABS otherwise.
int32_t PdiSetLineRel(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (!HasWholeOperands(in, bytes, ctx, 2)) return kNapNoOperands;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  const int32_t x1 = ctx->deltaX;
  const int32_t y1 = ctx->deltaY;
  (void)DecodeMultiValue(in, bytes, ctx);
  ctx->currentX = WrapToInt32(int64_t{x1} + ctx->deltaX);
  ctx->currentY = WrapToInt32(int64_t{y1} + ctx->deltaY);
  return AddLineObject(ctx, x1, y1, ctx->currentX, ctx->currentY);
}
