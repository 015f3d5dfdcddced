// Text runs: the character bytes after HT, SI, 0x89 or 0x8F become one text object at the
// current point, and the current point moves past the text (to the right, or down by the
// lines that CR LF pairs start).
//
// In an 8-bit coded file (glText 1) the text set sits in GL: a GL byte met by the driver starts
// a run of its own, which ends at any byte 0x80-0xFF and is kept when the file ends (that code
// has no closing shift); ESC ends every run there.
//
// The string is owned here for one run: 16-bit characters, grown by one character for each
// character taken so that the terminating 0 always fits, freed on every path.
#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_bytes.h"
#include "Common/nap_input.h"
#include "Common/nap_status.h"

namespace {

constexpr uint8_t kEndsRun8 = 0xD5;
constexpr char16_t kCarriageReturn = 0x0D;
constexpr char16_t kLineFeed = 0x0A;

// The string of one run.
struct TextRun {
  char16_t* chars;      // count characters, room for count + 1 (or 2 before the first)
  uint32_t count;       // characters taken, k
  int32_t lineBreaks;   // LFs whose preceding character in the run is CR
};

// How a run began: after a shift (HT, SI, 0x89, 0x8F), or with a GL byte of an 8-bit file.
enum class RunStart { kShift, kGlByte };

// True when b ends the run without being taken: SO, 0xD5, SUB, and the 8-bit command bytes.
// The 7-bit opcodes 0x20-0x3F are characters here. In an 8-bit coded file ESC ends every run,
// and C1 controls and the picture set (0x80-0xFF) end a GL run.
constexpr bool EndsRunIn(int32_t glText, RunStart start, uint8_t b) {
  if (b == kShiftOut || b == kEndsRun8 || b == kSubstitute || EndsTextAsCommand(b)) return true;
  if (glText != 1) return false;
  return b == kEscape || (start == RunStart::kGlByte && b >= 0x80);
}

// EndsRunIn as data, one row per kind of run: 7-bit, 8-bit after a shift, 8-bit GL.
struct TextRunEndTable {
  bool ends[3][256];
};

constexpr TextRunEndTable MakeTextRunEndTable() {
  TextRunEndTable t{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    t.ends[0][b] = EndsRunIn(0, RunStart::kShift, byte);
    t.ends[1][b] = EndsRunIn(1, RunStart::kShift, byte);
    t.ends[2][b] = EndsRunIn(1, RunStart::kGlByte, byte);
  }
  return t;
}

constexpr TextRunEndTable kTextRunEnds = MakeTextRunEndTable();

const bool* TextRunEnds(const NapInput* in, RunStart start) {
  if (in->glText != 1) return kTextRunEnds.ends[0];
  return kTextRunEnds.ends[start == RunStart::kGlByte ? 2 : 1];
}

// Each byte is the character of that code, except HT (7- and 8-bit), which is a space.
char16_t MapTextByte(uint8_t b) {
  return (b == 0x09 || b == 0x89) ? char16_t{0x20} : static_cast<char16_t>(b);
}

// Grows the string by one character and stores b, mapped, counting a CR LF line break.
// -1 when the string cannot grow (run->chars is then still the old block).
int32_t StoreCharacter(TextRun* run, uint8_t b) {
  const uint32_t room = run->count + 2;   // the new character and the terminating 0
  if (room > UINT32_MAX / sizeof(char16_t)) return kNapNoMemory;   // a run of 2^31 bytes
  auto* grown = static_cast<char16_t*>(
      NAPDESC_RESIZE(run->chars, room * static_cast<uint32_t>(sizeof(char16_t))));
  if (grown == nullptr) return kNapNoMemory;
  run->chars = grown;
  const char16_t c = MapTextByte(b);
  if (c == kLineFeed && run->count > 0 && run->chars[run->count - 1] == kCarriageReturn) {
    ++run->lineBreaks;
  }
  run->chars[run->count] = c;
  ++run->count;
  return kNapOk;
}

// Moves the current point past a run of k characters: right by (k + 1) character widths, or,
// after line breaks, down by (breaks + 1) character heights. Wraps modulo 2^32.
void AdvancePastText(NapContext* ctx, const TextRun& run) {
  // The attributes exist for the whole parse; without them (a call outside one) the field is
  // taken as empty, as the text builder takes it.
  const double charWidth = ctx->text != nullptr ? ctx->text->charWidth : 0.0;
  const double charHeight = ctx->text != nullptr ? ctx->text->charHeight : 0.0;
  if (run.lineBreaks == 0) {
    const double step = (static_cast<double>(run.count) + 1.0) * charWidth;
    ctx->currentX = WrapToInt32(int64_t{ctx->currentX} + TruncateToInt32(step));
  } else {
    const double step = (static_cast<double>(run.lineBreaks) + 1.0) * charHeight;
    ctx->currentY = WrapToInt32(int64_t{ctx->currentY} - TruncateToInt32(step));
  }
}

// Takes the run after readPosition; a GL run has already stored its first character. Adds the
// object and moves the current point. See CollectText for the results.
int32_t FinishRun(NapInput* in, const uint8_t* bytes, NapContext* ctx, TextRun* run,
                  RunStart start) {
  const bool* ends = TextRunEnds(in, start);
  for (;;) {
    const uint64_t pos = uint64_t{in->readPosition} + 1;
    if (!HasByte(in, pos)) {
      if (start == RunStart::kGlByte) break;   // no closing shift in the 8-bit code
      NAPDESC_FREE(run->chars);
      return kNapIncomplete;
    }
    const uint8_t b = ByteAt(in, bytes, pos);
    if (ends[b]) break;
    if (StoreCharacter(run, b) != kNapOk) {
      NAPDESC_FREE(run->chars);
      return kNapNoMemory;
    }
    in->readPosition += 1;
  }
  run->chars[run->count] = 0;

  if (run->count == 0) {
    NAPDESC_FREE(run->chars);
    return kNapOk;
  }
  const int32_t added = AddTextObject(ctx, run->chars);
  if (added == kNapOk) AdvancePastText(ctx, *run);
  NAPDESC_FREE(run->chars);
  return added;
}

// The string of a new run: room for 2 characters, the first 0; chars is null on failure.
TextRun NewRun() {
  TextRun run{static_cast<char16_t*>(NAPDESC_ALLOC(2, sizeof(char16_t))), 0, 0};
  if (run.chars != nullptr) run.chars[0] = 0;
  return run;
}

}  // namespace

// 1 when a text object was added or the run was empty; 0 when the file ends inside the run
// (nothing added); -1 when the string cannot be allocated or grown; otherwise AddTextObject's
// failure. The current point moves only after an object was added. readPosition rests on the
// last character taken (on the starting byte when none was).
int32_t CollectText(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  TextRun run = NewRun();
  if (run.chars == nullptr) return kNapNoMemory;
  return FinishRun(in, bytes, ctx, &run, RunStart::kShift);
}

// As CollectText, for a run whose first character is the GL byte at readPosition itself; the
// run is kept when the file ends inside it. readPosition rests on the last character taken.
int32_t CollectGlText(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  TextRun run = NewRun();
  if (run.chars == nullptr) return kNapNoMemory;
  if (StoreCharacter(&run, ByteAt(in, bytes, in->readPosition)) != kNapOk) {
    NAPDESC_FREE(run.chars);
    return kNapNoMemory;
  }
  return FinishRun(in, bytes, ctx, &run, RunStart::kGlByte);
}
