// Blocks on the system allocator: what BlockAlloc, BlockResize and BlockFree are in every mode
// (the ledger's debug and strict modes only add their table around these calls). Each block
// has a 16-byte header before the caller's bytes with its size and capacity, so that a block
// grown one element at a time (a text by one character, a colour map by one entry) reallocates
// geometrically and the growth stays amortised constant. 16 bytes keep malloc's alignment.
#pragma once

#include <cstdint>

namespace corvane {

constexpr uint64_t kMaxBlockBytes = 0xFFFFFFFFull;   // sizes are 32-bit in this system

// A zero-filled block of size bytes, or null (out of memory, or size over kMaxBlockBytes).
void* PlainAlloc(uint64_t size);

// The block resized to newSize, keeping min(old, new) bytes; grown bytes hold tailFill. Null
// when memory is out, and then the old block is untouched and still the caller's.
void* PlainResize(void* block, uint32_t newSize, uint8_t tailFill);

void PlainFree(void* block);

// The size the caller asked for last.
uint32_t PlainSize(const void* block);

}  // namespace corvane
