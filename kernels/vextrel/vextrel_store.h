// The kernel's own record behind a DrawingHandle: plain copies of every object handed to
// ObjectAdd, the layers, the points of the view calls and the settled extent. Internal to the
// kernel; hosts reach it only through the C functions of vextrel_host.h.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "kernels/vextrel/vextrel_host.h"

struct LayerRecord {
  const DrawingStore* owner;   // the store that made it, so a stranger's handle is refused
  std::u16string name;         // copied from the descriptor
  int32_t index;               // 0-based position in the store
};

// Bump allocation for one drawing's objects: records, vertex arrays and the object entries
// themselves are carved from chunks that only DrawingFree gives back, all at once. A load makes
// tens of thousands of small copies and frees them together, so one heap call per chunk
// replaces two or three per object. Pieces never move, so handed-out pointers stay valid.
class StoreArena {
 public:
  StoreArena() = default;
  StoreArena(const StoreArena&) = delete;
  StoreArena& operator=(const StoreArena&) = delete;
  ~StoreArena();

  // bytes of storage aligned for any record field (8), or null when memory is out. The bump
  // is inline (forced: link-time inlining may keep it a call): ObjectAdd makes one piece per
  // object and most fit the running chunk.
  [[gnu::always_inline]] void* Allocate(size_t bytes) {
    const size_t need = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (need <= static_cast<size_t>(end_ - cursor_)) {
      void* piece = cursor_;
      cursor_ += need;
      return piece;
    }
    return AllocateInNewChunk(need);
  }

 private:
  struct Chunk {
    Chunk* next;
    size_t bytes;   // usable bytes after the header
  };
  static constexpr size_t kAlign = 8;
  static constexpr size_t kFirstChunkBytes = 4096;
  static constexpr size_t kLargestChunkBytes = 256 * 1024;

  // A chunk with room usable bytes, from the pool of freed drawings' chunks or malloc.
  static void* NewChunk(size_t room);
  // Allocate's way when the running chunk lacks need (already aligned) bytes.
  void* AllocateInNewChunk(size_t need);

  Chunk* chunks_ = nullptr;          // newest first
  unsigned char* cursor_ = nullptr;  // free room of the current chunk
  unsigned char* end_ = nullptr;
  size_t nextChunkBytes_ = kFirstChunkBytes;
};

// One stored object: the record's bytes as handed in, with its vertex array or string pointer
// re-aimed at the copies below. The entry, the record, the vertices and the characters (with
// their 0) are one piece of the drawing's arena, so the bytes never move and nothing of an
// entry needs destroying.
struct StoredObject {
  uint32_t type;                      // kObjectLine .. kObjectText
  int32_t layer;                      // layer index, -1 when the drawing had none
  std::span<unsigned char> record;    // sizeof the kind's record
  std::span<VertexEntry> vertices;    // polyline and polygon
  std::u16string_view text;           // text: the characters up to the 0 (0-terminated)
};
static_assert(std::is_trivially_destructible_v<StoredObject>, "the arena frees entries whole");

struct VxTextStore;                       // vextrel_text.cpp: the reports of the drawing's words
void VxFreeTextStore(VxTextStore* text);

struct DrawingStore {
  const DrawingHandle* owner;                        // the record it was made for
  StoreArena arena;                                  // objects, records, vertex copies
  std::vector<StoredObject*> objects;                // in the arena, ObjectAdd order
  std::vector<std::unique_ptr<LayerRecord>> layers;
  std::unordered_map<const LayerRecord*, int32_t> layerIndex;   // LayerSelect's look-up
  int32_t selectedLayer = -1;
  int32_t viewPoint[2] = {0, 0};                     // the last ViewPrepPoint
  int32_t viewPrepCount = 0;                         // calls of the first two view calls
  bool extentSettled = false;                        // extent matches the objects
  VxExtent extent = {0.0, 0.0, 256.0, 200.0};
  std::unique_ptr<VxTextStore, void (*)(VxTextStore*)> text{nullptr, VxFreeTextStore};

  DrawingStore() = default;
  DrawingStore(const DrawingStore&) = delete;
  DrawingStore& operator=(const DrawingStore&) = delete;
};

// The registry of live stores (vextrel_registry.cpp). VxLookupStore: the live store behind
// drawing, or null when the record is null, not initialised, freed or not ours; safe on any
// readable record. VxRegisterStore makes a new store live; VxReleaseStore takes it out and
// deletes it.
DrawingStore* VxLookupStore(const DrawingHandle* drawing);
void VxRegisterStore(const DrawingStore* store);
void VxReleaseStore(DrawingStore* store);

// Settles store.extent from the objects when they changed since it was last settled.
void VxSettleExtent(DrawingStore& store);

