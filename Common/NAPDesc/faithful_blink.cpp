// BLINK in the faithful reading, and the blinks' timeline on the page's clock (faithful_blink.h).
//
// BLINK: groups of a single value (the entry blinked to) and three fixed bytes (ON, OFF and a
// start delay, in tenths of BLINK: two ticks of the PC timer, faithful_state.h). The selected
// entry shows the blinked-to entry's colour for ON, then its own for OFF, over and over; a
// further group concerns the next entry in the standard's order. The delay counts from the
// later of the start of the blink defined last and the instruction itself (blinks a timer tick
// apart chain); the first blink starts at once, whatever its delay. ON of 0, or BLINK without
// operands, ends the selected entry's blinking; RESET can stop them all. In colour mode 0 no
// entry is selected: nothing.
//
// Time is the page's clock (faithful_state.h): the line's time for the bytes so far and the
// WAITs. The still picture is the screen a minute after the first byte (15 s after the last
// for a longer page), every blink in its phase at that moment (a period terminal never showed
// all of an animation's poses at once, nor none of them). How a WAIT shows the phases is
// faithful_wait_frames.cpp's.
#include "Common/NAPDesc/faithful_blink.h"

#include <cstdint>

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_status.h"

namespace {

bool OnAt(const BlinkRecord& b, int64_t t) {
  const int64_t period = int64_t{b.on} + b.off;
  if (b.on <= 0 || t < b.start) return false;
  return (t - b.start) % period < b.on;
}

void StopBlink(FaithfulState* s, int32_t entry) {
  int32_t kept = 0;
  for (int32_t i = 0; i < s->blinkCount; ++i) {
    if (s->blinks[i].entry != entry) s->blinks[kept++] = s->blinks[i];
  }
  s->blinkCount = kept;
}

int64_t LineMicros(int64_t bytes) {
  return bytes * kLineBitsPerByte * 1000000 / kLineBitsPerSecond;
}

// The clock once the first bytes of the file have come in.
int64_t ClockAfter(const FaithfulState* s, int64_t bytes) {
  const int64_t line = LineMicros(bytes) + s->lineDelay;
  return (line > s->clock ? line : s->clock) + kShownAfterMicros;
}

int64_t BytesReceived(const FaithfulState* s) {
  return s->topInput != nullptr ? int64_t{s->topInput->readPosition} + 1 : 0;
}

}  // namespace

void PhaseMapAt(const FaithfulState* s, int64_t t, RgbColor* out) {
  for (int32_t e = 0; e < kMostMapEntries; ++e) out[e] = s->finalMap[e];
  for (int32_t i = 0; i < s->blinkCount; ++i) {
    const BlinkRecord& b = s->blinks[i];
    if (OnAt(b, t)) out[b.entry] = out[b.to];
  }
}

int64_t NextBlinkChange(const BlinkRecord& b, int64_t t) {
  if (b.on <= 0 || b.off <= 0) return kNeverChanges;   // always on (or never): no change
  if (t < b.start) return b.start;
  const int64_t period = int64_t{b.on} + b.off;
  const int64_t base = b.start + (t - b.start) / period * period;
  return t < base + b.on ? base + b.on : base + period;
}

void HoldLineFor(FaithfulState* s, int64_t begin, int64_t micros) {
  s->clock = begin - kShownAfterMicros + micros;
  const int64_t held = s->clock - LineMicros(BytesReceived(s) + kLineBufferBytes);
  if (held > s->lineDelay) s->lineDelay = held;
}

int64_t PageClock(const FaithfulState* s) { return ClockAfter(s, BytesReceived(s)); }

void SetStillMap(FaithfulState* s, uint32_t length) {
  const int64_t last = ClockAfter(s, int64_t{length});
  const int64_t at = last + kStillAfterLastMicros > kStillAfterFirstMicros
                         ? last + kStillAfterLastMicros
                         : kStillAfterFirstMicros;
  PhaseMapAt(s, at, s->stillMap);
}

int32_t PdiBlinkFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  FaithfulState* s = ctx->faithful;
  const int32_t count = CountOperands(in, bytes);
  const int32_t sv = ctx->singleValueLength;
  const uint64_t first = uint64_t{in->readPosition} + 1;
  const auto op = [&](int32_t k) { return RunByte(bytes, first, count, k) & 0x3F; };
  in->readPosition += static_cast<uint32_t>(count);
  if (s->colorMode == 0) return kNapOk;
  int32_t entry = s->foreground;
  if (count == 0) StopBlink(s, entry);
  for (int32_t g = 0; g + sv + 3 <= count; g += sv + 3) {
    int32_t value = 0;
    for (int32_t i = 0; i < sv; ++i) value = (value << 6) | op(g + i);
    BlinkRecord b{entry, EntryOfSingleValue(value, sv, s->mapBits),
                  static_cast<int32_t>(op(g + sv) * kBlinkTenthMicros),
                  static_cast<int32_t>(op(g + sv + 1) * kBlinkTenthMicros), 0};
    const int64_t delay = op(g + sv + 2) * kBlinkTenthMicros;
    StopBlink(s, entry);
    if (b.on > 0 && s->blinkCount < kMaxBlinks) {
      const int64_t now = PageClock(s);
      const int64_t from = now / kTimerTickMicros > s->lastBlinkStart / kTimerTickMicros
                               ? now : s->lastBlinkStart;
      b.start = s->lastBlinkStart >= 0 ? from + delay : now;
      s->lastBlinkStart = b.start;
      s->blinks[s->blinkCount++] = b;
    }
    entry = NextEntry(entry, s->mapBits);
  }
  return kNapOk;
}
