// The allocation ledger: every block of BlockAlloc/BlockResize and of the kernel's own records
// is entered in one process-wide table under one mutex, keyed by address. The table is what lets
// a double or foreign free be told from a real one without touching the pointer, and what the
// leak report walks. Release mode keeps size, capacity and line; debug mode adds the module
// name; strict mode aborts on a bad free.
//
// Blocks keep a capacity beside their size so that BlockResize grows geometrically: strings and
// colour maps grow one element per call, and an exact realloc per call would be quadratic.
//
// Speed matters in release mode, where a load makes a few small blocks per instruction (point
// list, record, vertex copy): the table is open-addressed (no node allocation per block), and
// small blocks freed in release mode are kept in per-size lists and handed out again, zeroed,
// instead of going back to malloc. Debug and strict modes take the plain malloc path, so that
// sanitizers see every block's own lifetime. The lock is a spin lock whose release is a plain
// store: every call holds it for a few dozen instructions, where a futex mutex's second atomic
// operation and its call overhead cost as much as the work they guard.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kernels/corvane/corvane_host.h"
#include "kernels/corvane/ledger.h"

namespace corvane {
namespace {

constexpr uint64_t kMaxBlockBytes = 0xFFFFFFFFull;  // sizes are 32-bit in this system
constexpr uint32_t kModuleUnknown = 0;
constexpr uint32_t kModuleKernel = 1;
constexpr size_t kMaxModuleUnits = 64;               // longer module names are cut

// 24 bytes, so that a table slot with its key is 32 and two share a cache line. Sizes and
// capacities fit 32 bits (kMaxBlockBytes).
struct BlockInfo {
  uint32_t size;          // bytes the caller asked for
  uint32_t capacity;      // bytes actually held (>= size, >= 1)
  uint64_t sequence;      // allocation order, for a stable report
  int32_t line;           // caller's source line
  uint32_t module : 31;   // index into Ledger::modules; 0 unknown
  uint32_t internal : 1;  // a kernel record (bitmap storage, surface)
};
static_assert(sizeof(BlockInfo) == 24);

// Address -> BlockInfo, open addressing with linear probing and backward-shift deletion. Keys
// are never null. Grows at half full, so probes stay short.
class BlockTable {
 public:
  BlockInfo* Find(const void* key) {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key == key) return &s.info;
      if (s.key == nullptr) return nullptr;
    }
  }

  // A key not in the table.
  void Insert(const void* key, const BlockInfo& info) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(key);
    while (slots_[i].key != nullptr) i = (i + 1) & mask_;
    slots_[i].key = key;
    slots_[i].info = info;
    ++count_;
  }

  // Removes the entry whose info Find returned.
  void EraseFound(BlockInfo* found) {
    auto* slot =
        reinterpret_cast<Slot*>(reinterpret_cast<unsigned char*>(found) - offsetof(Slot, info));
    size_t i = static_cast<size_t>(slot - slots_.data());
    // Pull later entries of the probe run back into the hole, so no tombstones are needed.
    for (size_t j = (i + 1) & mask_; slots_[j].key != nullptr; j = (j + 1) & mask_) {
      const size_t home = Home(slots_[j].key);
      const bool movable = ((j - home) & mask_) >= ((j - i) & mask_);
      if (movable) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i].key = nullptr;
    --count_;
  }

  size_t Size() const { return count_; }

  std::vector<std::pair<const void*, BlockInfo>> Entries() const {
    std::vector<std::pair<const void*, BlockInfo>> out;
    out.reserve(count_);
    for (const Slot& s : slots_) {
      if (s.key != nullptr) out.emplace_back(s.key, s.info);
    }
    return out;
  }

 private:
  struct Slot {
    const void* key;
    BlockInfo info;
  };
  static_assert(sizeof(Slot) == 32);

  size_t Home(const void* key) const {
    const uint64_t v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    return static_cast<size_t>(((v >> 4) * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{nullptr, {}});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old) {
      if (s.key != nullptr) Insert(s.key, s.info);
    }
  }

  std::vector<Slot> slots_;   // size a power of two, or empty
  size_t mask_ = 0;
  size_t count_ = 0;
};

// Freed blocks kept for reuse in release mode: one list per capacity of 16, 32, ... 512
// (kSmallDepth deep), then 1 KiB, 2 KiB, ... 64 KiB (kLargeDepth deep: file copies, contexts,
// point lists and row buffers come and go once or a few times per load).
constexpr uint64_t kSpareGrain = 16;
constexpr uint64_t kSmallMaxBytes = 512;
constexpr uint64_t kSpareMaxBytes = 64 * 1024;
constexpr size_t kSmallClasses = kSmallMaxBytes / kSpareGrain;
constexpr size_t kSpareClasses = kSmallClasses + 7;   // 1 KiB .. 64 KiB
constexpr size_t kSmallDepth = 256;
constexpr size_t kLargeDepth = 16;

// The capacity a release-mode block of bytes (1 .. kSpareMaxBytes) is given: its class's.
uint64_t ClassCapacity(uint64_t bytes) {
  if (bytes <= kSmallMaxBytes) return (bytes + kSpareGrain - 1) / kSpareGrain * kSpareGrain;
  return std::bit_ceil(bytes);
}

// The spare list for blocks of capacity, or -1 when such blocks go back to malloc.
int32_t SpareClass(uint64_t capacity) {
  if (capacity == 0 || capacity > kSpareMaxBytes) return -1;
  if (capacity <= kSmallMaxBytes) {
    return capacity % kSpareGrain == 0 ? static_cast<int32_t>(capacity / kSpareGrain) - 1 : -1;
  }
  if (!std::has_single_bit(capacity)) return -1;
  return static_cast<int32_t>(kSmallClasses) + std::countr_zero(capacity) - 10;
}

// Test-and-test-and-set: one exchange to take it, one store to give it back. A waiter spins
// briefly (the holder is out within a few hundred instructions unless it is in malloc) and then
// yields its core, so that a holder that was preempted gets to run.
class SpinLock {
 public:
  void lock() {
    if (!held_.exchange(true, std::memory_order_acquire)) return;
    LockSlowly();
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  void LockSlowly() {
    for (int round = 0;; ++round) {
      while (held_.load(std::memory_order_relaxed)) {
        if (round < 64) {
          ++round;
#if defined(__x86_64__) || defined(__i386__)
          __builtin_ia32_pause();
#endif
        } else {
          std::this_thread::yield();
        }
      }
      if (!held_.exchange(true, std::memory_order_acquire)) return;
    }
  }

  std::atomic<bool> held_{false};
};

using LedgerLock = std::lock_guard<SpinLock>;

struct ModuleName {
  std::u16string text;      // as the caller passed it (cut at kMaxModuleUnits)
  std::string utf8;         // as the report prints it
};

struct Ledger {
  SpinLock mutex;
  BlockTable blocks;
  std::vector<void*> spare[kSpareClasses];   // release mode's freed small blocks
  std::vector<ModuleName> modules;   // [0] unknown, [1] the kernel
  int32_t mode = kCvLedgerRelease;
  int64_t liveBytes = 0;
  int64_t peakBytes = 0;
  int64_t attempts = 0;              // since CvLedgerResetCounts
  int64_t attemptsTotal = 0;         // since start; the fail-k-th switch counts on this
  int64_t failAt = 0;                // attemptsTotal value that fails; 0 off
  int64_t byteLimit = 0;             // 0: none
  int64_t badFrees = 0;
  uint64_t sequence = 0;
  bool failHit = false;              // the fail switch hit since it was last set
  int32_t failLine = 0;              // caller's line of that attempt
  uint32_t failModule = 0;           // its module index
  bool resizePattern = false;

  Ledger() {
    modules.push_back({u"", "-"});
    modules.push_back({u"corvane", "corvane"});
  }
};

// Never destroyed: blocks may be freed by static destructors after main returns.
Ledger& TheLedger() {
  static Ledger* ledger = new Ledger;
  return *ledger;
}

// One counter of the ledger, read under its lock.
int64_t ReadCounter(int64_t Ledger::*counter) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  return l.*counter;
}

std::string Utf8FromUtf16(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Under the lock. Only debug and strict modes name modules; release keeps counts only.
uint32_t ModuleIndex(Ledger& l, const char16_t* module) {
  if (l.mode == kCvLedgerRelease || module == nullptr) return kModuleUnknown;
  size_t n = 0;
  while (n < kMaxModuleUnits && module[n] != 0) ++n;
  for (size_t i = 2; i < l.modules.size(); ++i) {
    const ModuleName& m = l.modules[i];
    if (m.text.size() == n && std::memcmp(m.text.data(), module, n * sizeof(char16_t)) == 0) {
      return static_cast<uint32_t>(i);
    }
  }
  std::u16string text(module, n);
  l.modules.push_back({text, Utf8FromUtf16(text)});
  return static_cast<uint32_t>(l.modules.size() - 1);
}

// memset for the few bytes that string growth exposes per call, without a call for them.
inline void FillBytes(void* at, uint8_t value, uint64_t n) {
  auto* p = static_cast<unsigned char*>(at);
  if (n > 16) {
    std::memset(p, value, static_cast<size_t>(n));
    return;
  }
  const uint64_t w = 0x0101010101010101ull * value;
  if (n >= 8) {
    std::memcpy(p, &w, 8);
    std::memcpy(p + n - 8, &w, 8);
  } else if (n >= 4) {
    const auto x = static_cast<uint32_t>(w);
    std::memcpy(p, &x, 4);
    std::memcpy(p + n - 4, &x, 4);
  } else if (n >= 2) {
    const auto x = static_cast<uint16_t>(w);
    std::memcpy(p, &x, 2);
    std::memcpy(p + n - 2, &x, 2);
  } else if (n == 1) {
    p[0] = value;
  }
}

void NoteLive(Ledger& l, int64_t delta) {
  l.liveBytes += delta;
  if (l.liveBytes > l.peakBytes) l.peakBytes = l.liveBytes;
}

// Under the lock: counts one caller's attempt and tells whether the fail switch hits it.
bool AttemptFails(Ledger& l, int32_t line, const char16_t* module) {
  ++l.attempts;
  ++l.attemptsTotal;
  if (l.failAt == 0 || l.attemptsTotal != l.failAt) return false;
  // Sweeps ask where the failure landed, to know which result the caller owes for it.
  l.failHit = true;
  l.failLine = line;
  l.failModule = ModuleIndex(l, module);
  return true;
}

bool OverLimit(const Ledger& l, uint64_t extra) {
  return l.byteLimit > 0 && static_cast<uint64_t>(l.liveBytes) + extra > static_cast<uint64_t>(l.byteLimit);
}

// Under the lock. A bad free or resize is counted; strict mode stops the process here, where
// the stack still shows the culprit.
void NoteBadFree(Ledger& l, const void* block, int32_t line, const char16_t* module,
                 const char* what) {
  ++l.badFrees;
  if (l.mode == kCvLedgerStrict) {
    std::string name = module != nullptr ? l.modules[ModuleIndex(l, module)].utf8 : "-";
    std::fprintf(stderr, "corvane: %s of %p, not a live block (line %d, module %s)\n", what,
                 block, static_cast<int>(line), name.c_str());
    std::abort();
  }
}

// Under the lock: gives a block's memory back, to the spare lists when release mode can reuse
// it (capacity exactly a class's), else to malloc.
void ReleaseMemory(Ledger& l, void* block, uint64_t capacity) {
  if (l.mode == kCvLedgerRelease) {
    const int32_t k = SpareClass(capacity);
    if (k >= 0) {
      std::vector<void*>& list = l.spare[k];
      if (list.size() < (static_cast<size_t>(k) < kSmallClasses ? kSmallDepth : kLargeDepth)) {
        list.push_back(block);
        return;
      }
    }
  }
  std::free(block);
}

// Under the lock: frees a live block found in the table, its entry dropped and its bytes no
// longer counted.
void FreeFound(Ledger& l, BlockInfo* found, void* block) {
  NoteLive(l, -static_cast<int64_t>(found->size));
  const uint64_t capacity = found->capacity;
  l.blocks.EraseFound(found);
  ReleaseMemory(l, block, capacity);
}

// Under the lock, release mode: memory of capacity (a class's) from its spare list or malloc;
// its bytes are not cleared. Null when memory is out.
void* TakeClassMemory(Ledger& l, uint64_t capacity) {
  std::vector<void*>& list = l.spare[SpareClass(capacity)];
  if (!list.empty()) {
    void* block = list.back();
    list.pop_back();
    return block;
  }
  return std::malloc(static_cast<size_t>(capacity));
}

void* AllocLocked(Ledger& l, uint64_t size, int32_t line, uint32_t module, bool internal) {
  if (size > kMaxBlockBytes || OverLimit(l, size)) return nullptr;
  uint64_t capacity = size == 0 ? 1 : size;  // 0 bytes: still a unique address
  void* block = nullptr;
  if (l.mode == kCvLedgerRelease && capacity <= kSpareMaxBytes) {
    // Rounded up to a spare class, so the block can be reused when it comes back.
    capacity = ClassCapacity(capacity);
    block = TakeClassMemory(l, capacity);
    if (block != nullptr) FillBytes(block, 0, size);   // blocks come back zero-filled
  } else {
    block = std::calloc(1, static_cast<size_t>(capacity));
  }
  if (block == nullptr) return nullptr;
  l.blocks.Insert(block, BlockInfo{static_cast<uint32_t>(size), static_cast<uint32_t>(capacity),
                                   ++l.sequence, line, module, internal ? 1u : 0u});
  NoteLive(l, static_cast<int64_t>(size));
  return block;
}

}  // namespace

void* LedgerAllocInternal(uint64_t size, int32_t line) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  return AllocLocked(l, size, line, kModuleKernel, true);
}

bool LedgerFreeInternal(void* block) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  BlockInfo* info = l.blocks.Find(block);
  if (info == nullptr || !info->internal) return false;
  FreeFound(l, info, block);
  return true;
}

bool LedgerIsLiveInternal(const void* block) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  const BlockInfo* info = l.blocks.Find(block);
  return info != nullptr && info->internal;
}

}  // namespace corvane

using corvane::BlockInfo;
using corvane::LedgerLock;
using corvane::Ledger;
using corvane::ReadCounter;
using corvane::TheLedger;

extern "C" {

void* NAP_CDECL BlockAlloc(uint32_t count, uint32_t elementSize, int32_t line,
                           const char16_t* module) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  if (corvane::AttemptFails(l, line, module)) return nullptr;
  const uint64_t size = static_cast<uint64_t>(count) * elementSize;  // cannot overflow 64 bits
  return corvane::AllocLocked(l, size, line, corvane::ModuleIndex(l, module), false);
}

int32_t NAP_CDECL BlockFree(void* block, int32_t line, const char16_t* module) {
  if (block == nullptr) return 1;  // nothing to give back
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  BlockInfo* found = l.blocks.Find(block);
  if (found == nullptr || found->internal) {
    corvane::NoteBadFree(l, block, line, module, "free");
    return kCvErrBadBlock;
  }
  corvane::FreeFound(l, found, block);
  return 1;
}

void* NAP_CDECL BlockResize(void* block, uint32_t newSize, int32_t line, const char16_t* module) {
  if (block == nullptr) return BlockAlloc(newSize, 1, line, module);
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  BlockInfo* found = l.blocks.Find(block);
  if (found == nullptr || found->internal) {
    corvane::NoteBadFree(l, block, line, module, "resize");
    return nullptr;
  }
  if (corvane::AttemptFails(l, line, module)) return nullptr;
  BlockInfo info = *found;
  if (newSize > info.size && corvane::OverLimit(l, newSize - info.size)) return nullptr;

  void* result = block;
  uint64_t capacity = info.capacity;
  if (newSize > capacity) {
    // Grow by half again at least, so that one-element growth stays linear overall.
    uint64_t wanted = std::max<uint64_t>(newSize, capacity + capacity / 2);
    wanted = std::min<uint64_t>(std::max<uint64_t>(wanted, 16), corvane::kMaxBlockBytes);
    void* moved = nullptr;
    if (l.mode == kCvLedgerRelease && wanted <= corvane::kSpareMaxBytes) {
      // Moved into a block of a spare class, so that both stay reusable.
      const uint64_t classWanted = corvane::ClassCapacity(wanted);
      moved = corvane::TakeClassMemory(l, classWanted);
      if (moved != nullptr) {
        std::memcpy(moved, block, static_cast<size_t>(info.size));
        corvane::ReleaseMemory(l, block, capacity);
        wanted = classWanted;
      }
    }
    if (moved == nullptr) moved = std::realloc(block, static_cast<size_t>(wanted));
    if (moved == nullptr && wanted > newSize) {
      wanted = newSize;
      moved = std::realloc(block, static_cast<size_t>(wanted));
    }
    if (moved == nullptr) return nullptr;  // the old block stays as it was
    result = moved;
    capacity = wanted;
  } else if (capacity > 4096 && newSize < capacity / 4) {
    // A block shrunk to a quarter gives memory back; a failed shrink keeps the larger one.
    const uint64_t wanted = std::max<uint64_t>(newSize, 1);
    void* moved = std::realloc(block, static_cast<size_t>(wanted));
    if (moved != nullptr) {
      result = moved;
      capacity = wanted;
    }
  }
  if (newSize > info.size) {
    // Bytes never written by the caller: zeros, or the pattern that shows who relies on them.
    corvane::FillBytes(static_cast<uint8_t*>(result) + info.size, l.resizePattern ? 0xA5 : 0,
                       newSize - info.size);
  }
  corvane::NoteLive(l, static_cast<int64_t>(newSize) - static_cast<int64_t>(info.size));
  info.size = newSize;
  info.capacity = static_cast<uint32_t>(capacity);
  info.line = line;
  info.module = corvane::ModuleIndex(l, module);
  if (result == block) {
    *found = info;   // still the block's entry: ModuleIndex does not touch the table
  } else {
    l.blocks.EraseFound(found);
    l.blocks.Insert(result, info);
  }
  return result;
}

int32_t NAP_CDECL BlockFill(void* address, int32_t value, uint32_t count) {
  if (count == 0) return 1;
  if (address == nullptr) return kCvErrBadBlock;
  std::memset(address, value & 0xFF, count);
  return 1;
}

void NAP_CDECL CvLedgerSetMode(int32_t mode) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  if (mode == kCvLedgerRelease || mode == kCvLedgerDebug || mode == kCvLedgerStrict) l.mode = mode;
}

int64_t NAP_CDECL CvLedgerLiveBlocks(void) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  return static_cast<int64_t>(l.blocks.Size());
}

int64_t NAP_CDECL CvLedgerLiveBytes(void) { return ReadCounter(&Ledger::liveBytes); }

int64_t NAP_CDECL CvLedgerPeakBytes(void) { return ReadCounter(&Ledger::peakBytes); }

void NAP_CDECL CvLedgerResetPeak(void) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.peakBytes = l.liveBytes;
}

int64_t NAP_CDECL CvLedgerAllocationCount(void) { return ReadCounter(&Ledger::attempts); }

void NAP_CDECL CvLedgerResetCounts(void) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.attempts = 0;
}

int64_t NAP_CDECL CvLedgerBadFrees(void) { return ReadCounter(&Ledger::badFrees); }

uint32_t NAP_CDECL CvLedgerReport(char* buffer, uint32_t capacity) {
  Ledger& l = TheLedger();
  std::string text;
  {
    LedgerLock lock(l.mutex);
    std::vector<std::pair<const void*, BlockInfo>> live = l.blocks.Entries();
    std::sort(live.begin(), live.end(),
              [](const auto& a, const auto& b) { return a.second.sequence < b.second.sequence; });
    char line[96];
    for (const auto& [block, info] : live) {
      std::snprintf(line, sizeof(line), "block %p size %llu line %d module ", block,
                    static_cast<unsigned long long>(info.size), static_cast<int>(info.line));
      text += line;
      text += l.modules[info.module].utf8;
      text += '\n';
    }
  }
  const uint32_t needed = static_cast<uint32_t>(std::min<size_t>(text.size(), 0xFFFFFFFEu));
  if (buffer != nullptr && capacity > 0) {
    const uint32_t n = std::min(needed, capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return needed;
}

void NAP_CDECL CvFailAllocationAt(int64_t k) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.failAt = k >= 1 ? l.attemptsTotal + k : 0;
  l.failHit = false;
}

int32_t NAP_CDECL CvLedgerFailedSite(int32_t* line, char* module, uint32_t capacity) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  if (!l.failHit) return 0;
  if (line != nullptr) *line = l.failLine;
  if (module != nullptr && capacity > 0) {
    const std::string& name = l.modules[l.failModule].utf8;
    const size_t n = std::min<size_t>(name.size(), capacity - 1);
    std::memcpy(module, name.data(), n);
    module[n] = '\0';
  }
  return 1;
}

void NAP_CDECL CvSetByteLimit(int64_t bytes) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.byteLimit = bytes > 0 ? bytes : 0;
}

void NAP_CDECL CvSetResizePattern(int32_t on) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.resizePattern = on != 0;
}

}  // extern "C"
