// The allocation ledger. Its mode is chosen once, before the first block:
//   release  (nap, the benchmarks, every host) BlockAlloc, BlockResize and BlockFree are the
//            system allocator through plain_blocks and nothing else: no table, no lock, no
//            counts. A double or foreign free there is the caller's fault, as with free().
//   debug    (tests) the instrument: every block in one table under one mutex, with its size,
//            line and module, so that leaks are reported and a double or foreign free is refused
//            and counted; live and peak bytes, allocation attempts, the fail-the-k-th switch, a
//            byte limit and the 0xA5 pattern in grown tails.
//   strict   (fuzzing) debug, but a double or foreign free aborts the process on the spot.
// The kernel's own records (bitmap storage, surfaces) are in the table in every mode: they are
// only a few per raster load, and the table is what lets a stale or foreign handle be refused.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernels/corvane/corvane_host.h"
#include "kernels/corvane/ledger.h"
#include "kernels/corvane/plain_blocks.h"
#include "kernels/shared/utf8.h"

namespace corvane {
namespace {

constexpr uint32_t kModuleUnknown = 0;   // release mode: blocks are not named
constexpr uint32_t kModuleKernel = 1;    // the kernel's own records
constexpr uint32_t kFirstNamedModule = 2;
constexpr size_t kMaxModuleUnits = 64;   // longer module names are cut
constexpr uint64_t kNoLimit = ~uint64_t{0};

struct BlockNote {
  uint64_t sequence;   // allocation order, for a stable report
  int32_t line;        // caller's source line
  uint32_t module;     // kModuleUnknown, kModuleKernel or a named module
};

struct ModuleName {
  std::u16string text;   // as the caller passed it (cut at kMaxModuleUnits)
  std::string utf8;      // as the report prints it
};

struct Instrument {
  std::mutex mutex;
  std::unordered_map<const void*, BlockNote> blocks;
  std::vector<ModuleName> modules;   // the named modules, from kFirstNamedModule on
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
};

// Never destroyed: blocks may be freed by static destructors after main returns.
Instrument& TheInstrument() {
  static Instrument* instrument = new Instrument();
  return *instrument;
}

std::atomic<int32_t> gMode{kCvLedgerRelease};
std::atomic<bool> gStarted{false};   // a block was made: the mode is fixed from now on

int32_t Mode() { return gMode.load(std::memory_order_relaxed); }

void NoteStarted() {
  if (!gStarted.load(std::memory_order_relaxed)) gStarted.store(true, std::memory_order_relaxed);
}

using Lock = std::lock_guard<std::mutex>;

// Under the lock: the name the report prints for a module index.
const std::string& ModuleUtf8(const Instrument& in, uint32_t module) {
  static const std::string kUnknown = "-";
  static const std::string kKernel = "corvane";
  if (module == kModuleUnknown) return kUnknown;
  if (module == kModuleKernel) return kKernel;
  return in.modules[module - kFirstNamedModule].utf8;
}

// Under the lock: the index of a named module, entered on first use.
uint32_t ModuleIndex(Instrument& in, const char16_t* module) {
  if (module == nullptr) return kModuleUnknown;
  size_t n = 0;
  while (n < kMaxModuleUnits && module[n] != 0) ++n;
  const std::u16string_view name(module, n);
  for (size_t i = 0; i < in.modules.size(); ++i) {
    if (in.modules[i].text == name) return static_cast<uint32_t>(i) + kFirstNamedModule;
  }
  in.modules.push_back({std::u16string(name), naptext::Utf8FromUtf16(name)});
  return static_cast<uint32_t>(in.modules.size() - 1) + kFirstNamedModule;
}

void NoteGrowth(Instrument& in, uint64_t bytes) {
  in.liveBytes += static_cast<int64_t>(bytes);
  in.peakBytes = std::max(in.peakBytes, in.liveBytes);
}

// live + extra cannot wrap: both are below 2^33.
bool OverLimit(const Instrument& in, uint64_t extra) {
  return static_cast<uint64_t>(in.liveBytes) + extra > in.byteLimit;
}

// Under the lock: counts one caller's attempt and tells whether the fail switch hits it.
bool AttemptFails(Instrument& in, int32_t line, const char16_t* module) {
  if (++in.attemptsTotal != in.failAt) return false;
  in.failHit = true;
  in.failLine = line;
  in.failModule = ModuleIndex(in, module);
  return true;
}

// Under the lock: a caller's live block, or null after counting a bad free (strict mode stops
// the process here, where the stack still shows the culprit).
BlockNote* FindCallerBlock(Instrument& in, const void* block, int32_t line,
                           const char16_t* module, const char* what) {
  auto it = in.blocks.find(block);
  if (it != in.blocks.end() && it->second.module != kModuleKernel) return &it->second;
  ++in.badFrees;
  if (Mode() == kCvLedgerStrict) {
    std::fprintf(stderr, "corvane: %s of %p, not a live block (line %d, module %s)\n", what,
                 block, static_cast<int>(line), ModuleUtf8(in, ModuleIndex(in, module)).c_str());
    std::abort();
  }
  return nullptr;
}

// Under the lock: a new block entered in the table, or null.
void* AllocNoted(Instrument& in, uint64_t size, int32_t line, uint32_t module) {
  if (size > kMaxBlockBytes || OverLimit(in, size)) return nullptr;
  void* block = PlainAlloc(size);
  if (block == nullptr) return nullptr;
  in.blocks[block] = BlockNote{++in.sequence, line, module};
  NoteGrowth(in, size);
  return block;
}

// Under the lock: a block known to be in the table leaves it and is freed.
void FreeNoted(Instrument& in, void* block) {
  in.liveBytes -= PlainSize(block);
  in.blocks.erase(block);
  PlainFree(block);
}

void* InstrumentedAlloc(uint64_t size, int32_t line, const char16_t* module) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  if (AttemptFails(in, line, module)) return nullptr;
  return AllocNoted(in, size, line, ModuleIndex(in, module));
}

int32_t InstrumentedFree(void* block, int32_t line, const char16_t* module) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  if (FindCallerBlock(in, block, line, module, "free") == nullptr) return kCvErrBadBlock;
  FreeNoted(in, block);
  return 1;
}

void* InstrumentedResize(void* block, uint32_t newSize, int32_t line, const char16_t* module) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  BlockNote* found = FindCallerBlock(in, block, line, module, "resize");
  if (found == nullptr || AttemptFails(in, line, module)) return nullptr;
  const uint32_t oldSize = PlainSize(block);
  if (newSize > oldSize && OverLimit(in, newSize - oldSize)) return nullptr;
  BlockNote note = *found;
  note.line = line;
  note.module = ModuleIndex(in, module);
  void* result = PlainResize(block, newSize, in.tailFill);
  if (result == nullptr) return nullptr;   // the old block stays as it was
  if (result != block) in.blocks.erase(block);
  in.blocks[result] = note;
  if (newSize > oldSize) {
    NoteGrowth(in, newSize - oldSize);
  } else {
    in.liveBytes -= oldSize - newSize;
  }
  return result;
}

// One figure of the instrument, read under its lock; 0 in release mode, which keeps none.
int64_t ReadFigure(int64_t Instrument::*figure) {
  if (Mode() == kCvLedgerRelease) return 0;
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  return in.*figure;
}

bool IsInternal(Instrument& in, const void* block) {
  auto it = in.blocks.find(block);
  return it != in.blocks.end() && it->second.module == kModuleKernel;
}

}  // namespace

void* LedgerAllocInternal(uint64_t size, int32_t line) {
  NoteStarted();
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  return AllocNoted(in, size, line, kModuleKernel);
}

bool LedgerFreeInternal(void* block) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  if (!IsInternal(in, block)) return false;
  FreeNoted(in, block);
  return true;
}

bool LedgerIsLiveInternal(const void* block) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  return IsInternal(in, block);
}

}  // namespace corvane

using corvane::Instrument;
using corvane::Lock;
using corvane::TheInstrument;

extern "C" {

void* NAP_CDECL BlockAlloc(uint32_t count, uint32_t elementSize, int32_t line,
                           const char16_t* module) {
  const uint64_t size = static_cast<uint64_t>(count) * elementSize;  // cannot overflow 64 bits
  corvane::NoteStarted();
  if (corvane::Mode() == kCvLedgerRelease) return corvane::PlainAlloc(size);
  return corvane::InstrumentedAlloc(size, line, module);
}

int32_t NAP_CDECL BlockFree(void* block, int32_t line, const char16_t* module) {
  if (block == nullptr) return 1;  // nothing to give back
  if (corvane::Mode() == kCvLedgerRelease) {
    corvane::PlainFree(block);
    return 1;
  }
  return corvane::InstrumentedFree(block, line, module);
}

void* NAP_CDECL BlockResize(void* block, uint32_t newSize, int32_t line, const char16_t* module) {
  if (block == nullptr) return BlockAlloc(newSize, 1, line, module);
  if (corvane::Mode() == kCvLedgerRelease) return corvane::PlainResize(block, newSize, 0);
  return corvane::InstrumentedResize(block, newSize, line, module);
}

int32_t NAP_CDECL BlockFill(void* address, int32_t value, uint32_t count) {
  if (count == 0) return 1;
  if (address == nullptr) return kCvErrBadBlock;
  std::memset(address, value & 0xFF, count);
  return 1;
}

int32_t NAP_CDECL CvLedgerSetMode(int32_t mode) {
  if (mode != kCvLedgerRelease && mode != kCvLedgerDebug && mode != kCvLedgerStrict) {
    return kCvErrBadMode;
  }
  // Blocks made in one mode cannot be handed to another: release blocks are in no table.
  if (corvane::gStarted.load(std::memory_order_relaxed) && mode != corvane::Mode()) {
    return kCvErrModeFixed;
  }
  corvane::gMode.store(mode, std::memory_order_relaxed);
  return 1;
}

int32_t NAP_CDECL CvLedgerMode(void) { return corvane::Mode(); }

int64_t NAP_CDECL CvLedgerLiveBlocks(void) {
  if (corvane::Mode() == kCvLedgerRelease) return 0;
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  return static_cast<int64_t>(in.blocks.size());
}

int64_t NAP_CDECL CvLedgerLiveBytes(void) { return corvane::ReadFigure(&Instrument::liveBytes); }

int64_t NAP_CDECL CvLedgerPeakBytes(void) { return corvane::ReadFigure(&Instrument::peakBytes); }

void NAP_CDECL CvLedgerResetPeak(void) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  in.peakBytes = in.liveBytes;
}

int64_t NAP_CDECL CvLedgerAllocationCount(void) {
  if (corvane::Mode() == kCvLedgerRelease) return 0;
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  return in.attemptsTotal - in.attemptsBefore;
}

void NAP_CDECL CvLedgerResetCounts(void) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  in.attemptsBefore = in.attemptsTotal;
}

int64_t NAP_CDECL CvLedgerBadFrees(void) { return corvane::ReadFigure(&Instrument::badFrees); }

uint32_t NAP_CDECL CvLedgerReport(char* buffer, uint32_t capacity) {
  std::string text;
  if (corvane::Mode() != kCvLedgerRelease) {
    Instrument& in = TheInstrument();
    Lock lock(in.mutex);
    std::vector<std::pair<const void*, corvane::BlockNote>> live(in.blocks.begin(),
                                                                 in.blocks.end());
    std::sort(live.begin(), live.end(),
              [](const auto& a, const auto& b) { return a.second.sequence < b.second.sequence; });
    char line[96];
    for (const auto& [block, note] : live) {
      std::snprintf(line, sizeof(line), "block %p size %lu line %d module ", block,
                    static_cast<unsigned long>(corvane::PlainSize(block)),
                    static_cast<int>(note.line));
      text += line;
      text += corvane::ModuleUtf8(in, note.module);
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
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  in.failAt = k >= 1 ? in.attemptsTotal + k : 0;
  in.failHit = false;
}

int32_t NAP_CDECL CvLedgerFailedSite(int32_t* line, char* module, uint32_t capacity) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  if (!in.failHit) return 0;
  if (line != nullptr) *line = in.failLine;
  if (module != nullptr && capacity > 0) {
    const std::string& name = corvane::ModuleUtf8(in, in.failModule);
    const size_t n = std::min<size_t>(name.size(), capacity - 1);
    std::memcpy(module, name.data(), n);
    module[n] = '\0';
  }
  return 1;
}

void NAP_CDECL CvSetByteLimit(int64_t bytes) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  in.byteLimit = bytes > 0 ? static_cast<uint64_t>(bytes) : corvane::kNoLimit;
}

void NAP_CDECL CvSetResizePattern(int32_t on) {
  Instrument& in = TheInstrument();
  Lock lock(in.mutex);
  in.tailFill = on != 0 ? 0xA5 : 0;
}

}  // extern "C"
