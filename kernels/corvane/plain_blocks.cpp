// See plain_blocks.h.
#include "kernels/corvane/plain_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace corvane {
namespace {

struct BlockHeader {
  uint32_t size;         // bytes the caller asked for
  uint32_t capacity;     // bytes held after the header (>= size)
  uint32_t unused[2];    // pads the header to 16 bytes
};
static_assert(sizeof(BlockHeader) == 16);

// A block shrunk to under a quarter of a large capacity gives the memory back.
constexpr uint32_t kShrinkAbove = 4096;

BlockHeader* HeaderOf(const void* block) {
  return reinterpret_cast<BlockHeader*>(const_cast<unsigned char*>(
      static_cast<const unsigned char*>(block) - sizeof(BlockHeader)));
}

void* BytesOf(BlockHeader* header) { return header + 1; }

// malloc's size for capacity bytes, or 0 when it does not fit size_t (32-bit hosts).
size_t AllocationBytes(uint64_t capacity) {
  const uint64_t total = capacity + sizeof(BlockHeader);
  return total > SIZE_MAX ? 0 : static_cast<size_t>(total);
}

BlockHeader* Reallocate(BlockHeader* header, uint64_t capacity) {
  const size_t bytes = AllocationBytes(capacity);
  if (bytes == 0) return nullptr;
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, bytes));
  if (moved != nullptr) moved->capacity = static_cast<uint32_t>(capacity);
  return moved;
}

}  // namespace

void* PlainAlloc(uint64_t size) {
  if (size > kMaxBlockBytes) return nullptr;
  const size_t bytes = AllocationBytes(size);
  if (bytes == 0) return nullptr;
  // malloc and memset rather than calloc: glibc's calloc bypasses its per-thread cache, and a
  // load makes a few small blocks per instruction.
  auto* header = static_cast<BlockHeader*>(std::malloc(bytes));
  if (header == nullptr) return nullptr;
  std::memset(header + 1, 0, bytes - sizeof(BlockHeader));
  header->size = static_cast<uint32_t>(size);
  header->capacity = static_cast<uint32_t>(size);
  return BytesOf(header);
}

void* PlainResize(void* block, uint32_t newSize, uint8_t tailFill) {
  BlockHeader* header = HeaderOf(block);
  const uint32_t oldSize = header->size;
  if (newSize > header->capacity) {
    // Half as much again at least, so that growth by one element is linear overall; when that
    // much is not to be had, exactly what was asked for.
    const uint64_t capacity = header->capacity;
    const uint64_t roomy = std::min(std::max<uint64_t>({newSize, capacity + capacity / 2, 16}),
                                    kMaxBlockBytes);
    BlockHeader* moved = Reallocate(header, roomy);
    if (moved == nullptr && roomy > newSize) moved = Reallocate(header, newSize);
    if (moved == nullptr) return nullptr;
    header = moved;
  } else if (header->capacity > kShrinkAbove && newSize < header->capacity / 4) {
    // A failed shrink keeps the larger block.
    if (BlockHeader* moved = Reallocate(header, newSize)) header = moved;
  }
  if (newSize > oldSize) {
    std::memset(static_cast<unsigned char*>(BytesOf(header)) + oldSize, tailFill,
                newSize - oldSize);
  }
  header->size = newSize;
  return BytesOf(header);
}

void PlainFree(void* block) {
  if (block != nullptr) std::free(HeaderOf(block));
}

uint32_t PlainSize(const void* block) { return HeaderOf(block)->size; }

}  // namespace corvane
