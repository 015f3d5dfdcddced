// The fuzz target of the memory kernel's block contract (block_contract.h) in release mode,
// the mode of nap and every host: the input's bytes are the steps. A breach aborts with its
// description; AddressSanitizer watches every access of the driver and the allocator.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/block_contract.h"
#include "kernels/corvane/corvane_host.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (CvLedgerSetMode(kCvLedgerRelease) != 1) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  napfuzz::BlockContractLimits limits;
  limits.maxLive = 500;              // checked after every step: keep a step cheap
  limits.maxLiveBytes = 1u << 20;
  std::string fault;
  if (napfuzz::RunBlockContract(data, size, limits, &fault) != 1) {
    std::fprintf(stderr, "block_fuzz: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
