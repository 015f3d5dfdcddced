// The counted family's point list: counted, allocated for exactly N entries, filled from the
// decoded operands, handed to the builder and released on every path after it was allocated.
#include "Common/NAPDesc/point_list.h"

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/operands.h"
#include "Common/nap_status.h"

namespace {

// Fills the list's entries from the operands at operand, len bytes each. L is len where the
// compiler may unroll the byte loop for it (the usual lengths), 0 where it may not.
template <int32_t L>
void FillList(VertexEntry* list, int32_t entries, const uint8_t* operand, int32_t len,
              const CountedShape& shape, NapContext* ctx) {
  const int32_t step = L != 0 ? L : len;
  if (shape.start == ListStart::kCurrentPoint) {
    list[0].x = ctx->currentX;
    list[0].y = ctx->currentY;
  } else {
    const OperandValue v = InReadingUnits(ctx, DecodeOperandAt(operand, step), step);
    operand += step;
    NoteDecodedOperand(ctx, v);
    list[0].x = v.dx;
    list[0].y = v.dy;
  }
  for (int32_t i = 1; i < entries; ++i) {
    const OperandValue v = InReadingUnits(ctx, DecodeOperandAt(operand, step), step);
    operand += step;
    if (shape.rest == ListRest::kRunningSum) {
      list[i].x = list[i - 1].x + v.dx;
      list[i].y = list[i - 1].y + v.dy;
    } else {
      list[i].x = v.dx;
      list[i].y = v.dy;
    }
    if (i + 1 == entries) NoteDecodedOperand(ctx, v);
  }
}

}  // namespace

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
      NAPDESC_ALLOC(static_cast<uint32_t>(entries), sizeof(VertexEntry)));
  if (list == nullptr) return kNapNoMemory;

  // The n operands lie inside the run, so inside the file: they are decoded in place, and
  // ctx is left as DecodeMultiValue would leave it after the last of them.
  const int32_t len = ctx->multiValueLength;
  const uint8_t* operand = bytes + in->readPosition + 1;
  switch (len) {
    case 3: FillList<3>(list, entries, operand, len, shape, ctx); break;   // the default
    case 4: FillList<4>(list, entries, operand, len, shape, ctx); break;
    default: FillList<0>(list, entries, operand, len, shape, ctx); break;
  }
  in->readPosition += static_cast<uint32_t>(n * len);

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
  NAPDESC_FREE(list);
  return result;
}
