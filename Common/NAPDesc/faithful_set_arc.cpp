// SET & ARC in the faithful reading: as in the other reading, except that a first operand
// alone still sets the point, as it does for SET & POLY and POINT SET.
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/point_list.h"
#include "Common/nap_status.h"

int32_t PdiSetArcFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (HasWholeOperands(in, bytes, ctx, 2) || !HasWholeOperands(in, bytes, ctx, 1)) {
    return PdiSetArcWith(in, bytes, ctx, kScreenArcFigures);
  }
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  ctx->currentX = ctx->deltaX;
  ctx->currentY = ctx->deltaY;
  return kNapOk;
}
