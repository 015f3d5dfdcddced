// The macro store of the faithful reading: recording, forgetting and looking up bodies within
// their bounds (faithful_macro.h).
#include "Common/NAPDesc/faithful_macro.h"

#include "Common/NAPDesc/diagnostics.h"

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_status.h"

namespace {

MacroStore* StoreOf(const NapContext* ctx) {
  return ctx->faithful != nullptr ? ctx->faithful->macros : nullptr;
}

uint32_t KeptBytes(const MacroStore* m) {
  uint32_t kept = 0;
  for (int32_t i = 0; i < kMacroNames; ++i) kept += m->length[i];
  return kept;   // at most kMacroStoreLimit: every body kept fitted beside the others
}

// The kept body with the lowest offset at or above from, or -1.
int32_t LowestBodyFrom(const MacroStore* m, uint32_t from) {
  int32_t best = -1;
  for (int32_t i = 0; i < kMacroNames; ++i) {
    if (m->length[i] == 0 || m->offset[i] < from) continue;
    if (best < 0 || m->offset[i] < m->offset[best]) best = i;
  }
  return best;
}

// Moves the kept bodies down over the forgotten ones, in the order they lie, so that the free
// space is one run at the end. Only between walks' steps at file level: no body is running.
void CompactBodies(MacroStore* m) {
  uint32_t cursor = 0;
  for (int32_t i = LowestBodyFrom(m, 0); i >= 0; i = LowestBodyFrom(m, cursor)) {
    const uint32_t from = m->offset[i];
    for (uint32_t k = 0; k < m->length[i]; ++k) m->bytes[cursor + k] = m->bytes[from + k];
    m->offset[i] = cursor;
    cursor += m->length[i];
  }
  m->used = cursor;
}

}  // namespace

void ReleaseMacroBytes(MacroStore* m) {
  if (m->bytes != nullptr) NAPDESC_FREE(m->bytes);
  m->bytes = nullptr;
}

void ClearMacros(MacroStore* m) {
  for (int32_t i = 0; i < kMacroNames; ++i) {
    m->offset[i] = 0;
    m->length[i] = 0;
    m->recordedByDefp[i] = 0;
    m->running[i] = 0;
  }
  m->used = 0;
  m->depth = 0;
  m->cancelled = 0;
  m->expanded = 0;
  m->recordingName = -1;
  m->recordingStart = 0;
}

void DeleteAllMacros(NapContext* ctx) {
  MacroStore* m = StoreOf(ctx);
  if (m == nullptr) return;
  for (int32_t i = 0; i < kMacroNames; ++i) {
    m->length[i] = 0;
    m->recordedByDefp[i] = 0;
  }
  if (m->depth == 0) m->used = 0;   // running bodies keep their bytes until they end
}

int32_t DefineMacro(NapContext* ctx, uint8_t name, const uint8_t* body, uint32_t length) {
  MacroStore* m = StoreOf(ctx);
  if (m == nullptr || name < kFirstMacroName || name >= kFirstMacroName + kMacroNames) {
    return kNapOk;   // a name outside the macro set keeps nothing
  }
  const int32_t slot = name - kFirstMacroName;
  m->length[slot] = 0;
  m->recordedByDefp[slot] = 0;
  if (length == 0) return kNapOk;
  if (length > kMacroBodyLimit) {
    NoteLimit(ctx, kLimitMacroBody);
    return kNapIncomplete;
  }
  if (length > kMacroStoreLimit - KeptBytes(m)) {
    NoteLimit(ctx, kLimitMacroStore);
    return kNapIncomplete;
  }
  if (m->bytes == nullptr) {
    m->bytes = static_cast<uint8_t*>(NAPDESC_ALLOC(kMacroStoreLimit, 1));
    if (m->bytes == nullptr) return kNapNoMemory;
  }
  if (length > kMacroStoreLimit - m->used) CompactBodies(m);
  for (uint32_t k = 0; k < length; ++k) m->bytes[m->used + k] = body[k];
  m->offset[slot] = m->used;
  m->length[slot] = length;
  m->used += length;
  return kNapOk;
}

const uint8_t* MacroBody(const NapContext* ctx, uint8_t name, uint32_t* length) {
  *length = 0;
  const MacroStore* m = StoreOf(ctx);
  if (m == nullptr || m->bytes == nullptr) return nullptr;
  if (name < kFirstMacroName || name >= kFirstMacroName + kMacroNames) return nullptr;
  const int32_t slot = name - kFirstMacroName;
  if (m->length[slot] == 0) return nullptr;
  *length = m->length[slot];
  return m->bytes + m->offset[slot];
}

namespace {

// name's slot in the store, or -1 for a name outside the macro set (or no store).
int32_t SlotOf(const MacroStore* m, uint8_t name) {
  if (m == nullptr || name < kFirstMacroName || name >= kFirstMacroName + kMacroNames) return -1;
  return name - kFirstMacroName;
}

}  // namespace

void MarkDefpBody(NapContext* ctx, uint8_t name) {
  MacroStore* m = StoreOf(ctx);
  const int32_t slot = SlotOf(m, name);
  if (slot >= 0 && m->length[slot] > 0) m->recordedByDefp[slot] = 1;
}

bool DefpRunning(const NapContext* ctx, uint8_t name) {
  const MacroStore* m = StoreOf(ctx);
  const int32_t slot = SlotOf(m, name);
  return slot >= 0 && m->recordedByDefp[slot] == 1 && m->running[slot] == 1;
}

void NoteRunning(NapContext* ctx, uint8_t name, uint8_t running) {
  MacroStore* m = StoreOf(ctx);
  const int32_t slot = SlotOf(m, name);
  // A body deleted while it runs (RESET in it) still ends: the mark is cleared whatever.
  if (slot >= 0 && (running == 0 || m->recordedByDefp[slot] == 1)) m->running[slot] = running;
}

void NoteLimit(NapContext* ctx, int32_t limit) {
  if (ctx->faithful == nullptr) return;
  if ((ctx->faithful->limitsMet & limit) == 0) {
    EmitHere(ctx, limit == kLimitMacroDepth ? kRuleMacroTooDeep : kRuleLimitMet, -1, limit, 0);
  }
  ctx->faithful->limitsMet |= limit;
}

bool WalkHalted(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  if (s == nullptr) return false;
  // Once the draw walk's objects are spent nothing more it does can be kept.
  const int32_t halting =
      kLimitExpansion | kLimitWork | (s->walk == kWalkDraw ? kLimitObjects : 0);
  return (s->limitsMet & halting) != 0 || s->repaintHalted == 1;
}
