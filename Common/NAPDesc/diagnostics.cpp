// The sink's common part: offsets made the file's, and the sink of the vector kernel's
// finding store (platform/vextrel_findings.h).
#include "Common/NAPDesc/diagnostics.h"

#include "Common/NAPDesc/faithful_state.h"
#include "platform/vextrel_findings.h"

namespace {

void PutToKernel(void*, const NapFinding* finding) { VxFindingPut(finding); }

// The input of the file itself while the faithful draw walk runs; null otherwise (the
// compatible walk reads nothing but the file).
const NapInput* TopInput(const NapContext* ctx) {
  return ctx->faithful != nullptr ? ctx->faithful->topInput : nullptr;
}

}  // namespace

uint32_t FileOffsetOf(const NapDiagnostics* d, uint32_t pos) {
  if (d->spanCount == 0) return pos;
  uint32_t before = 0;
  for (int32_t i = 0; i < d->spanCount; ++i) {
    if (pos - before < d->spanLength[i]) return d->spanStart[i] + (pos - before);
    before += d->spanLength[i];
  }
  // Past the last span (the file's end): after its last byte.
  return d->spanStart[d->spanCount - 1] + d->spanLength[d->spanCount - 1];
}

void EmitAt(const NapInput* in, NapContext* ctx, int32_t rule, uint32_t pos, uint32_t length,
            int32_t code, int32_t a, int32_t b) {
  NapDiagnostics* d = ctx->diagnostics;
  const NapInput* top = TopInput(ctx);
  if (top != nullptr && in != top) {
    // Inside a body: the byte that ran it stands for the place.
    pos = top->readPosition;
    length = 1;
  }
  NapFinding f{};
  f.offset = length == 0 ? pos : FileOffsetOf(d, pos);   // a fact of the whole file stays at 0
  f.length = length;
  f.rule = rule;
  f.code = code;
  f.a = a;
  f.b = b;
  d->put(d->opaque, &f);
}

void EmitHere(NapContext* ctx, int32_t rule, int32_t code, int32_t a, int32_t b) {
  if (ctx->diagnostics == nullptr) return;
  const NapInput* top = TopInput(ctx);
  EmitAt(top, ctx, rule, top != nullptr ? top->readPosition : 0, top != nullptr ? 1 : 0, code,
         a, b);
}

void EmitLimitOnce(NapContext* ctx, int32_t limit) {
  NapDiagnostics* d = ctx->diagnostics;
  if (d == nullptr || (d->limitsTold & limit) != 0) return;
  d->limitsTold |= limit;
  EmitHere(ctx, kRuleLimitMet, -1, limit, 0);
}

int32_t OpenKernelSink(NapDiagnostics* d) {
  const int32_t mode = VxFindingsWanted();
  if (mode == 0) return 0;
  VxFindingsBegin();
  *d = NapDiagnostics{};
  d->put = PutToKernel;
  d->listing = (mode & kVxListenListing) != 0 ? 1 : 0;
  return 1;
}
