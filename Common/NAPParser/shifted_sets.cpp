// GR characters and the macro set shifted into GL or GR (shifted_sets.h).
#include "Common/NAPParser/shifted_sets.h"

#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_text.h"
#include "Common/NAPParser/macro_run.h"

namespace {

constexpr uint8_t kFirstGr = 0xA0;

// The set the byte b is drawn from by the shifts in force, or -1 when the shifts leave it to
// the table (GL characters and the PDI set).
int32_t ShiftedSetOf(const NapInput* in, const FaithfulText* t, uint8_t b) {
  if (b >= 0x20 && b <= 0x7F) return t->g[t->gl & 3] == kSetMacro ? kSetMacro : -1;
  if (b < kFirstGr || in->glText == -1) return -1;   // a 7-bit coded file has no GR
  const int32_t set = t->g[t->gr & 3];
  return set == kSetPdi ? -1 : set;
}

}  // namespace

bool TakeShiftedSetByte(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const uint8_t b = ByteAt(in, bytes, in->readPosition);
  const int32_t set = ShiftedSetOf(in, &ctx->faithful->text, b);
  if (set < 0) return false;
  in->readPosition += 1;
  // A failed character or macro never stops the walk; bounds met are noted in limitsMet.
  if (set == kSetMacro) {
    (void)InvokeMacro(in, ctx, b);
  } else {
    (void)DrawTextCharacter(ctx, set, b & 0x7F);
  }
  return true;
}
