// The faithful reading's text instructions and controls: TEXT and FIELD, the cursor's C0
// controls, the C1 text controls (in their one-byte form or as ESC and 0x40-0x5F), the
// designation of G-sets and the shifts, and the characters of GL.
//
// Read-position contract as handlers.h: on entry readPosition rests on the byte that selected
// the handler; it is left on the last byte consumed.
#include <cmath>

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_text.h"
#include "Common/nap_status.h"

namespace {

constexpr int32_t kSpace = 0x20;
constexpr int32_t kMostRepeats = 1024;   // REPEAT TO EOL on a line that never ends

FaithfulText* TextOf(NapContext* ctx) { return &ctx->faithful->text; }

// The character field from a multi-value operand of which only taken bytes are present.
void TakeField(NapInput* in, const uint8_t* bytes, NapContext* ctx, int32_t taken) {
  const int32_t len = ctx->multiValueLength;
  uint8_t operand[8] = {};   // len <= 8
  CopyShortOperand(in, bytes, taken, len, operand);
  DecodeMultiValueBytes(operand, len, ctx);
  if (ctx->deltaX != 0 && ctx->deltaY != 0) {   // an empty field would draw nothing at all
    ctx->text->charWidth = std::abs(ctx->deltaX);
    ctx->text->charHeight = std::abs(ctx->deltaY);
  }
  in->readPosition += static_cast<uint32_t>(taken);
}

// The character field of a C1 size control (fractions of the unit screen).
void SetFieldSize(NapContext* ctx, double width, double height) {
  ctx->text->charWidth = width * kUnitScreen;
  ctx->text->charHeight = height * kUnitScreen;
}

int32_t RepeatLast(NapContext* ctx, int32_t times) {
  const FaithfulText* t = TextOf(ctx);
  if (t->lastCode == 0) return kNapOk;
  int32_t result = kNapOk;
  for (int32_t i = 0; i < times && !WalkHalted(ctx); ++i) {
    const int32_t r = DrawTextCharacter(ctx, t->lastSet, t->lastCode);
    if (r != kNapOk) result = r;
  }
  return result;
}

int32_t RepeatToLineEnd(NapContext* ctx) {
  const FaithfulText* t = TextOf(ctx);
  if (t->lastCode == 0) return kNapOk;
  int32_t result = kNapOk;
  for (int32_t i = 0; i < kMostRepeats && !WalkHalted(ctx); ++i) {
    SyncCursor(ctx);
    if (PastLineEnd(ctx, FixedAdvance(ctx))) break;
    const int32_t r = DrawTextCharacter(ctx, t->lastSet, t->lastCode);
    if (r != kNapOk) result = r;
  }
  return result;
}

// A C1 control by its 7-bit final (0x40-0x5F). REPEAT takes its count byte. The definition
// controls (0x40-0x45) are the driver's; blink, protection, cursor styles and device controls
// have no text effect here.
int32_t ApplyC1(NapInput* in, const uint8_t* bytes, NapContext* ctx, uint8_t final) {
  FaithfulText* t = TextOf(ctx);
  switch (final) {
    case 0x46: {
      // The count 0x40-0x7F (0xC0-0xFF in an 8-bit coded file): 0 to 63 more.
      const uint8_t count = ByteAt(in, bytes, uint64_t{in->readPosition} + 1) & 0x7F;
      if (!HasByte(in, uint64_t{in->readPosition} + 1) || count < 0x40) {
        Emit(in, ctx, kRuleBadRepeat, in->readPosition, 1, 0x86, -1);
        return kNapNoOperands;
      }
      if (t->lastCode == 0) Emit(in, ctx, kRuleBadRepeat, in->readPosition, 2, 0x86, count);
      in->readPosition += 1;
      if (!GlHoldsCharacters(ctx)) t->gl = 0;
      return RepeatLast(ctx, count - 0x40);
    }
    case 0x47: return RepeatToLineEnd(ctx);
    case 0x48: t->reverse = 1; break;
    case 0x49: t->reverse = 0; break;
    case 0x4A: SetFieldSize(ctx, 1.0 / 80, 5.0 / 128); break;
    case 0x4B: SetFieldSize(ctx, 1.0 / 32, 3.0 / 64); break;
    case 0x4C: SetFieldSize(ctx, 1.0 / 40, 5.0 / 128); break;
    case 0x4D: SetFieldSize(ctx, 1.0 / 40, 5.0 / 64); break;
    case 0x4F: SetFieldSize(ctx, 1.0 / 20, 5.0 / 64); break;
    case 0x55: t->wordWrap = 1; break;
    case 0x56: t->wordWrap = 0; break;
    case 0x57: t->scroll = 1; break;
    case 0x58: t->scroll = 0; break;
    case 0x59: t->underline = 1; break;
    case 0x5A: t->underline = 0; break;
    default: break;
  }
  return kNapOk;
}

// The set a designation's final byte names; -1 for one not known (the G-set keeps its set).
int32_t SetOfFinal(uint8_t final) {
  switch (final) {
    case 0x42: return kSetPrimary;
    case 0x7C: return kSetSupplementary;
    case 0x57: return kSetPdi;
    case 0x7D: return kSetMosaic;
    case 0x7A: return kSetMacro;
    case 0x7B: return kSetDrcs;
    default: return -1;
  }
}

// A multi-byte set: JIS C 6226 (0x40) and JIS X 0208 (0x42) are drawn and reported as the
// kanji they code; any other shows the replacement box.
int32_t MultiByteSetOfFinal(uint8_t final) {
  return final == 0x40 || final == 0x42 ? kSetJis : kSetUnknown;
}

// The G-set an intermediate byte 0x28-0x2F designates.
int32_t GSetOfIntermediate(uint8_t b) {
  if (b == 0x28) return 0;
  if (b == 0x29 || b == 0x2D) return 1;
  if (b == 0x2A || b == 0x2E) return 2;
  if (b == 0x2B || b == 0x2F) return 3;
  return -1;
}

// ESC, an intermediate, perhaps the tolerated 0x20, and the final: the G-set takes the set.
// A multi-byte set (ESC 0x24, then the G-set's intermediate, or none for G0) is JIS X 0208
// with the final 0x40 or 0x42 (two bytes a character); any other shows the replacement box.
// readPosition on the final (or on the last byte there is when the file ends).
void Designate(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  uint64_t pos = uint64_t{in->readPosition} + 1;
  const bool multiByte = ByteAt(in, bytes, pos) == 0x24;
  if (multiByte) ++pos;
  int32_t g = GSetOfIntermediate(ByteAt(in, bytes, pos));
  if (g >= 0) {
    ++pos;
  } else if (multiByte) {
    g = 0;
  }
  if (ByteAt(in, bytes, pos) == 0x20) ++pos;
  if (!HasByte(in, pos)) {
    in->readPosition = static_cast<uint32_t>(pos - 1);
    return;
  }
  const uint8_t final = ByteAt(in, bytes, pos);
  const int32_t set = multiByte ? MultiByteSetOfFinal(final) : SetOfFinal(final);
  if (g >= 0 && set >= 0) TextOf(ctx)->g[g] = set;
  TextOf(ctx)->jisFirst = 0;
  in->readPosition = static_cast<uint32_t>(pos);
}

// Draws the byte after a single shift from G-set g; the byte is consumed.
int32_t SingleShift(NapInput* in, const uint8_t* bytes, NapContext* ctx, int32_t g) {
  const uint64_t at = uint64_t{in->readPosition} + 1;
  if (!HasByte(in, at)) return kNapIncomplete;
  const int32_t code = ByteAt(in, bytes, at) & 0x7F;
  if (code < kSpace) return kNapOk;   // a control: dispatched next
  in->readPosition += 1;
  const int32_t set = TextOf(ctx)->g[g];
  if (set == kSetPdi || set == kSetMacro) return kNapOk;   // not characters
  return DrawTextCharacter(ctx, set, code);
}

// The step of the word starting at pos (GL bytes up to the next space or control), for WORD
// WRAP: fixed fields, as the line's end is judged by them.
double WordStep(const NapInput* in, const uint8_t* bytes, const NapContext* ctx, uint64_t pos) {
  int32_t n = 0;
  while (HasByte(in, pos + static_cast<uint64_t>(n)) && n < kMostRepeats) {
    const uint8_t b = ByteAt(in, bytes, pos + static_cast<uint64_t>(n));
    if (b <= kSpace || b >= 0x7F) break;
    ++n;
  }
  return FixedAdvance(ctx) * n;
}

}  // namespace

bool GlHoldsCharacters(const NapContext* ctx) {
  const FaithfulText* t = &ctx->faithful->text;
  const int32_t set = t->g[t->gl & 3];
  return set != kSetPdi && set != kSetMacro;
}

int32_t PdiTextFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  FaithfulText* t = TextOf(ctx);
  const int32_t count = CountOperands(in, bytes);
  if (count >= 1) {
    const uint8_t first = FixedByte(in, bytes, count, 1);
    t->spacing = (first >> 4) & 3;
    t->path = (first >> 2) & 3;
    t->rotation = first & 3;
  }
  if (count >= 2) {
    const uint8_t second = FixedByte(in, bytes, count, 2);
    t->coupling = (second >> 2) & 3;
    t->rowSpacing = second & 3;
  }
  const int32_t fixed = count < 2 ? count : 2;
  in->readPosition += static_cast<uint32_t>(fixed);
  const int32_t rest = count - fixed;
  const int32_t len = ctx->multiValueLength;
  if (rest > 0) TakeField(in, bytes, ctx, rest < len ? rest : len);
  return kNapOk;
}

// FIELD: origin and size, size only (origin at the drawing point), or none (the display).
// The drawing point moves to the origin, and the cursor with it: text starts on the area's
// lowest row, and a line feed from there wraps to its first (the order pages rely on).
int32_t PdiFieldFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  FaithfulText* t = TextOf(ctx);
  const int32_t n = CountOperands(in, bytes) / ctx->multiValueLength;
  double x = ctx->currentX;
  double y = ctx->currentY;
  if (n == 0) {
    t->areaLeft = 0;
    t->areaBottom = 0;
    t->areaRight = kUnitScreen;
    t->areaTop = kDisplayHeight;
    x = 0;
    y = 0;
  } else {
    if (n >= 2) {
      (void)DecodeMultiValue(in, bytes, ctx);   // always 1
      x = ctx->deltaX;
      y = ctx->deltaY;
    }
    (void)DecodeMultiValue(in, bytes, ctx);
    // A field of negative width leaves the lines the display's width, from its left edge:
    // PP3 starts each line there after CR and wraps none at the field (the width e3 c1 c0,
    // -1, of pages whose every line starts at the left edge, among them).
    const bool fullWidth = ctx->deltaX < 0;
    t->areaLeft = fullWidth ? 0 : x;
    t->areaRight = fullWidth ? kUnitScreen : x + ctx->deltaX;
    t->areaBottom = std::fmin(y, y + ctx->deltaY);
    t->areaTop = std::fmax(y, y + ctx->deltaY);
  }
  // The same area is the active field of INCREMENTAL POINT (its lower left corner and size).
  FaithfulState* s = ctx->faithful;
  s->fieldX = TruncateToInt32(t->areaLeft);
  s->fieldY = TruncateToInt32(t->areaBottom);
  s->fieldWidth = TruncateToInt32(t->areaRight - t->areaLeft);
  s->fieldHeight = TruncateToInt32(t->areaTop - t->areaBottom);
  ctx->currentX = TruncateToInt32(x);
  ctx->currentY = TruncateToInt32(y);
  NoteDrawingPointSet(ctx);
  return kNapOk;
}

int32_t PdiTextControlFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const uint8_t b = ByteAt(in, bytes, in->readPosition);
  FaithfulText* t = TextOf(ctx);
  switch (b) {
    case 0x08: CursorBack(ctx); break;
    case 0x09: CursorForward(ctx); break;
    case 0x0A: CursorDown(ctx); break;
    case 0x0B: CursorUp(ctx); break;
    case 0x0D: CursorLineStart(ctx); break;
    case 0x0E: t->gl = 1; break;
    case 0x0F:
      t->gl = 0;
      if (in->glText == 0) in->glText = -1;   // SI's text is 7-bit coded from here on
      break;
    case 0x19: return SingleShift(in, bytes, ctx, 2);
    case 0x1D: return SingleShift(in, bytes, ctx, 3);
    case 0x1C: {
      const uint64_t at = uint64_t{in->readPosition} + 1;
      if (!HasByte(in, at + 1)) return kNapNoOperands;
      const int32_t row = (ByteAt(in, bytes, at) & 0x7F) - kSpace;
      const int32_t column = (ByteAt(in, bytes, at + 1) & 0x7F) - kSpace;
      in->readPosition += 2;
      CursorToRowColumn(ctx, row < 0 ? 0 : row, column < 0 ? 0 : column);
      break;
    }
    case 0x1E: CursorHome(ctx); break;
    default:
      if (b >= 0x80 && b <= 0x9F) return ApplyC1(in, bytes, ctx, static_cast<uint8_t>(b - 0x40));
      break;
  }
  return kNapOk;
}

int32_t PdiEscapeFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const uint64_t at = uint64_t{in->readPosition} + 1;
  if (!HasByte(in, at)) return kNapIncomplete;
  const uint8_t next = ByteAt(in, bytes, at);
  FaithfulText* t = TextOf(ctx);
  if (GSetOfIntermediate(next) >= 0 || next == 0x24) {
    Designate(in, bytes, ctx);
    return kNapOk;
  }
  in->readPosition += 1;
  switch (next) {
    case 0x6E: t->gl = 2; break;
    case 0x6F: t->gl = 3; break;
    case 0x7E: t->gr = 1; break;
    case 0x7D: t->gr = 2; break;
    case 0x7C: t->gr = 3; break;
    default:
      if (next >= 0x40 && next <= 0x5F) return ApplyC1(in, bytes, ctx, next);
      // Other escape sequences (their ESC at readPosition - 1) are passed over; readPosition
      // on their last byte.
      in->readPosition = PastEscapeSequence(bytes, in->fileLength, in->readPosition - 1) - 1;
      break;
  }
  if ((t->gl == 2 || t->gl == 3) && in->glText == 0) in->glText = -1;
  return kNapOk;
}

int32_t PdiGlCharacterFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  FaithfulText* t = TextOf(ctx);
  const int32_t code = ByteAt(in, bytes, in->readPosition) & 0x7F;
  const int32_t set = t->g[t->gl & 3];
  if (t->wordWrap == 1 && code > kSpace && (t->lastCode == kSpace || t->lastCode == 0)) {
    SyncCursor(ctx);
    if (PastLineEnd(ctx, WordStep(in, bytes, ctx, in->readPosition))) {
      CursorLineStart(ctx);
      CursorDown(ctx);
    }
  }
  return DrawTextCharacter(ctx, set, code);
}
