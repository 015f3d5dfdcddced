// The driver's step: one table lookup per byte, one handler call per instruction. Handler
// results are dropped on purpose: a failed instruction never stops the walk.
#include "Common/NAPParser/dispatch.h"

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPParser/dispatch_table.h"

namespace {

// 0x2F/0xAF followed by 0x7A is passed over like an ignored byte (no fill flag, no handler).
bool IsSetArcFilledEscape(const NapInput* in, const uint8_t* bytes, uint8_t b) {
  return (b == 0x2F || b == 0xAF) && ByteAt(in, bytes, uint64_t{in->readPosition} + 1) == 0x7A;
}

uint8_t NextByte(const NapInput* in, const uint8_t* bytes) {
  return ByteAt(in, bytes, uint64_t{in->readPosition} + 1);
}

// Calls the handler of op. Returns false for DOMAIN, after which the driver adds nothing.
bool RunHandler(NapOp op, NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  switch (op) {
    case NapOp::kIgnore: break;
    case NapOp::kTextRun: (void)CollectText(ctx, in, bytes); break;
    case NapOp::kReset: (void)PdiReset(NextByte(in, bytes), ctx); break;
    case NapOp::kDomain:
      (void)PdiDomain(NextByte(in, bytes), ctx);
      in->readPosition += 1;
      (void)LogicalPelSize(in, bytes, ctx);
      return false;
    case NapOp::kText: (void)PdiText(in, bytes, ctx); break;
    case NapOp::kTexture: (void)PdiTexture(NextByte(in, bytes), ctx); break;
    case NapOp::kPointSetAbs: (void)PdiPointSetAbs(in, bytes, ctx); break;
    case NapOp::kPointSetRel: (void)PdiPointSetRel(in, bytes, ctx); break;
    case NapOp::kLineAbs: (void)PdiLineAbs(in, bytes, ctx); break;
    case NapOp::kLineRel: (void)PdiLineRel(in, bytes, ctx); break;
    case NapOp::kSetLineAbs: (void)PdiSetLineAbs(in, bytes, ctx); break;
    case NapOp::kSetLineRel: (void)PdiSetLineRel(in, bytes, ctx); break;
    case NapOp::kArc: (void)PdiArc(in, bytes, ctx); break;
    case NapOp::kSetArc: (void)PdiSetArc(in, bytes, ctx); break;
    case NapOp::kRect: (void)PdiRect(in, bytes, ctx); break;
    case NapOp::kSetRect: (void)PdiSetRect(in, bytes, ctx); break;
    case NapOp::kPoly: (void)PdiPoly(in, bytes, ctx); break;
    case NapOp::kSetPoly: (void)PdiSetPoly(in, bytes, ctx); break;
    case NapOp::kField: (void)PdiField(in, bytes, ctx); break;
    case NapOp::kSetColor: (void)PdiSetColor(in, bytes, ctx); break;
    case NapOp::kSelectColor: (void)PdiSelectColor(in, bytes, ctx); break;
  }
  return true;
}

}  // namespace

void DispatchByte(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const uint8_t b = bytes[in->readPosition];
  const DispatchEntry entry = kDispatchTable[b];
  if (entry.op == NapOp::kSetArc && IsSetArcFilledEscape(in, bytes, b)) {
    in->readPosition += 1;
    return;
  }
  if (entry.filled) ctx->fillNext = 1;
  if (RunHandler(entry.op, in, bytes, ctx)) in->readPosition += 1;
}
