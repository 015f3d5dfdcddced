// The counted family of point, line and polygon instructions (LINE ABS, LINE REL, POLY,
// SET & POLY, POINT SET REL): they take as many whole operands as the run after the opcode
// holds and build a point list for one instruction. The handlers differ only in the row of
// their CountedShape, so the algorithm is written once.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

enum class ListStart {
  kCurrentPoint,   // entry 0 is the current point; n operands follow (N = n + 1)
  kFirstOperand,   // entry 0 is the first operand, absolute (N = n, n at least 1)
};
enum class ListRest {
  kAbsolute,     // each further operand is an absolute point
  kRunningSum,   // each further operand is added to the entry before it
};
enum class ListMoves {
  kToLastEntry,    // the current point becomes the last entry
  kToFirstEntry,   // the current point becomes entry 0 (the set point)
  kNowhere,        // the current point stays
};

struct CountedShape {
  ListStart start;
  ListRest rest;
  ListMoves moves;
  int32_t (*builder)(NapContext* ctx);   // null: no object
};

// Runs one counted instruction; readPosition on the opcode on entry, on the last operand byte
// decoded on return. -506 without a whole operand where the list must start with one, or with
// no operand byte at all; -1 when the list cannot be allocated; otherwise the builder's result
// (1 without a builder). The list lives in ctx->points only while the builder runs.
[[nodiscard]] int32_t RunCountedInstruction(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                            const CountedShape& shape);

// 1 when the run after the opcode holds at least k whole multi-value operands. The fixed
// family asks this first, so an instruction written without operands never takes the next
// instruction's bytes.
[[nodiscard]] bool HasWholeOperands(const NapInput* in, const uint8_t* bytes,
                                    const NapContext* ctx, int32_t k);
