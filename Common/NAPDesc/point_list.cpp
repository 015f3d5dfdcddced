// The counted family's point list: counted, allocated for exactly N entries, filled from the
// decoded operands, handed to the builder and released on every path after it was allocated.
#include "Common/NAPDesc/point_list.h"

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/operands.h"
#include "Common/nap_status.h"

bool HasWholeOperands(const NapInput* in, const uint8_t* bytes, const NapContext* ctx,
                      int32_t k) {
  return int64_t{CountOperands(in, bytes)} >= int64_t{k} * ctx->multiValueLength;
}

int32_t RunCountedInstruction(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                              const CountedShape& shape) {
  const int32_t count = CountOperands(in, bytes);
  if (count == 0) return kNapNoOperands;
  const int32_t n = count / ctx->multiValueLength;
  // A set point needs one whole operand; without it the instruction is taken as having none.
  if (shape.start == ListStart::kFirstOperand && n == 0) return kNapNoOperands;
  const int32_t entries = shape.start == ListStart::kCurrentPoint ? n + 1 : n;

  auto* list = static_cast<VertexEntry*>(
      DESC_ALLOC(static_cast<uint32_t>(entries), sizeof(VertexEntry)));
  if (list == nullptr) return kNapNoMemory;

  if (shape.start == ListStart::kCurrentPoint) {
    list[0].x = ctx->currentX;
    list[0].y = ctx->currentY;
  } else {
    (void)DecodeMultiValue(in, bytes, ctx);   // always 1
    list[0].x = ctx->deltaX;
    list[0].y = ctx->deltaY;
  }
  for (int32_t i = 1; i < entries; ++i) {
    (void)DecodeMultiValue(in, bytes, ctx);
    if (shape.rest == ListRest::kRunningSum) {
      list[i].x = list[i - 1].x + ctx->deltaX;
      list[i].y = list[i - 1].y + ctx->deltaY;
    } else {
      list[i].x = ctx->deltaX;
      list[i].y = ctx->deltaY;
    }
  }

  // The current point moves before the builder runs; list entries are whole numbers, and
  // they wrap into int32 like the rest of the current point's arithmetic.
  if (shape.moves != ListMoves::kNowhere) {
    const VertexEntry& to = shape.moves == ListMoves::kToLastEntry ? list[entries - 1] : list[0];
    ctx->currentX = TruncateToInt32(to.x);
    ctx->currentY = TruncateToInt32(to.y);
  }

  int32_t result = kNapOk;
  if (shape.builder != nullptr) {
    ctx->points = list;
    ctx->pointCount = entries;
    result = shape.builder(ctx);
    ctx->points = nullptr;
    ctx->pointCount = 0;
  }
  DESC_FREE(list);
  return result;
}
