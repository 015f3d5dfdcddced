// Small blocks that BlockFree gave back, kept per thread for the next BlockAlloc of their size:
// a load makes and frees a few small blocks per instruction (point lists, records, scratch
// operands), and the system allocator's own bookkeeping for each of them cost more than the
// filter's work on it. Blocks are whole system allocations (header included), grouped by
// their size in 16-byte steps up to kCachedBlockBytes; at most kCachedPerSize of each size are
// kept, so a thread holds at most about 135 KiB, given back when the thread ends. Sanitizer
// builds keep nothing, so that every freed block is the system allocator's to check.
#pragma once

#include <cstddef>
#include <cstdint>

namespace corvane {

constexpr size_t kCachedBlockBytes = 512;   // largest allocation kept, header included
constexpr uint32_t kCachedPerSize = 16;

// A kept allocation of at least bytes (a multiple of 16, at most kCachedBlockBytes), or null.
// Its first 8 bytes are the caller's to rewrite; the rest is as it was left.
void* TakeCachedBlock(size_t bytes);

// Keeps the allocation at block, whose usable size is bytes; false when the caller must free
// it itself (too large, or its size already has kCachedPerSize kept). Bytes 8 to 15 of the
// allocation are overwritten.
bool KeepCachedBlock(void* block, size_t bytes);

}  // namespace corvane
