// FindRecipeDrawing: the group and item walk of an element recipe (element_recipe.h). Every
// length is tested against what is left of its group, and each group's against the file.
#include "Common/NAPParser/element_recipe.h"

namespace {

constexpr uint8_t kMagic[] = {'G', 'C', 'U', 'L', 'I', 'S', 'T', 0};
constexpr uint32_t kMagicBytes = sizeof(kMagic);
constexpr uint32_t kRecipeHeaderBytes = kMagicBytes + 2;
constexpr uint32_t kFrameBytes = 4;   // a group's or an item's: number or NUL, kind, length
constexpr uint8_t kElementGroup = 2;
constexpr uint8_t kDrawingItem = 7;   // the element's NAPLPS, positioned by itself
constexpr uint8_t kStateItem = 9;     // the drawing state that NAPLPS starts from

struct ItemPlace {
  uint32_t start;    // first byte of the item's data
  uint32_t length;   // bytes of data
  bool found;
};

bool OpensWithMagic(const uint8_t* bytes, uint32_t length) {
  if (length < kRecipeHeaderBytes) return false;
  for (uint32_t i = 0; i < kMagicBytes; ++i) {
    if (bytes[i] != kMagic[i]) return false;
  }
  return true;
}

// The items of a group of this kind from pos to end: false when they do not tile it.
bool WalkItems(const uint8_t* bytes, uint32_t pos, uint32_t end, uint8_t kind, ItemPlace* state,
               ItemPlace* drawing) {
  while (pos < end) {
    if (kFrameBytes > end - pos || bytes[pos + 1] != kind) return false;
    const uint32_t size = Word16(bytes, pos + 2);
    if (size > end - pos - kFrameBytes) return false;
    const ItemPlace place{pos + kFrameBytes, size, true};
    if (bytes[pos] == kStateItem) *state = place;
    if (bytes[pos] == kDrawingItem) *drawing = place;
    pos += kFrameBytes + size;
  }
  return true;
}

void AddSpan(const ItemPlace& place, PresentationSpans* spans) {
  if (!place.found || place.length == 0 || spans->count >= kPresentationSpansMax) return;
  spans->start[spans->count] = place.start;
  spans->length[spans->count] = place.length;
  spans->total += place.length;
  ++spans->count;
}

}  // namespace

int32_t FindRecipeDrawing(const uint8_t* bytes, uint32_t length, PresentationSpans* spans) {
  *spans = PresentationSpans{};
  if (!OpensWithMagic(bytes, length)) return 0;
  PresentationSpans found{};
  uint32_t pos = kRecipeHeaderBytes;
  while (pos < length) {
    if (kFrameBytes > length - pos || bytes[pos] != 0) return 0;
    const uint8_t kind = bytes[pos + 1];
    const uint32_t size = Word16(bytes, pos + 2);
    if (size > length - pos - kFrameBytes) return 0;
    ItemPlace state{0, 0, false};
    ItemPlace drawing{0, 0, false};
    const uint32_t items = pos + kFrameBytes;
    if (!WalkItems(bytes, items, items + size, kind, &state, &drawing)) return 0;
    if (kind == kElementGroup) {
      AddSpan(state, &found);
      AddSpan(drawing, &found);
    }
    pos = items + size;
  }
  *spans = found;
  return 1;
}
