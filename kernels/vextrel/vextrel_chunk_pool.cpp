// The chunks of a drawing's arena (StoreArena, vextrel_store.h), and the pool that keeps the
// chunks freed drawings give back for the next drawing.
#include <cstdlib>
#include <mutex>

#include "kernels/vextrel/vextrel_store.h"

namespace {

// Chunks of the running sizes (4 KiB .. 256 KiB) that freed drawings gave back, kept for the
// next drawing: handed back to malloc, they shrink the heap at every DrawingFree and the next
// load grows it again, taking its page faults anew (measured over the corpus: 620 more page
// faults and about 6 % more time a pass without the pool). At most kPoolDepth of each size
// (8 MiB in all): a faithful drawing of a few thousand objects takes a dozen of the largest,
// and with 4 kept the corpus took 22 000 more page faults a pass.
constexpr size_t kPoolSizes = 7;
constexpr size_t kPoolDepth = 16;

struct ChunkPool {
  std::mutex mutex;
  void* chunks[kPoolSizes][kPoolDepth] = {};
  size_t count[kPoolSizes] = {};
};

// Never destroyed: drawings may be freed by static destructors after main returns.
ChunkPool& Pool() {
  static ChunkPool* pool = new ChunkPool;
  return *pool;
}

// The pool slot of a chunk of room bytes, or -1 when chunks of its size are not pooled.
int32_t PoolSlot(size_t room, size_t first) {
  for (size_t k = 0, size = first; k < kPoolSizes; ++k, size *= 2) {
    if (room == size) return static_cast<int32_t>(k);
  }
  return -1;
}

}  // namespace

StoreArena::~StoreArena() {
  for (Chunk* c = chunks_; c != nullptr;) {
    Chunk* next = c->next;
    const int32_t k = PoolSlot(c->bytes, kFirstChunkBytes);
    bool kept = false;
    if (k >= 0) {
      ChunkPool& pool = Pool();
      std::lock_guard<std::mutex> lock(pool.mutex);
      if (pool.count[k] < kPoolDepth) {
        pool.chunks[k][pool.count[k]++] = c;
        kept = true;
      }
    }
    if (!kept) std::free(c);
    c = next;
  }
}

void* StoreArena::NewChunk(size_t room) {
  const int32_t k = PoolSlot(room, kFirstChunkBytes);
  if (k >= 0) {
    ChunkPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.count[k] > 0) return pool.chunks[k][--pool.count[k]];
  }
  return std::malloc(sizeof(Chunk) + room);
}

void* StoreArena::AllocateInNewChunk(size_t need) {
  // A piece too big for the running chunk size gets a chunk of its own, kept behind the
  // current one, so the room left in the current chunk is not given up for it.
  const bool alone = need > nextChunkBytes_ / 4;
  const size_t room = alone ? need : nextChunkBytes_;
  auto* chunk = static_cast<Chunk*>(NewChunk(room));
  if (chunk == nullptr) return nullptr;
  static_assert(sizeof(Chunk) % kAlign == 0);
  chunk->bytes = room;
  unsigned char* base = reinterpret_cast<unsigned char*>(chunk + 1);
  if (alone && chunks_ != nullptr) {
    chunk->next = chunks_->next;
    chunks_->next = chunk;
    return base;
  }
  chunk->next = chunks_;
  chunks_ = chunk;
  cursor_ = base + need;
  end_ = base + room;
  if (!alone && nextChunkBytes_ < kLargestChunkBytes) nextChunkBytes_ *= 2;
  return base;
}
