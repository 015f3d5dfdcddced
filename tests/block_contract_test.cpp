// The memory kernel's block contract under long random sequences of BlockAlloc, BlockResize and
// BlockFree through the exported functions, in the ledger mode of the process (ctest runs this
// program in release mode, what nap and every host use, and in debug mode). Each seed's stream
// comes from a fixed generator, so a failure names a seed that replays it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/block_contract.h"

namespace {

// splitmix64: a fixed, portable stream for each seed.
std::vector<uint8_t> StepsOf(uint64_t seed, size_t steps) {
  std::vector<uint8_t> bytes(steps * napfuzz::kBlockStepBytes);
  uint64_t x = seed;
  for (size_t i = 0; i < bytes.size(); i += 8) {
    x += 0x9E3779B97F4A7C15ull;
    uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    for (size_t k = 0; k < 8 && i + k < bytes.size(); ++k) bytes[i + k] = static_cast<uint8_t>(z >> (8 * k));
  }
  return bytes;
}

struct ContractCase {
  const char* name;
  uint64_t seed;
  size_t steps;
  uint32_t minLive;
  uint32_t maxLive;
};

// Many live blocks keep an allocator's own tables full and its size classes busy; few make
// every free and resize reuse memory that was just given back. Seeds 1, 17 and 19 broke the
// earlier ledger (a block grown into a recycled one lost its bytes 8 to 15).
const ContractCase kContract[] = {
    {"thousands live", 1, 5000, 2000, 3000},
    {"dozens live, seed 1", 1, 20000, 0, 3000},
    {"dozens live, seed 17", 17, 20000, 0, 64},
    {"dozens live, seed 19", 19, 20000, 0, 64},
    {"a few live", 4, 20000, 0, 8},
    {"one live", 5, 20000, 0, 1},
};

TEST(BlockContract, RandomSequencesKeepEveryBlockWhole) {
  for (const ContractCase& c : kContract) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> steps = StepsOf(c.seed, c.steps);
    napfuzz::BlockContractLimits limits;
    limits.minLive = c.minLive;
    limits.maxLive = c.maxLive;
    std::string fault;
    EXPECT_EQ(napfuzz::RunBlockContract(steps.data(), steps.size(), limits, &fault), 1)
        << "seed " << c.seed << ": " << fault;
  }
}

}  // namespace
