// WAIT in the faithful reading: a fixed byte 0x5C, then intervals of 0 to 63 tenths of a
// second each, added up. The drawing cannot pause; it marks the frame instead
// (Common/NAPDraw/builders_layers.h), so a replay holds the picture so far that long.
#include <cstdint>

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_status.h"

namespace {
constexpr uint8_t kWaitMark = 0x5C;   // without it the instruction is ignored
}  // namespace

// readPosition on the last operand byte. The frame's result; 1 without the mark.
int32_t PdiWaitFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t count = CountOperands(in, bytes);
  int64_t tenths = 0;
  for (int32_t k = 2; k <= count; ++k) tenths += FixedByte(in, bytes, count, k) & 0x3F;
  const bool marked = FixedByte(in, bytes, count, 1) == kWaitMark;
  in->readPosition += static_cast<uint32_t>(count);
  if (!marked) return kNapOk;
  return CutWaitFrames(ctx, tenths > INT32_MAX ? INT32_MAX : static_cast<int32_t>(tenths));
}
