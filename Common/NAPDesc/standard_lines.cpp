// SET & LINE ABS and SET & LINE REL in the faithful reading. The standard makes the first
// operand the point the line starts from and every further operand a line end (absolute, or a
// displacement from the end before it), so one instruction draws a whole polyline: graph
// curves and logo outlines are written that way. A first operand alone only moves the point.
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/point_list.h"
#include "Common/NAPDraw/builders.h"

namespace {

constexpr CountedShape kSetLineAbs = {ListStart::kFirstOperand, ListRest::kAbsolute,
                                      ListMoves::kToLastEntry, AddPolylineObject};
constexpr CountedShape kSetLineRel = {ListStart::kFirstOperand, ListRest::kRunningSum,
                                      ListMoves::kToLastEntry, AddPolylineObject};
constexpr CountedShape kSetPointOnly = {ListStart::kFirstOperand, ListRest::kAbsolute,
                                        ListMoves::kToLastEntry, nullptr};

}  // namespace

int32_t PdiSetLineStandard(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool relative) {
  if (!HasWholeOperands(in, bytes, ctx, 2)) {
    return RunCountedInstruction(in, bytes, ctx, kSetPointOnly);
  }
  return RunCountedInstruction(in, bytes, ctx, relative ? kSetLineRel : kSetLineAbs);
}
