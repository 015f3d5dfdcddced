// BLINK in the faithful reading, and its phases in a replay.
//
// BLINK: groups of a single value (the entry blinked to) and three fixed bytes (ON, OFF and a
// start delay, tenths of a second). The selected entry shows the blinked-to entry's colour for
// ON, then its own for OFF, over and over; a further group concerns the next entry in the
// standard's order. The delay counts from the start of the blink defined last (the first from
// the moment of the instruction). ON of 0, or BLINK without operands, ends the selected
// entry's blinking; RESET can stop them all. In colour mode 0 no entry is selected: nothing.
//
// Time is the page's clock (standard_state.h): the line's time for the bytes so far and the
// WAITs. The still picture is the screen once the last byte has come in, every blink in its
// phase at that moment (a period terminal never showed all of an animation's poses at once,
// nor none of them). A replay shows the phases where the file waits: a WAIT that holds while
// entries blink cuts a frame at every change of the colours they show, and each such frame
// draws the picture so far once more in that phase's colours (a repaint walk of the driver
// from the file's start to this WAIT: a frame can only add to the picture, and a colour map
// entry's pixels cannot be recoloured in place). At the WAIT's end the picture is drawn once
// more in the still picture's colours, so the drawing goes on in them. A page cuts at most kBlinkPhaseFrames of them,
// and only while its allowance of objects can still take two more copies of the picture and
// the repaints' walks stay within kRepaintBytes (standard_state.h).
#include <cstdint>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/standard_macro.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builders_layers.h"
#include "Common/nap_status.h"

namespace {

constexpr int64_t kNever = INT64_MAX;
constexpr int32_t kMaxChanges = 64;   // phase changes looked at in one WAIT

bool OnAt(const BlinkRecord& b, int64_t t) {
  const int64_t period = int64_t{b.on} + b.off;
  if (b.on <= 0 || t < b.start) return false;
  return (t - b.start) % period < b.on;
}

// The colours every entry shows at time t: the final map with the blinks that are on applied
// in the order defined (one can take the colour another has just given).
void PhaseMapAt(const StandardState* s, int64_t t, RgbColor* out) {
  for (int32_t e = 0; e < kMostMapEntries; ++e) out[e] = s->finalMap[e];
  for (int32_t i = 0; i < s->blinkCount; ++i) {
    const BlinkRecord& b = s->blinks[i];
    if (OnAt(b, t)) out[b.entry] = out[b.to];
  }
}

// The first time after t at which blink b changes between on and off, or kNever.
int64_t NextChange(const BlinkRecord& b, int64_t t) {
  if (b.on <= 0 || b.off <= 0) return kNever;   // always on (or never): no change
  if (t < b.start) return b.start;
  const int64_t period = int64_t{b.on} + b.off;
  const int64_t base = b.start + (t - b.start) / period * period;
  return t < base + b.on ? base + b.on : base + period;
}

bool SameMap(const RgbColor* a, const RgbColor* b) {
  for (int32_t e = 0; e < kMostMapEntries; ++e) {
    if (a[e].red != b[e].red || a[e].green != b[e].green || a[e].blue != b[e].blue) return false;
  }
  return true;
}

void StopBlink(StandardState* s, int32_t entry) {
  int32_t kept = 0;
  for (int32_t i = 0; i < s->blinkCount; ++i) {
    if (s->blinks[i].entry != entry) s->blinks[kept++] = s->blinks[i];
  }
  s->blinkCount = kept;
}

// The bytes a repaint to here processes: the file up to the draw walk's place and the macro
// bytes it has run so far.
int64_t RepaintCost(const StandardState* s) {
  const int64_t file = s->topInput != nullptr ? int64_t{s->topInput->readPosition} + 1 : 0;
  return file + (s->macros != nullptr ? int64_t{s->macros->expanded} : 0);
}

// Room for a repaint: the picture so far, twice more, within what the load may still add, and
// its walk within the bytes the repaints may still process.
bool RoomForRepaint(const StandardState* s) {
  const int64_t used = s->objectsAllowed - s->objectsLeft;
  return s->phaseFramesLeft > 0 && s->objectsLeft >= 2 * used + 2 &&
         RepaintCost(s) <= s->repaintBytesLeft;
}

// The picture so far drawn again in the colours of map.
int32_t Repaint(NapContext* ctx, const RgbColor* map) {
  StandardState* s = ctx->standard;
  for (int32_t e = 0; e < kMostMapEntries; ++e) s->phaseMap[e] = map[e];
  s->phaseMapOn = SameMap(map, s->stillMap) ? 0 : 1;
  s->repaintBytesLeft -= RepaintCost(s);   // the last one may pass what is left once
  const int32_t drawn = s->repaint(ctx, s->waits);
  s->phaseMapOn = 0;
  return drawn;
}

}  // namespace

int64_t PageClock(const StandardState* s) {
  const int64_t received = s->topInput != nullptr ? int64_t{s->topInput->readPosition} + 1 : 0;
  return s->clock + received / kLineBytesPerTenth;
}

void SetStillMap(StandardState* s, uint32_t length) {
  PhaseMapAt(s, s->clock + int64_t{length} / kLineBytesPerTenth, s->stillMap);
}

int32_t PdiBlinkStandard(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  StandardState* s = ctx->standard;
  const int32_t count = CountOperands(in, bytes);
  const int32_t sv = ctx->singleValueLength;
  const uint8_t* op = bytes + in->readPosition + 1;
  in->readPosition += static_cast<uint32_t>(count);
  if (s->colorMode == 0) return kNapOk;
  int32_t entry = s->foreground;
  if (count == 0) StopBlink(s, entry);
  for (int32_t g = 0; g + sv + 3 <= count; g += sv + 3) {
    int32_t value = 0;
    for (int32_t i = 0; i < sv; ++i) value = (value << 6) | (op[g + i] & 0x3F);
    BlinkRecord b{entry, EntryOfSingleValue(value, sv, s->mapBits), op[g + sv] & 0x3F,
                  op[g + sv + 1] & 0x3F, 0};
    const int32_t delay = op[g + sv + 2] & 0x3F;
    StopBlink(s, entry);
    if (b.on > 0 && s->blinkCount < kMaxBlinks) {
      b.start = (s->lastBlinkStart >= 0 ? s->lastBlinkStart : PageClock(s)) + delay;
      s->lastBlinkStart = b.start;
      s->blinks[s->blinkCount++] = b;
    }
    entry = NextEntry(entry, s->mapBits);
  }
  return kNapOk;
}

int32_t CutWaitFrames(NapContext* ctx, int32_t tenths) {
  StandardState* s = ctx->standard;
  s->waits += 1;
  if (s->repainting == 1) {
    if (s->waits >= s->repaintStop) s->repaintHalted = 1;
    return kNapOk;
  }
  const int64_t begin = PageClock(s);
  const int64_t end = begin + tenths;
  s->clock += tenths;
  if (LearningMap(ctx) || s->repaint == nullptr || s->blinkCount == 0 || tenths <= 0) {
    return CutFrame(ctx, tenths);
  }
  RgbColor shown[kMostMapEntries];
  for (int32_t e = 0; e < kMostMapEntries; ++e) shown[e] = s->stillMap[e];
  int32_t result = kNapOk;
  int64_t last = begin;
  int64_t t = begin;
  for (int32_t n = 0; n < kMaxChanges && t < end && RoomForRepaint(s); ++n) {
    RgbColor now[kMostMapEntries];
    PhaseMapAt(s, t, now);
    if (!SameMap(now, shown)) {
      const int32_t cut = CutFrame(ctx, static_cast<int32_t>(t - last));
      const int32_t drawn = Repaint(ctx, now);
      if (result == kNapOk) result = cut != kNapOk ? cut : drawn;
      for (int32_t e = 0; e < kMostMapEntries; ++e) shown[e] = now[e];
      last = t;
      s->phaseFramesLeft -= 1;
    }
    int64_t next = kNever;
    for (int32_t i = 0; i < s->blinkCount; ++i) {
      const int64_t c = NextChange(s->blinks[i], t);
      if (c < next) next = c;
    }
    t = next;
  }
  // Phases due before the WAIT ends that no repaint shows.
  if (t < end && !RoomForRepaint(s)) EmitLimitOnce(ctx, kToldBlinkRepaints);
  const int32_t cut = CutFrame(ctx, static_cast<int32_t>(end - last));
  if (result == kNapOk) result = cut;
  if (!SameMap(shown, s->stillMap)) {   // back to the still picture's colours
    const int32_t drawn = Repaint(ctx, s->stillMap);
    if (result == kNapOk) result = drawn;
  }
  return result;
}
