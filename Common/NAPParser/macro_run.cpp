// Macro definitions, invocations and CAN as the driver meets them (macro_run.h); the store
// and its bounds are Common/NAPDesc/faithful_macro.h.
#include "Common/NAPParser/macro_run.h"
#include "Common/nap_bytes.h"

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPParser/dispatch.h"
#include "Common/NAPParser/drcs_run.h"
#include "Common/nap_status.h"

namespace {

// The definition controls' codes, in the order of their bytes 0x80-0x85.
constexpr int32_t kDefMacro = 0;
constexpr int32_t kDefpMacro = 1;
constexpr int32_t kDeftMacro = 2;
constexpr int32_t kDefDrcs = 3;
constexpr int32_t kDefTexture = 4;
constexpr int32_t kEnd = 5;

MacroStore* StoreOf(const NapContext* ctx) {
  return ctx->faithful != nullptr ? ctx->faithful->macros : nullptr;
}

// The definition control at pos and its length in *len, or -1.
int32_t DefinitionControlAt(const NapInput* in, const uint8_t* bytes, uint64_t pos,
                            uint32_t* len) {
  if (!HasByte(in, pos)) return -1;
  const uint8_t b = ByteAt(in, bytes, pos);
  if (b >= 0x80 && b <= 0x85) {
    *len = 1;
    return b - 0x80;
  }
  const uint8_t next = ByteAt(in, bytes, pos + 1);
  if (b == kEscape && HasByte(in, pos + 1) && next >= 0x40 && next <= 0x45) {
    *len = 2;
    return next - 0x40;
  }
  return -1;
}

// The end of the body that begins at pos: the position of the next END or DEF control, or
// the end of the file.
uint64_t BodyEnd(const NapInput* in, const uint8_t* bytes, uint64_t pos) {
  while (pos < in->fileLength) {
    uint32_t len = 0;
    if (DefinitionControlAt(in, bytes, pos, &len) >= kDefMacro) return pos;
    ++pos;
  }
  return in->fileLength;
}

// A DEFP body that has been arriving up to end is kept.
void EndRecording(NapContext* ctx, const uint8_t* bytes, uint64_t end) {
  MacroStore* m = StoreOf(ctx);
  if (m == nullptr || m->recordingName < 0) return;
  const uint32_t start = m->recordingStart;
  const uint32_t length = end > start ? static_cast<uint32_t>(end - start) : 0;
  const auto name = static_cast<uint8_t>(m->recordingName);
  m->recordingName = -1;
  (void)DefineMacro(ctx, name, bytes + start, length);   // a refusal is noted in limitsMet
  MarkDefpBody(ctx, name);
}

// The macro set's name byte: GR bytes name the same macros as their GL twins.
uint8_t NameOf(uint8_t b) { return static_cast<uint8_t>(b & 0x7F); }

// The file ends inside a definition's body: no END or other control closes it.
void NoteUnterminated(const NapInput* in, NapContext* ctx, int32_t code, uint64_t end) {
  if (end < in->fileLength) return;
  Emit(in, ctx, kRuleUnterminatedDefinition, in->readPosition,
       in->fileLength - in->readPosition, 0x80 + code, code);
}

// A definition's name: a character 0x20-0x7F (or its GR twin); DEF TEXTURE's one of A-D.
void CheckDefinitionName(const NapInput* in, const uint8_t* bytes, NapContext* ctx,
                         int32_t code, uint64_t pos) {
  if (ctx->diagnostics == nullptr) return;
  const int32_t name = HasByte(in, pos) ? ByteAt(in, bytes, pos) : -1;
  const int32_t base = name & 0x7F;
  const bool bad = name < 0 || base < kFirstMacroName ||
                   (code == kDefTexture && (base < 0x41 || base > 0x44));
  if (bad) Emit(in, ctx, kRuleBadDefinition, in->readPosition, 1, 0x80 + code, name, code);
}

}  // namespace

int32_t InvokeMacro(NapInput* in, NapContext* ctx, uint8_t name) {
  MacroStore* m = StoreOf(ctx);
  if (m == nullptr || m->recordingName == NameOf(name) || DefpRunning(ctx, NameOf(name))) {
    return kNapOk;   // a DEFP macro does not run inside itself
  }
  uint32_t length = 0;
  const uint8_t* body = MacroBody(ctx, NameOf(name), &length);
  if (body == nullptr) {
    // Every reader calls with readPosition past the name byte.
    const uint32_t at = in->readPosition > 0 ? in->readPosition - 1 : 0;
    Emit(in, ctx, kRuleUndefinedMacro, at, 1, name, NameOf(name));
    return kNapOk;
  }
  if (m->depth >= kMacroDepthLimit) {
    NoteLimit(ctx, kLimitMacroDepth);
    return kNapIncomplete;
  }
  NapInput run = *in;
  run.fileLength = length;
  run.readPosition = 0;
  m->depth += 1;
  NoteRunning(ctx, NameOf(name), 1);
  while (run.readPosition < run.fileLength && m->cancelled == 0 && !WalkHalted(ctx)) {
    if (m->expanded >= kExpansionLimit) {
      NoteLimit(ctx, kLimitExpansion);
      break;
    }
    const uint32_t before = run.readPosition;
    DispatchByte(&run, body, ctx);
    const uint32_t end = run.readPosition < length ? run.readPosition : length;
    m->expanded += end - before;
  }
  NoteRunning(ctx, NameOf(name), 0);
  m->depth -= 1;
  if (m->depth == 0) m->cancelled = 0;
  in->glText = run.glText;
  return WalkHalted(ctx) ? kNapIncomplete : kNapOk;
}

bool TakeDefinitionControl(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  MacroStore* m = StoreOf(ctx);
  uint32_t len = 0;
  const int32_t code = DefinitionControlAt(in, bytes, in->readPosition, &len);
  if (m == nullptr || m->depth > 0 || code < kDefMacro) return false;
  EndRecording(ctx, bytes, in->readPosition);
  uint64_t pos = uint64_t{in->readPosition} + len;
  if (code == kDefDrcs) {
    bool takesByte = false;
    const int32_t drcsCode = DrcsCodeAt(in, bytes, ctx, pos, &takesByte);
    if (takesByte) ++pos;
    const uint64_t bodyEnd = BodyEnd(in, bytes, pos);
    NoteUnterminated(in, ctx, code, bodyEnd);
    RunDrcsDefinition(in, bytes, ctx, drcsCode, pos, bodyEnd);
    in->readPosition = static_cast<uint32_t>(bodyEnd);   // the ending control is dispatched next
    return true;
  }
  CloseDrcsDefinitions(ctx);
  if (code == kEnd) {
    in->readPosition = static_cast<uint32_t>(pos);
    return true;
  }
  const uint8_t name = ByteAt(in, bytes, pos);
  CheckDefinitionName(in, bytes, ctx, code, pos);
  pos = HasByte(in, pos) ? pos + 1 : pos;
  if (code == kDefpMacro) {
    m->recordingName = name;   // the body is dispatched as it arrives
    m->recordingStart = static_cast<uint32_t>(pos);
    in->readPosition = static_cast<uint32_t>(pos);
    return true;
  }
  const uint64_t end = BodyEnd(in, bytes, pos);
  NoteUnterminated(in, ctx, code, end);
  if (code == kDefMacro || code == kDeftMacro) {
    (void)DefineMacro(ctx, name, bytes + pos, static_cast<uint32_t>(end - pos));   // noted
  }
  if (code == kDefTexture) {
    DefinePattern(ctx, (name & 0x7F) - 0x41, bytes + pos, static_cast<uint32_t>(end - pos), in->glText);
  }
  in->readPosition = static_cast<uint32_t>(end);   // the ending control is dispatched next
  return true;
}

bool TakeMacroSetBytes(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  MacroStore* m = StoreOf(ctx);
  if (m == nullptr) return false;
  const uint8_t b = ByteAt(in, bytes, in->readPosition);
  if (b == kCancel) {
    if (m->depth > 0) m->cancelled = 1;
    in->readPosition += 1;
    return true;
  }
  // The G-sets are the text reader's: its designations (faithful_text_controls.cpp) and
  // resets say which holds the macro set.
  const int32_t g = b == kSingleShift2 ? 2 : b == kSingleShift3 ? 3 : -1;
  const uint64_t at = uint64_t{in->readPosition} + 1;
  if (g < 0 || ctx->faithful->text.g[g] != kSetMacro || !HasByte(in, at)) return false;
  const uint8_t name = ByteAt(in, bytes, at);
  if (NameOf(name) < kFirstMacroName) return false;   // a control: the shift is spent on it
  in->readPosition = static_cast<uint32_t>(at + 1);
  (void)InvokeMacro(in, ctx, name);   // bounds met are noted in limitsMet
  return true;
}

void FinishDefinitions(const NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  MacroStore* m = StoreOf(ctx);
  if (m != nullptr && m->recordingName >= 0) {
    Emit(in, ctx, kRuleUnterminatedDefinition, m->recordingStart,
         in->fileLength - m->recordingStart, 0x80 + kDefpMacro, kDefpMacro);
    EndRecording(ctx, bytes, in->fileLength);
  }
}
