// The compatible reading's colour map as a radix tree in one block of 32-bit words, so that it
// holds only the parts of the index range a file defines: a root of 256 children for index
// bits 23..16, three levels of 16 children for bits 15..4, and leaves of 16 entries of three
// bytes each. A child is the word offset of its node in the block (0: absent; the root lies
// past the header, so no node sits at 0). One definition adds at most three inner nodes and a
// leaf (240 bytes), and the block grows by half again when full, so a file of n bytes never
// needs more than a fixed 1 KiB plus a small multiple of n.
//
// Invariant (the drawing state's): colorMap is null exactly while colorMapCount is 0.
#include "Common/NAPDesc/color_map.h"

#include <cstring>

#include "Common/NAPDesc/desc_memory.h"
#include "Common/nap_status.h"

namespace {

constexpr uint32_t kUsedWord = 0;    // header: words in use
constexpr uint32_t kRoomWord = 1;    // header: words the block has room for
constexpr uint32_t kRoot = 2;        // the root's offset
constexpr uint32_t kRootChildren = 256;
constexpr uint32_t kInnerChildren = 16;
constexpr uint32_t kInnerLevels = 3;
constexpr uint32_t kLeafWords = 12;  // 16 entries of blue, red, green bytes
constexpr uint32_t kFirstWords = kRoot + kRootChildren;
// A map never outgrows 2^28 words (1 GiB): beyond that a definition fails as out of memory.
constexpr uint32_t kMostWords = uint32_t{1} << 28;

// The child slot of the level-th node on entry i's path (level 0: the root).
uint32_t SlotOf(int32_t i, uint32_t level) {
  const uint32_t u = static_cast<uint32_t>(i);
  if (level == 0) return (u >> 16) & 0xFF;
  return (u >> (16 - 4 * level)) & 0xF;
}

// Offset of entry i's leaf, or 0 when some node on its path is absent. missing receives the
// number of inner nodes absent below the deepest present one (the leaf excluded).
uint32_t LeafOf(const uint32_t* words, int32_t i, uint32_t* missing) {
  uint32_t node = kRoot;
  for (uint32_t level = 0; level <= kInnerLevels; ++level) {
    const uint32_t child = words[node + SlotOf(i, level)];
    if (child == 0) {
      *missing = kInnerLevels - level;
      return 0;
    }
    node = child;
  }
  *missing = 0;
  return node;
}

uint8_t* EntryBytes(uint32_t* words, uint32_t leaf, int32_t i) {
  return reinterpret_cast<uint8_t*>(words + leaf) + 3 * (static_cast<uint32_t>(i) & 0xF);
}

// A map of the root alone and extra free words. 1 or -1.
int32_t CreateMap(NapContext* ctx, uint32_t extra) {
  const uint32_t room = kFirstWords + extra;
  auto* words = static_cast<uint32_t*>(NAPDESC_ALLOC(room, sizeof(uint32_t)));
  if (words == nullptr) return kNapNoMemory;
  words[kUsedWord] = kFirstWords;   // the rest is zero-filled: every child absent
  words[kRoomWord] = room;
  ctx->colorMap = words;
  return kNapOk;
}

// At least need free words past those in use. 1, or -1 with the block untouched.
int32_t MakeRoom(NapContext* ctx, uint32_t need) {
  uint32_t* words = ctx->colorMap;
  const uint32_t used = words[kUsedWord];
  const uint32_t room = words[kRoomWord];
  if (need <= room - used) return kNapOk;
  if (need > kMostWords - used) return kNapNoMemory;
  uint32_t grown = room + room / 2;
  if (grown > kMostWords) grown = kMostWords;
  if (grown < used + need) grown = used + need;
  auto* block = static_cast<uint32_t*>(NAPDESC_RESIZE(words, grown * uint32_t{sizeof(uint32_t)}));
  if (block == nullptr) return kNapNoMemory;   // the old block is still ours, untouched
  // The grown tail holds whatever the kernel left there; new nodes must start absent.
  std::memset(block + room, 0, static_cast<size_t>(grown - room) * sizeof(uint32_t));
  block[kRoomWord] = grown;
  ctx->colorMap = block;
  return kNapOk;
}

// Adds the nodes absent on entry i's path (room was made for them) and returns its leaf.
uint32_t AddPath(uint32_t* words, int32_t i) {
  uint32_t node = kRoot;
  for (uint32_t level = 0; level <= kInnerLevels; ++level) {
    uint32_t& child = words[node + SlotOf(i, level)];
    if (child == 0) {
      child = words[kUsedWord];
      words[kUsedWord] += level == kInnerLevels ? kLeafWords : kInnerChildren;
    }
    node = child;
  }
  return node;
}

bool IsBlack(const ColorMapEntry& e) { return e.blue == 0 && e.red == 0 && e.green == 0; }

}  // namespace

int32_t ColorMapFind(const NapContext* ctx, int32_t i, ColorMapEntry* out) {
  uint32_t missing = 0;
  const uint32_t leaf = LeafOf(ctx->colorMap, i, &missing);
  if (leaf == 0) {
    *out = {0, 0, 0};
    return kNapOk;
  }
  const uint8_t* b = EntryBytes(ctx->colorMap, leaf, i);
  *out = {b[0], b[1], b[2]};
  return kNapOk;
}

int32_t ColorMapStore(NapContext* ctx, int32_t i, const ColorMapEntry& e) {
  if (i <= 0) return kNapOk;
  uint32_t missing = 0;
  uint32_t leaf = ctx->colorMap != nullptr ? LeafOf(ctx->colorMap, i, &missing) : 0;
  // Black reads as undefined, so it needs no leaf of its own; the count still rises.
  const bool needsLeaf = leaf == 0 && !IsBlack(e);
  const uint32_t need =
      ctx->colorMap == nullptr ? kInnerLevels * kInnerChildren + kLeafWords
                               : (needsLeaf ? missing * kInnerChildren + kLeafWords : 0);
  const int32_t room = ctx->colorMap == nullptr ? CreateMap(ctx, IsBlack(e) ? 0 : need)
                                                : MakeRoom(ctx, need);
  if (room != kNapOk) return room;
  if (needsLeaf) leaf = AddPath(ctx->colorMap, i);
  if (leaf != 0) {
    uint8_t* b = EntryBytes(ctx->colorMap, leaf, i);
    b[0] = static_cast<uint8_t>(e.blue);
    b[1] = static_cast<uint8_t>(e.red);
    b[2] = static_cast<uint8_t>(e.green);
  }
  if (i > ctx->colorMapCount) ctx->colorMapCount = i;
  return kNapOk;
}
