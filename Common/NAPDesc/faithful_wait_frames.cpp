// The frames a WAIT cuts in the faithful reading's draw walk while entries blink
// (CutWaitFrames, faithful_state.h).
//
// A replay shows the phases where the file waits: a WAIT that holds while entries blink cuts a
// frame at every change of the colours they show (each at its nearest tenth of WAIT), and each such frame draws the picture so far
// once more in that phase's colours (a repaint walk of the driver from the file's start to this
// WAIT: a frame can only add to the picture, and a colour map entry's pixels cannot be
// recoloured in place). At the WAIT's end the picture is drawn once more in the still
// picture's colours, so the drawing goes on in them. A page cuts at most kBlinkPhaseFrames of
// them, and only while its allowance of objects can still take two more copies of the picture
// and the repaints' walks stay within kRepaintBytes (faithful_state.h).
#include <cstdint>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_blink.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders_layers.h"
#include "Common/nap_status.h"

namespace {

constexpr int32_t kMaxChanges = 64;   // phase changes looked at in one WAIT

bool SameMap(const RgbColor* a, const RgbColor* b) {
  for (int32_t e = 0; e < kMostMapEntries; ++e) {
    if (a[e].red != b[e].red || a[e].green != b[e].green || a[e].blue != b[e].blue) return false;
  }
  return true;
}

// The bytes a repaint to here processes: the file up to the draw walk's place and the macro
// bytes it has run so far.
int64_t RepaintCost(const FaithfulState* s) {
  const int64_t file = s->topInput != nullptr ? int64_t{s->topInput->readPosition} + 1 : 0;
  return file + (s->macros != nullptr ? int64_t{s->macros->expanded} : 0);
}

// Room for a repaint: the picture so far, twice more, within what the load may still add, and
// its walk within the bytes the repaints may still process.
bool RoomForRepaint(const FaithfulState* s) {
  const int64_t used = s->objectsAllowed - s->objectsLeft;
  return s->phaseFramesLeft > 0 && s->objectsLeft >= 2 * used + 2 &&
         RepaintCost(s) <= s->repaintBytesLeft;
}

// The picture so far drawn again in the colours of map.
int32_t Repaint(NapContext* ctx, const RgbColor* map) {
  FaithfulState* s = ctx->faithful;
  for (int32_t e = 0; e < kMostMapEntries; ++e) s->phaseMap[e] = map[e];
  s->phaseMapOn = SameMap(map, s->stillMap) ? 0 : 1;
  s->repaintBytesLeft -= RepaintCost(s);   // the last one may pass what is left once
  const int32_t drawn = s->repaint(ctx, s->waits);
  s->phaseMapOn = 0;
  return drawn;
}

// Whole tenths (the replay's unit) from a to b, to the nearest.
int32_t TenthsBetween(int64_t a, int64_t b) {
  return static_cast<int32_t>((b - a + kWaitTenthMicros / 2) / kWaitTenthMicros);
}

}  // namespace

int32_t CutWaitFrames(NapContext* ctx, int32_t tenths) {
  FaithfulState* s = ctx->faithful;
  s->waits += 1;
  if (s->repainting == 1) {
    if (s->waits >= s->repaintStop) s->repaintHalted = 1;
    return kNapOk;
  }
  const int64_t begin = PageClock(s);
  const int64_t end = begin + int64_t{tenths} * kWaitTenthMicros;
  HoldLineFor(s, begin, int64_t{tenths} * kWaitTenthMicros);
  if (!SinkTakesShapes(ctx) || s->repaint == nullptr || s->blinkCount == 0 || tenths <= 0) {
    return CutFrame(ctx, tenths);
  }
  RgbColor shown[kMostMapEntries];
  for (int32_t e = 0; e < kMostMapEntries; ++e) shown[e] = s->stillMap[e];
  int32_t result = kNapOk;
  int32_t last = 0;   // tenths into the WAIT of the frame cut last
  int64_t t = begin;
  for (int32_t n = 0; n < kMaxChanges && t < end && RoomForRepaint(s); ++n) {
    RgbColor now[kMostMapEntries];
    PhaseMapAt(s, t, now);
    const int32_t at = TenthsBetween(begin, t);
    if (!SameMap(now, shown)) {
      const int32_t cut = CutFrame(ctx, at - last);
      const int32_t drawn = Repaint(ctx, now);
      if (result == kNapOk) result = cut != kNapOk ? cut : drawn;
      for (int32_t e = 0; e < kMostMapEntries; ++e) shown[e] = now[e];
      last = at;
      s->phaseFramesLeft -= 1;
    }
    int64_t next = kNeverChanges;
    for (int32_t i = 0; i < s->blinkCount; ++i) {
      const int64_t c = NextBlinkChange(s->blinks[i], t);
      if (c < next) next = c;
    }
    t = next;
  }
  // Phases due before the WAIT ends that no repaint shows.
  if (t < end && !RoomForRepaint(s)) EmitLimitOnce(ctx, kToldBlinkRepaints);
  const int32_t cut = CutFrame(ctx, tenths - last);
  if (result == kNapOk) result = cut;
  if (!SameMap(shown, s->stillMap)) {   // back to the still picture's colours
    const int32_t drawn = Repaint(ctx, s->stillMap);
    if (result == kNapOk) result = drawn;
  }
  return result;
}
