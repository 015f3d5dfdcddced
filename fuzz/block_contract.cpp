// See block_contract.h. Block b's byte i holds (tag_b + i) & 0xFF, so a byte shifted, lost or
// overwritten anywhere in any block shows at the next check; the check compares each block with
// a slice of one reference run of 0, 1, ..., 255, 0, 1, ... so that it stays a memcmp.
#include "fuzz/block_contract.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/corvane.h"

namespace napfuzz {
namespace {

constexpr int32_t kLine = 7;
constexpr const char16_t* kModule = u"contract";

// Sizes where allocators change class or page: each is tried one below, at and one above.
constexpr uint32_t kEdges[] = {1,    8,    16,   24,   32,    48,    64,    100,   128,  256,
                               500,  512,  513,  1000, 1024,  2048,  4000,  4096,  8192, 16384,
                               32768, 65535, 65536, 65537, 100000, 262144};
constexpr uint32_t kLargest = 262145;

struct Live {
  uint8_t* bytes;
  uint32_t size;
  uint8_t tag;
};

// The size a step asks for, from two bytes and the block's present size (0 for a new block).
uint32_t SizeOf(uint8_t a, uint8_t b, uint32_t present) {
  switch (a & 3) {
    case 0: return b % 48;                                          // tiny
    case 1: return kEdges[b % std::size(kEdges)] - 1 + (a >> 2) % 3;  // edge - 1, edge, edge + 1
    case 2: return static_cast<uint32_t>(b) * 16 + (a >> 2);        // up to about 4 KiB
    default: return present + 1 + (b & 7);                          // text-like growth
  }
}

class Driver {
 public:
  Driver(const BlockContractLimits& limits, std::string* fault) : limits_(limits), fault_(fault) {
    reference_.resize(kLargest + 256);
    for (size_t i = 0; i < reference_.size(); ++i) reference_[i] = static_cast<uint8_t>(i);
  }
  ~Driver() {
    for (Live& b : live_) (void)BlockFree(b.bytes, kLine, kModule);
  }

  bool Step(size_t step, const uint8_t* s) {
    step_ = step;
    const uint8_t op = s[0] % 8;
    if (op <= 1 || live_.size() < limits_.minLive || live_.empty()) return Allocate(s);
    const size_t slot = (static_cast<size_t>(s[1]) << 8 | s[2]) % live_.size();
    if (op <= 4) return Resize(slot, SizeOf(s[3], s[4], live_[slot].size));
    if (op == 5) return Resize(slot, live_[slot].size / (2 + s[3] % 7));
    return Free(slot);
  }

  bool CheckAll() {
    for (size_t i = 0; i < live_.size(); ++i) {
      const Live& b = live_[i];
      if (b.size != 0 && std::memcmp(b.bytes, reference_.data() + b.tag, b.size) != 0) {
        size_t at = 0;
        while (b.bytes[at] == reference_[b.tag + at]) ++at;
        return Fail(i, "byte %zu of %u is 0x%02x, not 0x%02x", at, b.size, b.bytes[at],
                    reference_[b.tag + at]);
      }
    }
    return true;
  }

 private:
  bool Allocate(const uint8_t* s) {
    if (live_.size() >= limits_.maxLive) return Free(s[1] % live_.size());
    uint32_t size = SizeOf(s[3], s[4], 0);
    if (size > kLargest) size = kLargest;
    if (liveBytes_ + size > limits_.maxLiveBytes) return true;
    auto* bytes = static_cast<uint8_t*>(BlockAlloc(size, 1, kLine, kModule));
    if (bytes == nullptr) return Fail(live_.size(), "BlockAlloc(%u) gave null", size);
    for (uint32_t i = 0; i < size; ++i) {
      if (bytes[i] != 0) {
        live_.push_back({bytes, 0, 0});   // freed by the destructor
        return Fail(live_.size() - 1, "new block of %u has byte %u = 0x%02x", size, i, bytes[i]);
      }
    }
    live_.push_back({bytes, size, s[2]});
    liveBytes_ += size;
    Fill(live_.back(), 0);
    return true;
  }

  bool Resize(size_t slot, uint32_t size) {
    Live& b = live_[slot];
    if (size > kLargest) size = kLargest;
    if (size > b.size && liveBytes_ + (size - b.size) > limits_.maxLiveBytes) return true;
    auto* bytes = static_cast<uint8_t*>(BlockResize(b.bytes, size, kLine, kModule));
    if (bytes == nullptr) return Fail(slot, "BlockResize(%u -> %u) gave null", b.size, size);
    const uint32_t old = b.size;
    liveBytes_ = liveBytes_ - old + size;
    b.bytes = bytes;
    b.size = size;
    // The kept part must be intact now, before the grown tail is written.
    const uint32_t kept = old < size ? old : size;
    if (kept != 0 && std::memcmp(bytes, reference_.data() + b.tag, kept) != 0) {
      size_t at = 0;
      while (bytes[at] == reference_[b.tag + at]) ++at;
      return Fail(slot, "resize %u -> %u lost byte %zu (0x%02x, not 0x%02x)", old, size, at,
                  bytes[at], reference_[b.tag + at]);
    }
    Fill(b, kept);
    return true;
  }

  bool Free(size_t slot) {
    Live& b = live_[slot];
    const int32_t rc = BlockFree(b.bytes, kLine, kModule);
    liveBytes_ -= b.size;
    live_[slot] = live_.back();
    live_.pop_back();
    if (rc != 1) return Fail(slot, "BlockFree gave %d", rc);
    return true;
  }

  void Fill(const Live& b, uint32_t from) {
    if (b.size > from) std::memcpy(b.bytes + from, reference_.data() + b.tag + from, b.size - from);
  }

  template <typename... Args>
  bool Fail(size_t slot, const char* format, Args... args) {
    char what[160];
    std::snprintf(what, sizeof what, format, args...);
    char line[256];
    std::snprintf(line, sizeof line, "step %zu, block %zu of %zu live: %s", step_, slot,
                  live_.size(), what);
    *fault_ = line;
    return false;
  }

  BlockContractLimits limits_;
  std::string* fault_;
  std::vector<Live> live_;
  std::vector<uint8_t> reference_;
  uint64_t liveBytes_ = 0;
  size_t step_ = 0;
};

}  // namespace

int32_t RunBlockContract(const uint8_t* ops, size_t size, const BlockContractLimits& limits,
                         std::string* fault) {
  Driver driver(limits, fault);
  for (size_t step = 0; step < size / kBlockStepBytes; ++step) {
    if (!driver.Step(step, ops + step * kBlockStepBytes) || !driver.CheckAll()) return 0;
  }
  return 1;
}

}  // namespace napfuzz
