// The driver's step: one table lookup per byte, one handler call per instruction. Handler
// results are dropped on purpose: a failed instruction never stops the walk.
//
// Most real files are 8-bit coded: picture instructions 0xA0-0xBF with operands 0xC0-0xFF, and
// captions written as plain GL bytes 0x20-0x7F with no shift before them. The driver decides the
// coding from the bytes it meets (NoteCoding) and keeps it in the input record, where the
// operand and text routines read it; a file that meets an SO before any 8-bit opcode keeps the
// 7-bit reading byte for byte.
#include "Common/NAPParser/dispatch.h"
#include "Common/nap_bytes.h"

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPParser/dispatch_table.h"
#include "Common/NAPParser/macro_run.h"
#include "Common/NAPParser/shifted_sets.h"
#include "Common/NAPParser/step_check.h"

namespace {

// 0x2F/0xAF followed by 0x7A is passed over like an ignored byte (no fill flag, no handler).
bool IsSetArcFilledEscape(const NapInput* in, const uint8_t* bytes, uint8_t b) {
  return (b == 0x2F || b == 0xAF) && ByteAt(in, bytes, uint64_t{in->readPosition} + 1) == 0x7A;
}

uint8_t NextByte(const NapInput* in, const uint8_t* bytes) {
  return ByteAt(in, bytes, uint64_t{in->readPosition} + 1);
}

// Calls the handler of op. Returns false for DOMAIN, after which the driver adds nothing.
[[gnu::always_inline]] inline bool RunHandler(NapOp op, NapInput* in, const uint8_t* bytes,
                                              NapContext* ctx) {
  switch (op) {
    case NapOp::kIgnore: break;
    case NapOp::kTextRun: (void)CollectText(in, bytes, ctx); break;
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
    case NapOp::kResetFaithful: (void)PdiResetFaithful(in, bytes, ctx); break;
    case NapOp::kTextureFaithful: (void)PdiTextureWithMask(in, bytes, ctx); break;
    case NapOp::kDomainFaithful:
      (void)PdiDomain(NextByte(in, bytes), ctx);
      in->readPosition += 1;
      (void)FaithfulPelSize(in, bytes, ctx);
      return false;
    case NapOp::kPointAbs: (void)PdiPointFaithful(in, bytes, ctx, false, true); break;
    case NapOp::kPointRel: (void)PdiPointFaithful(in, bytes, ctx, true, true); break;
    case NapOp::kPointSetAbsFaithful: (void)PdiPointFaithful(in, bytes, ctx, false, false); break;
    case NapOp::kPointSetRelFaithful: (void)PdiPointFaithful(in, bytes, ctx, true, false); break;
    case NapOp::kSetColorFaithful: (void)PdiSetColorFaithful(in, bytes, ctx); break;
    case NapOp::kSelectColorFaithful: (void)PdiSelectColorFaithful(in, bytes, ctx); break;
    case NapOp::kClearScreen: (void)PdiClearScreen(ctx); break;
    case NapOp::kRectFaithful: (void)PdiRectFaithful(in, bytes, ctx, false); break;
    case NapOp::kSetRectFaithful: (void)PdiRectFaithful(in, bytes, ctx, true); break;
    case NapOp::kSetLineAbsFaithful: (void)PdiSetLineFaithful(in, bytes, ctx, false); break;
    case NapOp::kSetLineRelFaithful: (void)PdiSetLineFaithful(in, bytes, ctx, true); break;
    case NapOp::kLineAbsFaithful: (void)PdiLineFaithful(in, bytes, ctx, false); break;
    case NapOp::kLineRelFaithful: (void)PdiLineFaithful(in, bytes, ctx, true); break;
    case NapOp::kArcFaithful: (void)PdiArcFaithful(in, bytes, ctx); break;
    case NapOp::kSetArcFaithful: (void)PdiSetArcFaithful(in, bytes, ctx); break;
    case NapOp::kPolyFaithful: (void)PdiPolyFaithful(in, bytes, ctx, false); break;
    case NapOp::kSetPolyFaithful: (void)PdiPolyFaithful(in, bytes, ctx, true); break;
    case NapOp::kNonSelectiveReset: (void)PdiNonSelectiveReset(in, bytes, ctx); break;
    case NapOp::kTextFaithful: (void)PdiTextFaithful(in, bytes, ctx); break;
    case NapOp::kFieldFaithful: (void)PdiFieldFaithful(in, bytes, ctx); break;
    case NapOp::kTextControlFaithful: (void)PdiTextControlFaithful(in, bytes, ctx); break;
    case NapOp::kEscapeFaithful: (void)PdiEscapeFaithful(in, bytes, ctx); break;
    case NapOp::kWaitFaithful: (void)PdiWaitFaithful(in, bytes, ctx); break;
    case NapOp::kBlinkFaithful: (void)PdiBlinkFaithful(in, bytes, ctx); break;
    case NapOp::kIncrementalPoint: (void)PdiIncrementalPoint(in, bytes, ctx); break;
    case NapOp::kIncrementalLine: (void)PdiIncrementalLine(in, bytes, ctx); break;
    case NapOp::kIncrementalPolygon: (void)PdiIncrementalPolygon(in, bytes, ctx); break;
  }
  return true;
}


// Decides the file's coding from the bytes the driver meets: the first 8-bit picture opcode
// (not 0xAF 0x7A) marks an 8-bit coded file; an SO marks the 7-bit reading until an NSR
// reopens the question.
void NoteCoding(NapInput* in, const uint8_t* bytes, uint8_t b) {
  if (b == kShiftOut) {
    in->glText = -1;
  } else if ((in->glText == 0 || in->glText == kCodingReopened) && b >= 0xA0 && b <= 0xBF &&
             !IsSetArcFilledEscape(in, bytes, b)) {
    in->glText = 1;
  }
}

// A picture opcode in GR while a 7-bit walk has characters in GL: the page is 8-bit coded
// after all (PDI in GR, text in GL, as a Prodigy page read after an SO has once its text is
// shifted in), so from here GL bytes are characters and end a GR instruction's operands.
void NoteGrWithTextInGl(NapInput* in, const uint8_t* bytes, const NapContext* ctx, uint8_t b) {
  if (in->glText == -1 && b >= 0xA0 && b <= 0xBF && GlHoldsCharacters(ctx) &&
      !IsSetArcFilledEscape(in, bytes, b)) {
    in->glText = 1;
  }
}

// The faithful reading's characters: GL bytes of an 8-bit coded file, and of a 7-bit one
// while a character set is shifted into GL. Each is drawn at the cursor (faithful_text.h).
bool DispatchFaithfulCharacter(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                               uint8_t b) {
  if (b < 0x20 || b > 0x7F) return false;
  const bool byShifts = in->glText == -1 || in->glText == kCodingReopened;
  if (in->glText != 1 && !(byShifts && GlHoldsCharacters(ctx))) return false;
  (void)PdiGlCharacterFaithful(in, bytes, ctx);   // a failed character never stops the walk
  in->readPosition += 1;
  return true;
}

// The 8-bit code's own reading of GL bytes and ESC. True when the byte was handled here.
bool DispatchEightBit(NapInput* in, const uint8_t* bytes, NapContext* ctx, uint8_t b) {
  if (b >= 0x20 && b <= 0x7F) {
    (void)CollectGlText(in, bytes, ctx);   // a failed run never stops the walk
    in->readPosition += 1;
    return true;
  }
  if (b == kEscape) {
    // A code-extension or control function, passed over as a whole.
    in->readPosition = PastEscapeSequence(bytes, in->fileLength, in->readPosition);
    return true;
  }
  return false;
}

// The picture instructions that put the drawing point somewhere: text goes there next.
bool PlacesDrawingPoint(NapOp op) {
  switch (op) {
    case NapOp::kPointAbs:
    case NapOp::kPointRel:
    case NapOp::kPointSetAbsFaithful:
    case NapOp::kPointSetRelFaithful:
    case NapOp::kLineAbs:
    case NapOp::kLineRel:
    case NapOp::kLineAbsFaithful:
    case NapOp::kLineRelFaithful:
    case NapOp::kSetLineAbs:
    case NapOp::kSetLineRel:
    case NapOp::kSetLineAbsFaithful:
    case NapOp::kSetLineRelFaithful:
    case NapOp::kArc:
    case NapOp::kSetArc:
    case NapOp::kArcFaithful:
    case NapOp::kSetArcFaithful:
    case NapOp::kRect:
    case NapOp::kSetRect:
    case NapOp::kPoly:
    case NapOp::kSetPoly:
    case NapOp::kPolyFaithful:
    case NapOp::kSetPolyFaithful: return true;
    default: return false;
  }
}

// The byte's table entry: SET ARC's filled-arc escape passed over (false), or the fill flag
// and the handler, readPosition moved on unless the handler was DOMAIN's (true).
[[gnu::always_inline]] inline bool RunEntry(DispatchEntry entry, uint8_t b, NapInput* in,
                                            const uint8_t* bytes, NapContext* ctx) {
  if ((entry.op == NapOp::kSetArc || entry.op == NapOp::kSetArcFaithful) &&
      IsSetArcFilledEscape(in, bytes, b)) {
    in->readPosition += 1;
    return false;
  }
  if (entry.filled) ctx->fillNext = 1;
  if (RunHandler(entry.op, in, bytes, ctx)) in->readPosition += 1;
  return true;
}

// How a step took its byte, for the step checks (step_check.h).
struct StepTaken {
  StepKind kind;
  NapOp op;
};

// The 8-bit code's own reading, as DispatchEightBit, saying which way the byte went.
[[gnu::always_inline]] inline bool EightBitStep(NapInput* in, const uint8_t* bytes,
                                                NapContext* ctx, uint8_t b, StepTaken* taken) {
  if (!DispatchEightBit(in, bytes, ctx, b)) return false;
  taken->kind = b == kEscape ? StepKind::kEscapeSequence : StepKind::kCharacter;
  return true;
}

// A byte of the compatible reading (no faithful state): the 8-bit code's own reading of GL
// bytes and ESC, else the byte's entry in the table.
[[gnu::always_inline]] inline StepTaken CompatibleStep(NapInput* in, const uint8_t* bytes,
                                                       NapContext* ctx) {
  const uint8_t b = bytes[in->readPosition];
  StepTaken taken{StepKind::kEntry, kDispatchTable[b].op};
  NoteCoding(in, bytes, b);
  if (in->glText == 1 && EightBitStep(in, bytes, ctx, b, &taken)) return taken;
  (void)RunEntry(kDispatchTable[b], b, in, bytes, ctx);
  return taken;
}

// A byte of the faithful reading: the definition controls, the macro set's and the shifted
// sets' bytes, characters, else the byte's entry in the table.
[[gnu::always_inline]] inline StepTaken FaithfulStep(NapInput* in, const uint8_t* bytes,
                                                     NapContext* ctx) {
  const uint8_t b = bytes[in->readPosition];
  const DispatchEntry entry = kFaithfulDispatchTable[b];
  if (!ChargeWork(ctx, kWorkByte)) return {StepKind::kTaken, entry.op};   // the walk halts
  NoteCoding(in, bytes, b);
  NoteGrWithTextInGl(in, bytes, ctx, b);
  if (TakeDefinitionControl(in, bytes, ctx) || TakeMacroSetBytes(in, bytes, ctx) ||
      TakeShiftedSetByte(in, bytes, ctx)) {
    return {StepKind::kTaken, entry.op};
  }
  if (DispatchFaithfulCharacter(in, bytes, ctx, b)) return {StepKind::kCharacter, entry.op};
  if (RunEntry(entry, b, in, bytes, ctx) && PlacesDrawingPoint(entry.op)) {
    NoteDrawingPointSet(ctx);
  }
  return {StepKind::kEntry, entry.op};
}

// A step while a sink listens: the step, then what it shows. Kept out of line so that the
// walk without a sink stays as it was.
[[gnu::noinline]] void CheckedStep(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const StepStart start = StartOfStep(in, ctx);
  const StepTaken taken =
      ctx->faithful == nullptr ? CompatibleStep(in, bytes, ctx) : FaithfulStep(in, bytes, ctx);
  CheckStep(in, bytes, ctx, start, taken.kind, taken.op);
}

}  // namespace

void WalkCompatible(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (ctx->diagnostics != nullptr) {
    while (in->readPosition < in->fileLength) CheckedStep(in, bytes, ctx);
    return;
  }
  while (in->readPosition < in->fileLength) (void)CompatibleStep(in, bytes, ctx);
}

void DispatchByte(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (ctx->diagnostics != nullptr) {
    CheckedStep(in, bytes, ctx);
  } else if (ctx->faithful == nullptr) {
    (void)CompatibleStep(in, bytes, ctx);
  } else {
    (void)FaithfulStep(in, bytes, ctx);
  }
}
