// Internal interface of the allocation ledger for the kernel's own records (bitmap storage,
// surfaces): they are counted in live blocks and bytes like every other block, so leak checks
// and peak-memory figures see them, but they are not allocation attempts of the caller and the
// fail-k-th switch never hits them. The byte limit does apply.
#pragma once

#include <cstdint>

namespace corvane {

// A zero-filled internal block of size bytes tagged with module "corvane", or null.
void* LedgerAllocInternal(uint64_t size, int32_t line);
// Frees an internal block; false when the pointer is not a live internal block.
bool LedgerFreeInternal(void* block);
// True when block is a live internal block (used to check records before reading them).
bool LedgerIsLiveInternal(const void* block);

}  // namespace corvane
