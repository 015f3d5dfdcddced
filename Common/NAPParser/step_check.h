// The driver's watch over each step while a sink listens (diagnostics.h): from the bytes a
// step began at and took, and the kind of step it was, the rules that show at that level:
// bytes passed over, operand runs that break off or the file ends inside, absolute points
// off the unit screen, escape sequences and single shifts without what they need; and one
// listing record per instruction when the listing is wanted. It only reads.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPParser/dispatch_table.h"
#include "Common/nap_input.h"

// How the driver took a byte.
enum class StepKind : uint8_t {
  kTaken,            // a definition control, the macro set's bytes or a shifted set's byte
  kCharacter,        // a character drawn (or a run of GL text collected)
  kEscapeSequence,   // an escape sequence the 8-bit code passes over as a whole
  kEntry,            // the byte's entry in the dispatch table
};

// What the driver knew before the step.
struct StepStart {
  uint32_t position;     // readPosition before the step
  int32_t multiLength;   // multiValueLength in force
  int32_t singleLength;  // singleValueLength in force
};

[[nodiscard]] inline StepStart StartOfStep(const NapInput* in, const NapContext* ctx) {
  return {in->readPosition, ctx->multiValueLength, ctx->singleValueLength};
}

// After the step (ctx->diagnostics not null): the findings the step shows.
void CheckStep(const NapInput* in, const uint8_t* bytes, NapContext* ctx, StepStart start,
               StepKind kind, NapOp op);
