// The allocation ledger: every block of BlockAlloc/BlockResize and of the kernel's own records
// is entered in one process-wide table under one lock, keyed by address. The table is what lets
// a double or foreign free be told from a real one without touching the pointer, and what the
// leak report walks. Release mode keeps size, capacity and line; debug mode adds the module
// name; strict mode aborts on a bad free.
//
// Blocks keep a capacity beside their size so that BlockResize grows geometrically: strings and
// colour maps grow one element per call, and an exact realloc per call would be quadratic.
//
// Speed matters in release mode, where a load makes a few small blocks per instruction (point
// list, record, vertex copy) and grows each text string one character per call: the table is
// open-addressed (no node allocation per block), and small blocks freed in release mode are kept
// in per-size lists, linked through their own first bytes, and handed out again, zeroed, instead
// of going back to malloc; a kept block keeps its table entry, marked as kept (not live), so
// that neither its free nor its reuse moves anything in the table. Debug and strict modes take
// the plain malloc path, so that sanitizers see every block's own lifetime. The lock is a spin
// lock whose release is a plain store: every call holds it for a few dozen instructions, where a
// futex mutex's second atomic operation and its call overhead cost as much as the work they
// guard. The common calls (an allocation from a spare list, a free to one, a resize within
// capacity) are written as straight lines; what is rare (a bad free, the fail switch hitting, a
// table or block that must grow) is out of line.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kernels/corvane/corvane_host.h"
#include "kernels/corvane/ledger.h"

#define CV_COLD [[gnu::cold, gnu::noinline]]
#define CV_INLINE [[gnu::always_inline]] inline

namespace corvane {
namespace {

constexpr uint64_t kMaxBlockBytes = 0xFFFFFFFFull;  // sizes are 32-bit in this system
constexpr uint32_t kModuleUnknown = 0;
constexpr uint32_t kModuleKernel = 1;
constexpr uint32_t kModuleKept = 2;                  // not a live block: one kept for reuse
constexpr uint32_t kFirstNamedModule = 3;            // Ledger::modules[0] is module 3
constexpr size_t kMaxModuleUnits = 64;               // longer module names are cut

// 24 bytes, so that a table slot with its key is 32 and two share a cache line. Sizes and
// capacities fit 32 bits (kMaxBlockBytes).
struct BlockInfo {
  uint32_t size;          // bytes the caller asked for
  uint32_t capacity;      // bytes actually held (>= size, >= 1)
  uint64_t sequence;      // allocation order, for a stable report
  int32_t line;           // caller's source line
  uint32_t module;        // kModuleUnknown, a named module, kModuleKernel or kModuleKept
};
static_assert(sizeof(BlockInfo) == 24);

// The kernel's own records (bitmap storage, surfaces) are the blocks of module kModuleKernel,
// and only they: a caller's module name gets an index of its own, even "corvane". Entries of
// module kModuleKept are blocks in the spare lists, live for no one.
CV_INLINE bool IsCallerBlock(const BlockInfo* info) {
  return info != nullptr && (info->module == kModuleUnknown || info->module >= kFirstNamedModule);
}
CV_INLINE bool IsInternalBlock(const BlockInfo* info) {
  return info != nullptr && info->module == kModuleKernel;
}

// A block kept for reuse (see SpareList) holds, in its first bytes, the next kept block of its
// list and its own entry in the table, so that handing it out again needs no table search.
struct KeptLink {
  void* next;
  BlockInfo* entry;
};

CV_INLINE void WriteKeptEntry(const void* block, BlockInfo* entry) {
  std::memcpy(static_cast<unsigned char*>(const_cast<void*>(block)) + offsetof(KeptLink, entry),
              &entry, sizeof(entry));
}

// Address -> BlockInfo, open addressing with linear probing and backward-shift deletion. Keys
// are never null. Grows at half full, so probes stay short. Before its first entry the table is
// a shared pair of empty slots, so that Find needs no test for an empty table. An entry that
// moves (Grow, EraseFound) and is a kept block's tells the block where it went.
class BlockTable {
 public:
  struct Slot {
    const void* key;
    BlockInfo info;
  };
  static_assert(sizeof(Slot) == 32);

  constexpr BlockTable() = default;

  CV_INLINE BlockInfo* Find(const void* key) {
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key == key) return &s.info;
      if (s.key == nullptr) return nullptr;
    }
  }

  // Makes room for one more entry; false when memory is out (the table stays as it was).
  CV_INLINE bool HasRoom() const { return (count_ + 1) * 2 <= mask_ + 1; }
  CV_INLINE bool Reserve() { return HasRoom() || Grow(); }

  // A key not in the table, with room for it (Reserve, or an entry erased just before).
  CV_INLINE BlockInfo* Insert(const void* key) {
    size_t i = Home(key);
    while (slots_[i].key != nullptr) i = (i + 1) & mask_;
    slots_[i].key = key;
    ++count_;
    return &slots_[i].info;
  }

  // Removes the entry whose info Find returned.
  CV_INLINE void EraseFound(BlockInfo* found) {
    auto* slot =
        reinterpret_cast<Slot*>(reinterpret_cast<unsigned char*>(found) - offsetof(Slot, info));
    size_t i = static_cast<size_t>(slot - slots_);
    // Pull later entries of the probe run back into the hole, so no tombstones are needed.
    for (size_t j = (i + 1) & mask_; slots_[j].key != nullptr; j = (j + 1) & mask_) {
      const size_t home = Home(slots_[j].key);
      const bool movable = ((j - home) & mask_) >= ((j - i) & mask_);
      if (movable) {
        slots_[i] = slots_[j];
        if (slots_[i].info.module == kModuleKept) WriteKeptEntry(slots_[i].key, &slots_[i].info);
        i = j;
      }
    }
    slots_[i].key = nullptr;
    --count_;
  }

  // Entries, kept blocks' included.
  size_t Size() const { return count_; }

  // The live blocks' entries.
  std::vector<std::pair<const void*, BlockInfo>> Entries() const {
    std::vector<std::pair<const void*, BlockInfo>> out;
    out.reserve(count_);
    for (size_t i = 0; i <= mask_; ++i) {
      if (slots_[i].key != nullptr && slots_[i].info.module != kModuleKept) {
        out.emplace_back(slots_[i].key, slots_[i].info);
      }
    }
    return out;
  }

 private:
  // Fibonacci hashing: the top bits of the address times 2^64 / golden ratio. Every bit of the
  // address reaches them, so the zero low bits of aligned blocks do not matter.
  CV_INLINE size_t Home(const void* key) const {
    const uint64_t v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  CV_COLD bool Grow() {
    const size_t n = slots_ == kNoSlots ? 1024 : (mask_ + 1) * 2;
    auto* fresh = static_cast<Slot*>(std::calloc(n, sizeof(Slot)));   // null keys
    if (fresh == nullptr) return false;
    Slot* old = slots_;
    const size_t oldCount = mask_ + 1;
    slots_ = fresh;
    mask_ = n - 1;
    shift_ = 64 - std::countr_zero(n);
    count_ = 0;
    for (size_t i = 0; i < oldCount; ++i) {
      if (old[i].key == nullptr) continue;
      BlockInfo* entry = Insert(old[i].key);
      *entry = old[i].info;
      if (entry->module == kModuleKept) WriteKeptEntry(old[i].key, entry);
    }
    if (old != kNoSlots) std::free(old);
    return true;
  }

  static inline Slot kNoSlots[2] = {};   // never written: Find only reads, Insert comes after Grow

  Slot* slots_ = kNoSlots;   // mask_ + 1 slots, a power of two
  size_t mask_ = 1;
  uint32_t shift_ = 63;      // 64 - log2(mask_ + 1)
  size_t count_ = 0;
};

// Freed blocks kept for reuse in release mode: one list per capacity of 16, 32, ... 512
// (kSmallDepth deep), then 1 KiB, 2 KiB, ... 64 KiB (kLargeDepth deep: file copies, contexts,
// point lists and row buffers come and go once or a few times per load). A kept block keeps its
// table entry, marked kModuleKept, and begins with a KeptLink: freeing it and handing it out
// again neither erases nor inserts an entry.
constexpr uint64_t kSpareGrain = 16;
constexpr uint64_t kSmallMaxBytes = 512;
constexpr uint64_t kSpareMaxBytes = 64 * 1024;
constexpr size_t kSmallClasses = kSmallMaxBytes / kSpareGrain;
constexpr size_t kSpareClasses = kSmallClasses + 7;   // 1 KiB .. 64 KiB
constexpr uint32_t kSmallDepth = 256;
constexpr uint32_t kLargeDepth = 16;
static_assert(kSpareGrain >= sizeof(KeptLink));

struct SpareList {
  void* head = nullptr;   // the last block given back; null when none is kept
  uint32_t room = 0;      // blocks the list may still take
};

constexpr uint32_t SpareDepth(size_t k) { return k < kSmallClasses ? kSmallDepth : kLargeDepth; }

// The spare class (index into Ledger::spare) of a release-mode block of bytes
// (0 .. kSpareMaxBytes; 0 is given a block of the smallest class).
CV_INLINE size_t ClassOfBytes(uint64_t bytes) {
  if (bytes <= kSmallMaxBytes) {
    return bytes == 0 ? 0 : static_cast<size_t>((bytes - 1) / kSpareGrain);
  }
  return kSmallClasses + static_cast<size_t>(std::bit_width(bytes - 1)) - 10;
}

// The capacity of the blocks of spare class k.
CV_INLINE uint64_t ClassCapacity(size_t k) {
  if (k < kSmallClasses) return (k + 1) * kSpareGrain;
  return uint64_t{1024} << (k - kSmallClasses);
}

// The spare list for blocks of capacity, or -1 when such blocks go back to malloc (blocks made
// in debug mode, or by a realloc, have capacities of no class).
CV_INLINE int32_t SpareClass(uint64_t capacity) {
  if (capacity <= kSmallMaxBytes) {
    return capacity % kSpareGrain == 0 && capacity != 0
               ? static_cast<int32_t>(capacity / kSpareGrain) - 1
               : -1;
  }
  if (capacity > kSpareMaxBytes || (capacity & (capacity - 1)) != 0) return -1;
  return static_cast<int32_t>(kSmallClasses) + std::countr_zero(capacity) - 10;
}

// Test-and-test-and-set: one exchange to take it, one store to give it back. A waiter spins
// briefly (the holder is out within a few hundred instructions unless it is in malloc) and then
// yields its core, so that a holder that was preempted gets to run.
class SpinLock {
 public:
  CV_INLINE void lock() {
    if (TryLock()) [[likely]] return;
    LockSlowly();
  }
  CV_INLINE bool TryLock() { return !held_.exchange(true, std::memory_order_acquire); }
  CV_INLINE void unlock() { held_.store(false, std::memory_order_release); }

 private:
  [[gnu::noinline]] void LockSlowly() {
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

constexpr uint64_t kNoLimit = ~uint64_t{0};

struct Ledger {
  SpinLock mutex;
  BlockTable blocks;
  SpareList spare[kSpareClasses];    // release mode's freed small blocks
  std::vector<ModuleName> modules;   // the named modules, from kFirstNamedModule on
  int32_t mode = kCvLedgerRelease;
  uint8_t tailFill = 0;              // what BlockResize writes into grown bytes (0 or 0xA5)
  int64_t liveBytes = 0;
  int64_t peakBytes = 0;
  int64_t attemptsTotal = 0;         // since start; the fail-k-th switch counts on this
  int64_t attemptsBefore = 0;        // attemptsTotal at CvLedgerResetCounts
  int64_t failAt = 0;                // attemptsTotal value that fails; 0 off (never reached)
  uint64_t byteLimit = kNoLimit;     // live bytes may not pass it
  int64_t badFrees = 0;
  uint64_t sequence = 0;
  bool failHit = false;              // the fail switch hit since it was last set
  int32_t failLine = 0;              // caller's line of that attempt
  uint32_t failModule = 0;           // its module index

  constexpr Ledger() {
    for (size_t k = 0; k < kSpareClasses; ++k) spare[k].room = SpareDepth(k);
  }
};

// Never destroyed: blocks may be freed by static destructors after main returns. Constant
// initialised, so no call finds it unmade, and reaching it costs no guard.
union LedgerStorage {
  constexpr LedgerStorage() : ledger() {}
  ~LedgerStorage() {}
  Ledger ledger;
};
constinit LedgerStorage gLedgerStorage;

CV_INLINE Ledger& TheLedger() { return gLedgerStorage.ledger; }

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

// Under the lock: the name the report prints for a module index.
const std::string& ModuleUtf8(const Ledger& l, uint32_t module) {
  static const std::string kUnknown = "-";
  static const std::string kKernel = "corvane";
  if (module == kModuleUnknown) return kUnknown;
  if (module == kModuleKernel) return kKernel;
  return l.modules[module - kFirstNamedModule].utf8;
}

// Under the lock, debug and strict modes: the index of a named module, entered on first use.
[[gnu::noinline]] uint32_t NamedModuleIndex(Ledger& l, const char16_t* module) {
  size_t n = 0;
  while (n < kMaxModuleUnits && module[n] != 0) ++n;
  for (size_t i = 0; i < l.modules.size(); ++i) {
    const ModuleName& m = l.modules[i];
    if (m.text.size() == n && std::memcmp(m.text.data(), module, n * sizeof(char16_t)) == 0) {
      return static_cast<uint32_t>(i) + kFirstNamedModule;
    }
  }
  std::u16string text(module, n);
  l.modules.push_back({text, Utf8FromUtf16(text)});
  return static_cast<uint32_t>(l.modules.size() - 1) + kFirstNamedModule;
}

// Under the lock. Only debug and strict modes name modules; release keeps counts only.
CV_INLINE uint32_t ModuleIndex(Ledger& l, const char16_t* module) {
  if (l.mode == kCvLedgerRelease || module == nullptr) [[likely]] return kModuleUnknown;
  return NamedModuleIndex(l, module);
}

// memset for the few bytes that string growth exposes per call, without a call for them.
CV_INLINE void FillBytes(void* at, uint8_t value, uint64_t n) {
  auto* p = static_cast<unsigned char*>(at);
  const uint64_t w = 0x0101010101010101ull * value;
  if (n < 4) {
    if (n >= 2) {
      const auto x = static_cast<uint16_t>(w);
      std::memcpy(p, &x, 2);
      std::memcpy(p + n - 2, &x, 2);
    } else if (n == 1) {
      p[0] = value;
    }
  } else if (n < 8) {
    const auto x = static_cast<uint32_t>(w);
    std::memcpy(p, &x, 4);
    std::memcpy(p + n - 4, &x, 4);
  } else if (n <= 16) {
    std::memcpy(p, &w, 8);
    std::memcpy(p + n - 8, &w, 8);
  } else {
    std::memset(p, value, static_cast<size_t>(n));
  }
}

CV_INLINE void NoteGrowth(Ledger& l, uint64_t bytes) {
  l.liveBytes += static_cast<int64_t>(bytes);
  if (l.liveBytes > l.peakBytes) l.peakBytes = l.liveBytes;
}

// Under the lock: where the fail switch hit. Sweeps ask, to know which result the caller owes.
CV_COLD void NoteFailHit(Ledger& l, int32_t line, const char16_t* module) {
  l.failHit = true;
  l.failLine = line;
  l.failModule = ModuleIndex(l, module);
}

// Under the lock: counts one caller's attempt and tells whether the fail switch hits it.
// attemptsTotal is at least 1 after the count, so failAt 0 is never met.
CV_INLINE bool AttemptFails(Ledger& l, int32_t line, const char16_t* module) {
  if (++l.attemptsTotal != l.failAt) [[likely]] return false;
  NoteFailHit(l, line, module);
  return true;
}

// live + extra cannot wrap: both are below 2^33.
CV_INLINE bool OverLimit(const Ledger& l, uint64_t extra) {
  return static_cast<uint64_t>(l.liveBytes) + extra > l.byteLimit;
}

// Under the lock. A bad free or resize is counted; strict mode stops the process here, where
// the stack still shows the culprit.
CV_COLD void NoteBadFree(Ledger& l, const void* block, int32_t line, const char16_t* module,
                         const char* what) {
  ++l.badFrees;
  if (l.mode == kCvLedgerStrict) {
    std::string name = module != nullptr ? ModuleUtf8(l, ModuleIndex(l, module)) : "-";
    std::fprintf(stderr, "corvane: %s of %p, not a live block (line %d, module %s)\n", what,
                 block, static_cast<int>(line), name.c_str());
    std::abort();
  }
}

// Under the lock: keeps a freed block of spare class k, whose list has room, for reuse; its
// table entry stays, marked kept.
CV_INLINE void KeepBlock(Ledger& l, size_t k, void* block, BlockInfo* entry) {
  SpareList& list = l.spare[k];
  entry->module = kModuleKept;
  const KeptLink link{list.head, entry};
  std::memcpy(block, &link, sizeof(link));
  list.head = block;
  --list.room;
}

// Under the lock: the last block kept in class k (whose list is not empty), taken off its list;
// *entry is its table entry, still marked kept. Its bytes are not cleared.
CV_INLINE void* TakeKeptBlock(Ledger& l, size_t k, BlockInfo** entry) {
  SpareList& list = l.spare[k];
  void* block = list.head;
  KeptLink link;
  std::memcpy(&link, block, sizeof(link));
  list.head = link.next;
  ++list.room;
  *entry = link.entry;
  return block;
}

// Under the lock: blocks in the spare lists (their entries are in the table, not live).
size_t KeptBlocks(const Ledger& l) {
  size_t n = 0;
  for (size_t k = 0; k < kSpareClasses; ++k) n += SpareDepth(k) - l.spare[k].room;
  return n;
}

// Under the lock: gives a block's memory back, its bytes already uncounted: kept when release
// mode can reuse it (capacity exactly a class's, room in the list), else its entry erased and
// the memory freed.
CV_INLINE void ReleaseBlock(Ledger& l, BlockInfo* entry, void* block) {
  if (l.mode == kCvLedgerRelease) {
    const int32_t k = SpareClass(entry->capacity);
    if (k >= 0 && l.spare[k].room != 0) {
      KeepBlock(l, static_cast<size_t>(k), block, entry);
      return;
    }
  }
  l.blocks.EraseFound(entry);
  std::free(block);
}

// A block shrunk to a quarter of a large capacity gives memory back (to malloc, by realloc);
// otherwise it keeps its capacity.
CV_INLINE bool ShrinkGivesBack(uint64_t capacity, uint32_t newSize) {
  return capacity > 4096 && newSize < capacity / 4;
}

// Under the lock: frees a live block found in the table, its bytes no longer counted.
CV_INLINE void FreeFound(Ledger& l, BlockInfo* found, void* block) {
  l.liveBytes -= found->size;
  ReleaseBlock(l, found, block);
}

// Under the lock: the whole allocation, for every mode and size.
void* AllocLocked(Ledger& l, uint64_t size, int32_t line, uint32_t module) {
  if (size > kMaxBlockBytes || OverLimit(l, size)) return nullptr;
  uint64_t capacity;
  void* block;
  BlockInfo* entry;
  if (l.mode == kCvLedgerRelease && size <= kSpareMaxBytes) {
    // Rounded up to a spare class, so the block can be reused when it comes back.
    const size_t k = ClassOfBytes(size);
    capacity = ClassCapacity(k);
    if (l.spare[k].head != nullptr) {
      block = TakeKeptBlock(l, k, &entry);
    } else {
      if (!l.blocks.Reserve()) return nullptr;
      block = std::malloc(static_cast<size_t>(capacity));
      if (block == nullptr) return nullptr;
      entry = l.blocks.Insert(block);
    }
    FillBytes(block, 0, size);   // blocks come back zero-filled
  } else {
    if (!l.blocks.Reserve()) return nullptr;
    capacity = size == 0 ? 1 : size;  // 0 bytes: still a unique address
    block = std::calloc(1, static_cast<size_t>(capacity));
    if (block == nullptr) return nullptr;
    entry = l.blocks.Insert(block);
  }
  *entry = BlockInfo{static_cast<uint32_t>(size), static_cast<uint32_t>(capacity), ++l.sequence,
                     line, module};
  NoteGrowth(l, size);
  return block;
}

// BlockAlloc, BlockFree and BlockResize each come in two parts. The whole call (...Slowly) takes
// the lock and handles every mode, size and fault. In front of it, the common case of release
// mode is tried with the lock taken at the first attempt: it checks everything it relies on
// before it changes anything, and either does the whole call or gives the lock back untouched
// and hands over to the whole call. It makes no calls while it holds the lock, so it needs no
// saved registers, and what it leaves to memset it leaves to the very end.

[[gnu::noinline]] void* AllocSlowly(uint32_t count, uint32_t elementSize, int32_t line,
                                    const char16_t* module) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  if (AttemptFails(l, line, module)) return nullptr;
  const uint64_t size = static_cast<uint64_t>(count) * elementSize;  // cannot overflow 64 bits
  return AllocLocked(l, size, line, ModuleIndex(l, module));
}

[[gnu::noinline]] int32_t FreeSlowly(void* block, int32_t line, const char16_t* module) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  BlockInfo* found = l.blocks.Find(block);
  if (!IsCallerBlock(found)) {
    NoteBadFree(l, block, line, module, "free");
    return kCvErrBadBlock;
  }
  FreeFound(l, found, block);
  return 1;
}

[[gnu::noinline]] void* ResizeSlowly(void* block, uint32_t newSize, int32_t line,
                                     const char16_t* module) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  BlockInfo* found = l.blocks.Find(block);
  if (!IsCallerBlock(found)) {
    NoteBadFree(l, block, line, module, "resize");
    return nullptr;
  }
  if (AttemptFails(l, line, module)) return nullptr;
  BlockInfo info = *found;
  if (newSize > info.size && OverLimit(l, newSize - info.size)) return nullptr;

  void* result = block;
  uint64_t capacity = info.capacity;
  if (newSize > capacity) {
    // Grow by half again at least, so that one-element growth stays linear overall.
    uint64_t wanted = std::max<uint64_t>(newSize, capacity + capacity / 2);
    wanted = std::min<uint64_t>(std::max<uint64_t>(wanted, 16), kMaxBlockBytes);
    void* moved = nullptr;
    if (l.mode == kCvLedgerRelease && wanted <= kSpareMaxBytes) {
      // Moved into a block of a spare class, so that both stay reusable.
      const size_t k = ClassOfBytes(wanted);
      BlockInfo* entry = nullptr;
      if (l.spare[k].head != nullptr) {
        moved = TakeKeptBlock(l, k, &entry);
      } else if (l.blocks.Reserve()) {
        found = l.blocks.Find(block);   // a grown table has moved every entry
        moved = std::malloc(static_cast<size_t>(ClassCapacity(k)));
      }
      if (moved != nullptr) {
        std::memcpy(moved, block, static_cast<size_t>(info.size));
        ReleaseBlock(l, found, block);
        // The new block's entry: a kept one's may have moved if the old one's was erased; a
        // block from malloc has none yet, and room was reserved for it.
        entry = entry != nullptr ? l.blocks.Find(moved) : l.blocks.Insert(moved);
        FillBytes(static_cast<uint8_t*>(moved) + info.size, l.tailFill, newSize - info.size);
        NoteGrowth(l, newSize - info.size);
        *entry = BlockInfo{newSize, static_cast<uint32_t>(ClassCapacity(k)), info.sequence, line,
                           ModuleIndex(l, module)};
        return moved;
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
  } else if (ShrinkGivesBack(capacity, newSize)) {
    // A failed shrink keeps the larger block.
    const uint64_t wanted = std::max<uint64_t>(newSize, 1);
    void* moved = std::realloc(block, static_cast<size_t>(wanted));
    if (moved != nullptr) {
      result = moved;
      capacity = wanted;
    }
  }
  if (newSize > info.size) {
    // Bytes never written by the caller: zeros, or the pattern that shows who relies on them.
    FillBytes(static_cast<uint8_t*>(result) + info.size, l.tailFill, newSize - info.size);
    NoteGrowth(l, newSize - info.size);
  } else {
    l.liveBytes -= info.size - newSize;
  }
  info.size = newSize;
  info.capacity = static_cast<uint32_t>(capacity);
  info.line = line;
  info.module = ModuleIndex(l, module);
  if (result == block) {
    *found = info;   // still the block's entry: ModuleIndex does not touch the table
  } else {
    l.blocks.EraseFound(found);
    *l.blocks.Insert(result) = info;   // the erased entry's room
  }
  return result;
}

}  // namespace

void* LedgerAllocInternal(uint64_t size, int32_t line) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  return AllocLocked(l, size, line, kModuleKernel);
}

bool LedgerFreeInternal(void* block) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  BlockInfo* info = l.blocks.Find(block);
  if (!IsInternalBlock(info)) return false;
  FreeFound(l, info, block);
  return true;
}

bool LedgerIsLiveInternal(const void* block) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  return IsInternalBlock(l.blocks.Find(block));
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
  const uint64_t size = static_cast<uint64_t>(count) * elementSize;  // cannot overflow 64 bits
  if (size <= corvane::kSpareMaxBytes && l.mutex.TryLock()) [[likely]] {
    // Release mode (module unknown), not the failing attempt, within the limit, and a kept block
    // of the class.
    const size_t k = corvane::ClassOfBytes(size);
    if (l.mode == kCvLedgerRelease && l.attemptsTotal + 1 != l.failAt &&
        !corvane::OverLimit(l, size) && l.spare[k].head != nullptr) [[likely]] {
      ++l.attemptsTotal;
      BlockInfo* entry;
      void* block = corvane::TakeKeptBlock(l, k, &entry);
      *entry = BlockInfo{static_cast<uint32_t>(size),
                         static_cast<uint32_t>(corvane::ClassCapacity(k)), ++l.sequence, line,
                         corvane::kModuleUnknown};
      corvane::NoteGrowth(l, size);
      l.mutex.unlock();
      // Zeroed outside the lock: the block is the caller's already.
      if (size <= 16) {
        corvane::FillBytes(block, 0, size);
        return block;
      }
      return std::memset(block, 0, static_cast<size_t>(size));
    }
    l.mutex.unlock();
  }
  return corvane::AllocSlowly(count, elementSize, line, module);
}

int32_t NAP_CDECL BlockFree(void* block, int32_t line, const char16_t* module) {
  if (block == nullptr) return 1;  // nothing to give back
  Ledger& l = TheLedger();
  if (l.mutex.TryLock()) [[likely]] {
    // Release mode, a caller's live block of a spare class whose list has room.
    BlockInfo* found = l.blocks.Find(block);
    if (l.mode == kCvLedgerRelease && corvane::IsCallerBlock(found)) [[likely]] {
      const int32_t k = corvane::SpareClass(found->capacity);
      if (k >= 0 && l.spare[k].room != 0) [[likely]] {
        l.liveBytes -= found->size;
        corvane::KeepBlock(l, static_cast<size_t>(k), block, found);
        l.mutex.unlock();
        return 1;
      }
    }
    l.mutex.unlock();
  }
  return corvane::FreeSlowly(block, line, module);
}

void* NAP_CDECL BlockResize(void* block, uint32_t newSize, int32_t line, const char16_t* module) {
  if (block == nullptr) return BlockAlloc(newSize, 1, line, module);
  Ledger& l = TheLedger();
  if (l.mutex.TryLock()) [[likely]] {
    // Release mode, a caller's live block, not the failing attempt, and either growth within
    // the block's capacity by at most 16 bytes and within the limit, or a shrink that keeps
    // the block.
    BlockInfo* found = l.blocks.Find(block);
    if (l.mode == kCvLedgerRelease && corvane::IsCallerBlock(found) &&
        l.attemptsTotal + 1 != l.failAt) [[likely]] {
      const uint32_t oldSize = found->size;
      bool inPlace = false;
      if (newSize > oldSize) {
        const uint32_t grown = newSize - oldSize;
        if (newSize <= found->capacity && grown <= 16 && !corvane::OverLimit(l, grown))
            [[likely]] {
          corvane::FillBytes(static_cast<uint8_t*>(block) + oldSize, l.tailFill, grown);
          corvane::NoteGrowth(l, grown);
          inPlace = true;
        }
      } else if (!corvane::ShrinkGivesBack(found->capacity, newSize)) {
        l.liveBytes -= oldSize - newSize;
        inPlace = true;
      }
      if (inPlace) [[likely]] {
        ++l.attemptsTotal;
        found->size = newSize;
        found->line = line;
        found->module = corvane::kModuleUnknown;
        l.mutex.unlock();
        return block;
      }
    }
    l.mutex.unlock();
  }
  return corvane::ResizeSlowly(block, newSize, line, module);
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
  return static_cast<int64_t>(l.blocks.Size() - corvane::KeptBlocks(l));
}

int64_t NAP_CDECL CvLedgerLiveBytes(void) { return ReadCounter(&Ledger::liveBytes); }

int64_t NAP_CDECL CvLedgerPeakBytes(void) { return ReadCounter(&Ledger::peakBytes); }

void NAP_CDECL CvLedgerResetPeak(void) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.peakBytes = l.liveBytes;
}

int64_t NAP_CDECL CvLedgerAllocationCount(void) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  return l.attemptsTotal - l.attemptsBefore;
}

void NAP_CDECL CvLedgerResetCounts(void) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.attemptsBefore = l.attemptsTotal;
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
      text += corvane::ModuleUtf8(l, info.module);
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
    const std::string& name = corvane::ModuleUtf8(l, l.failModule);
    const size_t n = std::min<size_t>(name.size(), capacity - 1);
    std::memcpy(module, name.data(), n);
    module[n] = '\0';
  }
  return 1;
}

void NAP_CDECL CvSetByteLimit(int64_t bytes) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.byteLimit = bytes > 0 ? static_cast<uint64_t>(bytes) : corvane::kNoLimit;
}

void NAP_CDECL CvSetResizePattern(int32_t on) {
  Ledger& l = TheLedger();
  LedgerLock lock(l.mutex);
  l.tailFill = on != 0 ? 0xA5 : 0;
}

}  // extern "C"
