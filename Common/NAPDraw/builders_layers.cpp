// Named layers of the faithful reading's drawing, through the LayerAdd and LayerSelect the
// filter imports anyway: a layer per frame of a replay, and one per bound a file met.
//
// Frames: at a WAIT, and before a screen clear, a new layer is added and selected, so that
// every later object lies in it. Its name says how long the picture so far is held before it:
// "Frame: hold T" (T tenths of a second, WAIT's sum) or "Frame: clear" (no hold of its own),
// spelled in platform/layer_names.h.
// A host that knows nothing of frames still sees every object, in the order drawn.
//
// Bounds: after the drawing walk, a layer "Limit met: ..." names each bound of
// faithful_macro.h that stopped part of the file, so a host (and `nap info`) can tell a
// picture cut short from a whole one.
#include "Common/NAPDraw/builders_layers.h"

#include "Common/NAPDesc/faithful_drcs.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/work_budget.h"
#include "Common/nap_status.h"
#include "platform/layer_names.h"
#include "platform/vextrel.h"

namespace {

// Characters a layer's name holds (the descriptor's field, with its 0), and of them the room
// for a name beside a number's digits.
constexpr int32_t kNameRoom = 63;
constexpr int32_t kPrefixRoom = 43;

constexpr int32_t NameLength(const char* name) {
  int32_t n = 0;
  while (name[n] != 0) ++n;
  return n;
}

// The descriptor of a layer named by an ASCII prefix and then words, or when number >= 0 a
// number.
void NameLayer(LayerDescriptor* layer, const char* prefix, const char* words, int64_t number) {
  layer->recordSize = sizeof(LayerDescriptor);
  layer->word132 = 1;
  const int32_t room = number < 0 ? kNameRoom : kPrefixRoom;
  int32_t n = 0;
  for (; prefix[n] != 0 && n < room; ++n) layer->name[n] = static_cast<char16_t>(prefix[n]);
  for (int32_t i = 0; words[i] != 0 && n < room; ++i) {
    layer->name[n++] = static_cast<char16_t>(words[i]);
  }
  if (number < 0) return;
  char digits[20];
  int32_t d = 0;
  do {
    digits[d++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0 && d < 20);
  while (d > 0 && n < kNameRoom) layer->name[n++] = static_cast<char16_t>(digits[--d]);
}

int32_t AddNamedLayer(NapContext* ctx, const char* prefix, const char* words, int64_t number,
                      bool select) {
  LayerDescriptor layer{};
  NameLayer(&layer, prefix, words, number);
  LayerHandle handle = nullptr;
  const int32_t added = LayerAdd(ctx->drawing, &layer, &handle, 0);
  if (added != kNapOk || !select) return added;
  return LayerSelect(ctx->drawing, &handle);
}

struct LimitName {
  int32_t bit;
  const char* name;   // after kLimitMetPrefix
};
constexpr LimitName kLimitNames[] = {
    {kLimitMacroBody, "macro body over 4096 bytes"},
    {kLimitMacroStore, "macros over 65536 bytes"},
    {kLimitMacroDepth, "macros nested over 16"},
    {kLimitExpansion, "4000000 macro bytes processed"},
    {kLimitObjects, "objects over 32768 + 4 a byte (262144 at most)"},
    {kLimitDrcsCells, "4000000 DRCS cells drawn"},
    {kLimitDrcsRuns, "4000000 DRCS runs shown"},
    {kLimitWork, "work over 16000000 + 256 a byte (64000000 at most)"},
};

// Each name whole in its layer: a host reads them as they are written here.
constexpr bool NamesFit() {
  for (const LimitName& l : kLimitNames) {
    if (NameLength(kLimitMetPrefix) + NameLength(l.name) > kNameRoom) return false;
  }
  return true;
}
static_assert(NamesFit(), "a limit's name is cut short in its layer");

}  // namespace

int32_t CutFrame(NapContext* ctx, int32_t tenths) {
  if (!SinkTakesShapes(ctx) || ctx->faithful->repainting == 1) {
    return kNapOk;   // a repaint walk draws into the frame its WAIT cut
  }
  if (!ChargeWork(ctx, kWorkFrame)) return kNapOk;   // the walk halts with the limit named
  return tenths < 0 ? AddNamedLayer(ctx, kFrameClearName, "", -1, true)
                    : AddNamedLayer(ctx, kFrameHoldPrefix, "", tenths, true);
}

int32_t AddLimitLayers(NapContext* ctx) {
  int32_t result = kNapOk;
  for (const LimitName& l : kLimitNames) {
    if ((ctx->faithful->limitsMet & l.bit) == 0) continue;
    const int32_t r = AddNamedLayer(ctx, kLimitMetPrefix, l.name, -1, false);
    if (r != kNapOk) result = r;
  }
  return result;
}
