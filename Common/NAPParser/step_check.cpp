// CheckStep: the rules seen from the driver (step_check.h). Every finding is placed where the
// step began; operands are decoded by the parser's own decoder (operands.h).
#include "Common/NAPParser/step_check.h"
#include "Common/nap_bytes.h"

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPParser/instruction_table.h"

namespace {

constexpr int32_t kTextRecord = -1;   // a listing record's a for a run of characters

// Bytes a walk passes over without a word: NUL and DEL are the standard's time fill.
bool IsFill(uint8_t b) { return b == 0x00 || b == 0x7F; }

// An operand byte where the driver expects an instruction: 0xC0-0xFF, and 0x40-0x7F where
// GL bytes are not text.
bool IsOperandByte(uint8_t b, int32_t glText) {
  if (b >= 0xC0) return true;
  return glText != 1 && b >= 0x40 && b <= 0x7E;
}

// The input at pos, so that the operand routines count from there.
NapInput InputAt(const NapInput* in, uint32_t pos) {
  NapInput at = *in;
  at.readPosition = pos;
  return at;
}

// The finals of the sets this reading draws (or keeps as macros and DRCS).
bool IsDrawnSet(uint8_t final) {
  switch (final) {
    case 0x42: case 0x7C: case 0x57: case 0x7D: case 0x7A: case 0x7B: return true;
    default: return false;
  }
}

// ESC at start: a sequence cut off, a designation of the empty set or of a set not drawn.
void CheckEscape(const NapInput* in, const uint8_t* bytes, NapContext* ctx, uint32_t start) {
  const uint64_t next = uint64_t{start} + 1;
  if (!HasByte(in, next)) {
    Emit(in, ctx, kRuleTruncatedEscape, start, 1, kEscape);
    return;
  }
  const uint8_t first = ByteAt(in, bytes, next);
  const uint32_t end = PastEscapeSequence(bytes, in->fileLength, start);
  const uint8_t last = ByteAt(in, bytes, uint64_t{end} - 1);
  const bool hasFinal = end > start + 1 && last >= 0x30 && last <= 0x7E;
  if (!hasFinal) {
    const bool intermediates = end > start + 1;
    if (intermediates || !HasByte(in, end)) {
      Emit(in, ctx, kRuleTruncatedEscape, start, end - start, kEscape);
    }
    return;
  }
  const uint8_t final = last;
  const auto length = end - start;
  const bool designation = first == 0x24 || (first >= 0x28 && first <= 0x2F);
  if (!designation) return;
  if (final == 0x7E) {
    Emit(in, ctx, kRuleNullDesignation, start, length, kEscape, final);
  } else if (first == 0x24 || !IsDrawnSet(final)) {
    Emit(in, ctx, kRuleSetNotDrawn, start, length, kEscape, final, first == 0x24 ? 1 : 0);
  }
}

// A single shift with nothing to shift: the file ends, or a control follows.
void CheckSingleShift(const NapInput* in, const uint8_t* bytes, NapContext* ctx,
                      uint32_t start, uint8_t b) {
  const uint64_t next = uint64_t{start} + 1;
  if (!HasByte(in, next) || (ByteAt(in, bytes, next) & 0x7F) < 0x20) {
    Emit(in, ctx, kRuleDanglingShift, start, 1, b);
  }
}

// The first operand's point is absolute: negative x or y lie off the unit screen.
void CheckAbsolute(const NapInput* in, const uint8_t* bytes, NapContext* ctx, uint32_t start,
                   uint8_t b, const InstructionInfo& info, int32_t run, int32_t len) {
  const int32_t whole = run / len;
  const int32_t checked = info.absolute == Absolute::kAll ? whole : (whole > 0 ? 1 : 0);
  for (int32_t i = 0; i < checked; ++i) {
    const uint32_t at = start + 1 + static_cast<uint32_t>(i * len);
    const OperandValue v = DecodeOperandOfLength(bytes + at, len);
    if (v.dx < 0 || v.dy < 0) {
      Emit(in, ctx, kRuleOffScreen, at, static_cast<uint32_t>(len), b, v.dx, v.dy);
      return;   // one a instruction
    }
  }
}

// POINT SET ABS and POINT SET REL: they move the drawing point and draw nothing.
bool IsPointSet(uint8_t b) { return (b & 0x7F) == 0x24 || (b & 0x7F) == 0x25; }

// A picture instruction's operands: a run cut inside an operand or short of what it needs, and
// the file's end inside it.
void CheckOperands(const NapInput* in, const uint8_t* bytes, NapContext* ctx, StepStart start,
                   uint8_t b, int32_t run) {
  const InstructionInfo& info = kInstructionTable[b];
  const bool atEnd = uint64_t{start.position} + 1 + static_cast<uint64_t>(run) >= in->fileLength;
  if ((b & 0x7F) == 0x23 && !atEnd && (run == 0 || (run > 1 && run < 1 + start.multiLength))) {
    Emit(in, ctx, kRuleBadTexture, start.position, static_cast<uint32_t>(run) + 1, b,
         run == 0 ? -1 : run);
  }
  if (info.shape != OperandShape::kMulti) {
    // An instruction that takes operands, and the file ends before the first.
    if (info.shape != OperandShape::kNone && run == 0 && atEnd && (b & 0x7F) != 0x20) {
      Emit(in, ctx, kRuleEndsInsideInstruction, start.position, 1, b, 0, 1);
    }
    return;
  }
  const int32_t len = start.multiLength > 0 ? start.multiLength : 1;
  const bool broken = run % len != 0 || run < info.minimum * len;
  if (run == 0 && info.minimum > 0 && (!atEnd || IsPointSet(b))) {
    // Nothing is lost: it does nothing, and a POINT SET at the end draws nothing after it.
    Emit(in, ctx, kRuleNoOperands, start.position, 1, b);
  } else if (broken) {
    Emit(in, ctx, atEnd ? kRuleEndsInsideInstruction : kRuleTruncatedInstruction,
         start.position, static_cast<uint32_t>(run) + 1, b, run, len);
  }
  if (info.absolute != Absolute::kNone && run >= len) {
    CheckAbsolute(in, bytes, ctx, start.position, b, info, run, len);
  }
}

// A byte of the table's that the reading passes over.
void CheckIgnored(const NapInput* in, NapContext* ctx, StepStart start, uint8_t b) {
  NapDiagnostics* d = ctx->diagnostics;
  if (IsPictureOpcode(b) && d->quietUntil > start.position) {
    Emit(in, ctx, kRuleNotInReading, start.position, d->quietUntil - start.position, b);
    return;
  }
  if (start.position < d->quietUntil || IsFill(b)) return;
  if (IsOperandByte(b, in->glText)) {
    Emit(in, ctx, kRuleOperandsWithoutOpcode, start.position, 1, -1, 1);
    return;
  }
  Emit(in, ctx, kRulePassedOver, start.position, 1, b, 1);
}

bool IsTop(const NapInput* in, const NapContext* ctx) {
  return ctx->faithful == nullptr || ctx->faithful->topInput == in;
}

// An instruction's record spans its opcode and operand run (handlers leave the read position
// anywhere in it); other steps span the bytes they took.
void ListStep(const NapInput* in, NapContext* ctx, StepStart start, StepKind kind, uint8_t b,
              uint32_t runEnd) {
  uint32_t end = in->readPosition < in->fileLength ? in->readPosition : in->fileLength;
  if (runEnd > start.position) end = runEnd;
  const uint32_t length = end > start.position ? end - start.position : 1;
  const int32_t a = kind == StepKind::kCharacter ? kTextRecord : start.multiLength;
  Emit(in, ctx, kRuleListed, start.position, length, b, a, start.singleLength);
}

}  // namespace

void CheckStep(const NapInput* in, const uint8_t* bytes, NapContext* ctx, StepStart start,
               StepKind kind, NapOp op) {
  if (!IsTop(in, ctx) || start.position >= in->fileLength) return;
  const uint8_t b = ByteAt(in, bytes, start.position);
  NapDiagnostics* d = ctx->diagnostics;
  // A picture instruction's operand run is its own, surplus operands included: the bytes
  // after it that no instruction claims are the operands without an opcode.
  const bool instruction = kind == StepKind::kEntry && IsPictureOpcode(b);
  int32_t run = 0;
  uint32_t runEnd = 0;
  if (instruction && start.position >= d->quietUntil) {
    const NapInput at = InputAt(in, start.position);
    run = CountOperands(&at, bytes);
    runEnd = start.position + 1 + static_cast<uint32_t>(run);
  }
  // A byte of the run before, met again (handlers leave the read position inside their
  // runs), is listed with its instruction.
  const bool ownRun = start.position < d->quietUntil && op == NapOp::kIgnore;
  if (d->listing == 1 && !ownRun) ListStep(in, ctx, start, kind, b, runEnd);
  if (runEnd > 0 && op != NapOp::kIgnore) {
    CheckOperands(in, bytes, ctx, start, b, run);
  }
  if (runEnd > 0) d->quietUntil = runEnd;
  if (b == kEscape) {
    CheckEscape(in, bytes, ctx, start.position);
    return;
  }
  if (ctx->faithful != nullptr && (b == kSingleShift2 || b == kSingleShift3)) {
    CheckSingleShift(in, bytes, ctx, start.position, b);
    return;
  }
  if (kind != StepKind::kEntry) return;
  if (op == NapOp::kIgnore) CheckIgnored(in, ctx, start, b);
}
