// The diagnostics sink of a parse: where the walk tells what the file does that a terminal
// would not (platform/nap_findings.h). A small record of a put function and its opaque
// context, reached from the drawing state; null when nobody listens, and then every Emit is
// one test of a pointer. The sink only watches: nothing the walk draws depends on it.
//
// Offsets are the file's: a finding met inside a macro's body is placed at the byte that ran
// the macro, and one inside a Prodigy object's presentation data at its byte in the object.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"
#include "platform/nap_findings.h"

struct NapDiagnostics {
  void (*put)(void* opaque, const NapFinding* finding);   // takes one finding (copied)
  void* opaque;                   // the put function's own context
  int32_t listing;                // 1: a kRuleListed record per instruction as well
  uint32_t quietUntil;            // operand bytes before this offset belong to a finding made
  const uint32_t* spanStart;      // a Prodigy object's spans: file offset of each, or null
  const uint32_t* spanLength;     // bytes of each span
  int32_t spanCount;              // spans, 0 for a plain file
  int32_t limitsTold;             // kToldLimit* bits already told (each once a parse)
};

// Our own bounds that limitsMet does not hold (it holds the macros', the objects' and DRCS's),
// as kRuleLimitMet's number.
constexpr int32_t kToldHatchBoxes = 1024;     // the file's allowance of hatch boxes is spent
constexpr int32_t kToldPatternsPlain = 2048;  // pattern fills would pass the object allowance
constexpr int32_t kToldPatternBoxes = 4096;   // a pattern fill of more than 65536 boxes
constexpr int32_t kToldBlinkRepaints = 8192;  // the blink phases' repaints are spent

// kRuleLimitMet for one of the kToldLimit* bounds, once a parse, at the place the walk is in.
void EmitLimitOnce(NapContext* ctx, int32_t limit);

// The file offset of pos, a position of the stream the walk reads (see above).
[[nodiscard]] uint32_t FileOffsetOf(const NapDiagnostics* d, uint32_t pos);

// Hands the finding to the sink with its offset made the file's. in: the input the walk is
// reading (a macro body's or the file's); pos, length: the bytes concerned in it.
void EmitAt(const NapInput* in, NapContext* ctx, int32_t rule, uint32_t pos, uint32_t length,
            int32_t code, int32_t a, int32_t b);

// EmitAt, one test of a pointer while nobody listens.
inline void Emit(const NapInput* in, NapContext* ctx, int32_t rule, uint32_t pos,
                 uint32_t length, int32_t code, int32_t a = 0, int32_t b = 0) {
  if (ctx->diagnostics != nullptr) EmitAt(in, ctx, rule, pos, length, code, a, b);
}

// A finding at the place the walk is in the file (where no input record is at hand).
void EmitHere(NapContext* ctx, int32_t rule, int32_t code, int32_t a, int32_t b);

// The sink of the vector kernel's finding store when a host listens on this thread (fills d,
// starts the store afresh, 1), else 0 (d untouched: the parse runs without a sink).
[[nodiscard]] int32_t OpenKernelSink(NapDiagnostics* d);
