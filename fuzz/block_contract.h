// The memory kernel's block contract driven by a byte stream: BlockAlloc gives a zero-filled
// block, BlockResize a block of the new size that keeps the old contents, BlockFree frees, and
// no call touches another block's bytes. Each step is read from five bytes (operation, slot,
// two size bytes, a fill tag); after every step every live block's bytes are checked against
// the pattern the driver wrote into it. Used by the ctest contract test (streams from a seeded
// generator) and by the block fuzz target (streams from libFuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace napfuzz {

constexpr size_t kBlockStepBytes = 5;

struct BlockContractLimits {
  uint32_t minLive = 0;             // below it every step allocates (to build up many blocks)
  uint32_t maxLive = 3000;          // live blocks at most; an allocation beyond frees instead
  uint64_t maxLiveBytes = 8u << 20; // live bytes at most; growth beyond is skipped
};

// Runs the steps in ops (size / kBlockStepBytes of them) and frees every block it made. 1 when
// the contract held throughout; 0 with the first breach described in *fault (step, slot, what
// was seen) otherwise.
int32_t RunBlockContract(const uint8_t* ops, size_t size, const BlockContractLimits& limits,
                         std::string* fault);

}  // namespace napfuzz
