// Colour mode 0 on a screen of map entries. A period terminal's screen held entries, not
// colours, so an RGB colour of mode 0 took an entry: one already holding it, else an entry no
// colour or selection had claimed since the map was loaded, defined to it; once the map was
// full, the nearest colour the map held. Redefining that entry later recolours what was drawn
// with it, as it did on the screen.
#include "Common/NAPDesc/faithful_state.h"

namespace {


bool Same(RgbColor a, RgbColor b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

int32_t Distance(RgbColor a, RgbColor b) {
  const int32_t r = a.red - b.red;
  const int32_t g = a.green - b.green;
  const int32_t bl = a.blue - b.blue;
  return r * r + g * g + bl * bl;
}

bool Used(const FaithfulState* s, int32_t e) {
  return (s->usedEntries[e / 32] & (uint32_t{1} << (e % 32))) != 0;
}

int32_t HoldingEntry(const FaithfulState* s, RgbColor c) {
  for (int32_t e = 0; e < s->mapEntries; ++e) {
    if (Same(s->map[e], c)) return e;
  }
  return -1;
}

int32_t FreeEntry(const FaithfulState* s) {
  if (s->prodigy == 1) return -1;   // a fixed palette is never loaded
  for (int32_t e = 0; e < s->mapEntries; ++e) {
    if (e == kNominalBlack || e == NominalWhite(s)) continue;
    if (!Used(s, e)) return e;
  }
  return -1;
}

int32_t NearestEntry(const FaithfulState* s, RgbColor c) {
  int32_t best = 0;
  for (int32_t e = 1; e < s->mapEntries; ++e) {
    if (Distance(s->map[e], c) < Distance(s->map[best], c)) best = e;
  }
  return best;
}

}  // namespace

void MarkEntryUsed(FaithfulState* s, int32_t e) {
  const int32_t i = e & (s->mapEntries - 1);
  s->usedEntries[i / 32] |= uint32_t{1} << (i % 32);
}

void SelectDirectColor(FaithfulState* s, RgbColor c) {
  s->direct = c;
  int32_t e = HoldingEntry(s, c);
  if (e < 0) {
    e = FreeEntry(s);
    if (e >= 0) {
      s->map[e] = c;
      MarkEntryUsed(s, e);
    } else {
      e = NearestEntry(s, c);
    }
  }
  s->directEntry = e;
}
