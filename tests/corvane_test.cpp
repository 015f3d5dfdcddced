// Our imaging kernel: blocks and the ledger (accounting, report, bad frees, fault injection,
// thread safety), host files and read handles, bitmaps with storage, surfaces and row copying,
// forced results, the screen context and the error texts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "kernels/corvane/corvane_host.h"
#include "platform/render_bitmap.h"
#include "platform/win_layer.h"
#include "tests/support/nap_test_support.h"

namespace {

constexpr int32_t kLine = 4242;

// Every test leaves the kernel's switches as it found them, whatever it asserted. The program
// runs in the ledger mode ctest gives it (release, and debug): the block contract is tested in
// both, the instrument's figures and switches where they exist.
class Corvane : public ::testing::Test {
 protected:
  void SetUp() override {
    baseBlocks_ = CvLedgerLiveBlocks();
    baseBytes_ = CvLedgerLiveBytes();
  }
  void TearDown() override {
    CvFailAllocationAt(0);
    CvSetByteLimit(0);
    CvSetResizePattern(0);
    CvForceResult(0, 0, 0);
    EXPECT_EQ(CvLedgerLiveBlocks(), baseBlocks_);
    EXPECT_EQ(CvLedgerLiveBytes(), baseBytes_);
  }
  // Live blocks and bytes since SetUp, where the ledger counts them (0 in release mode).
  int64_t NewBlocks() const { return CvLedgerLiveBlocks() - baseBlocks_; }
  int64_t NewBytes() const { return CvLedgerLiveBytes() - baseBytes_; }
  static int64_t Counted(int64_t n) { return LedgerInstrumented() ? n : 0; }

  int64_t baseBlocks_ = 0;
  int64_t baseBytes_ = 0;
};

void* Alloc(uint32_t count, uint32_t size) { return BlockAlloc(count, size, kLine, u"tests"); }
void Free(void* block) { EXPECT_EQ(BlockFree(block, kLine, u"tests"), 1); }

std::string Report() {
  const uint32_t n = CvLedgerReport(nullptr, 0);
  std::string text(n + 1, '\0');
  CvLedgerReport(text.data(), n + 1);
  text.resize(n);
  return text;
}

// ---- Blocks ---------------------------------------------------------------------------------

struct AllocCase {
  const char* name;
  uint32_t count, size;
  bool granted;
};
const AllocCase kAllocCases[] = {
    {"one byte", 1, 1, true},
    {"drawing state 204 x 1", 204, 1, true},
    {"count 0 is an empty block", 0, 12, true},
    {"size 0 is an empty block", 12, 0, true},
    {"4096 x 3", 4096, 3, true},
    {"2^16 x 2^16 overflows 32 bits", 65536, 65536, false},
    {"max count x 2 overflows", 0xFFFFFFFFu, 2, false},
    {"max x max overflows", 0xFFFFFFFFu, 0xFFFFFFFFu, false},
};

TEST_F(Corvane, BlockAllocZeroFilledAccountedOrRefused) {
  for (const AllocCase& c : kAllocCases) {
    SCOPED_TRACE(c.name);
    // Dirty a block of the same size first, so that a recycled address cannot pass for zero
    // fill by luck.
    const uint64_t n = static_cast<uint64_t>(c.count) * c.size;
    if (c.granted) {
      void* dirty = Alloc(static_cast<uint32_t>(n), 1);
      ASSERT_NE(dirty, nullptr);
      std::memset(dirty, 0xCD, n);
      Free(dirty);
    }
    auto* block = static_cast<uint8_t*>(Alloc(c.count, c.size));
    if (!c.granted) {
      EXPECT_EQ(block, nullptr);
      EXPECT_EQ(NewBlocks(), 0);
      continue;
    }
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(NewBlocks(), Counted(1));
    EXPECT_EQ(NewBytes(), Counted(static_cast<int64_t>(n)));
    for (uint64_t i = 0; i < n; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
    Free(block);
  }
}

TEST_F(Corvane, EmptyBlocksAreUniqueAndFreeable) {
  void* a = Alloc(0, 1);
  void* b = Alloc(0, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(NewBlocks(), Counted(2));
  Free(a);
  Free(b);
}

struct ResizeCase {
  const char* name;
  uint32_t from, to;
  bool pattern;   // the debug ledger's 0xA5 tail (release mode has no pattern: zeros)
};
const ResizeCase kResizeCases[] = {
    {"grow 4 to 100", 4, 100, false},
    {"grow 4 to 100 with pattern", 4, 100, true},
    {"shrink 100 to 4", 100, 4, false},
    {"shrink 100 to 0", 100, 0, false},
    {"grow 0 to 10 with pattern", 0, 10, true},
    {"same size", 16, 16, true},
    {"large shrink 65536 to 8, memory given back", 65536, 8, false},
    {"grow 1 to 1 MiB", 1, 1u << 20, true},
    {"grow 500 to 600", 500, 600, false},
    {"grow 3000 to 5000", 3000, 5000, true},
    {"grow 60000 to 70000", 60000, 70000, false},
};

TEST_F(Corvane, BlockResizeKeepsContentsAndFillsTheTail) {
  for (const ResizeCase& c : kResizeCases) {
    SCOPED_TRACE(c.name);
    // A dirty block of the target size freed first, so that recycled memory cannot pass for a
    // filled tail by luck.
    void* dirty = Alloc(c.to, 1);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0x5C, c.to);
    Free(dirty);
    CvSetResizePattern(c.pattern ? 1 : 0);
    auto* block = static_cast<uint8_t*>(Alloc(c.from, 1));
    ASSERT_NE(block, nullptr);
    for (uint32_t i = 0; i < c.from; ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
    auto* grown = static_cast<uint8_t*>(BlockResize(block, c.to, kLine, u"tests"));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(NewBytes(), Counted(c.to));
    const uint32_t kept = c.from < c.to ? c.from : c.to;
    for (uint32_t i = 0; i < kept; ++i) ASSERT_EQ(grown[i], static_cast<uint8_t>(i * 7 + 1));
    const uint8_t tail = c.pattern && LedgerInstrumented() ? 0xA5 : 0x00;
    for (uint32_t i = kept; i < c.to; ++i) ASSERT_EQ(grown[i], tail) << "byte " << i;
    Free(grown);
    CvSetResizePattern(0);
  }
}

TEST_F(Corvane, BlockResizeOfNullAllocates) {
  auto* block = static_cast<uint8_t*>(BlockResize(nullptr, 24, kLine, u"tests"));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(NewBytes(), Counted(24));
  for (int i = 0; i < 24; ++i) EXPECT_EQ(block[i], 0);
  Free(block);
}

TEST_F(Corvane, RegrowAfterShrinkIsNotStale) {
  // Shrinking keeps capacity; growing again must not bring the old bytes back.
  const uint32_t kSizes[] = {64, 8000, 100000};
  for (uint32_t size : kSizes) {
    SCOPED_TRACE(size);
    auto* block = static_cast<uint8_t*>(Alloc(size, 1));
    std::memset(block, 0x77, size);
    block = static_cast<uint8_t*>(BlockResize(block, 8, kLine, u"tests"));
    block = static_cast<uint8_t*>(BlockResize(block, size, kLine, u"tests"));
    ASSERT_NE(block, nullptr);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(block[i], 0x77) << "byte " << i;
    for (uint32_t i = 8; i < size; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
    Free(block);
  }
}

// Growth in steps of one to seventeen bytes (strings grow by one character per call): every
// step keeps the contents and fills exactly the bytes it exposes, whether the block had the
// room already or moved.
struct StepCase {
  const char* name;
  uint32_t step;
  bool pattern;
};
const StepCase kStepCases[] = {{"1-byte steps", 1, false},
                               {"2-byte steps with pattern", 2, true},
                               {"16-byte steps with pattern", 16, true},
                               {"17-byte steps", 17, false},
                               {"17-byte steps with pattern", 17, true}};

TEST_F(Corvane, GrowthStepByStepFillsEachStep) {
  constexpr uint32_t kLargest = 700;
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(c.name);
    auto* block = static_cast<uint8_t*>(Alloc(kLargest, 1));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5C, kLargest);   // stale bytes the steps must cover up
    block = static_cast<uint8_t*>(BlockResize(block, 0, kLine, u"tests"));
    ASSERT_NE(block, nullptr);
    CvSetResizePattern(c.pattern ? 1 : 0);
    const uint8_t tail = c.pattern && LedgerInstrumented() ? 0xA5 : 0x00;
    uint32_t size = 0;
    while (size + c.step <= kLargest) {
      const uint32_t to = size + c.step;
      auto* grown = static_cast<uint8_t*>(BlockResize(block, to, kLine, u"tests"));
      ASSERT_NE(grown, nullptr);
      EXPECT_EQ(NewBytes(), Counted(to));
      for (uint32_t i = 0; i < size; ++i) ASSERT_EQ(grown[i], static_cast<uint8_t>(i)) << i;
      for (uint32_t i = size; i < to; ++i) ASSERT_EQ(grown[i], tail) << "byte " << i;
      for (uint32_t i = size; i < to; ++i) grown[i] = static_cast<uint8_t>(i);
      block = grown;
      size = to;
    }
    CvSetResizePattern(0);
    Free(block);
  }
}

TEST_F(Corvane, OneByteGrowthStaysLinear) {
  // A string grown one character per call: a million calls must complete, contents intact.
  constexpr uint32_t kGrowths = 1000000;
  auto* text = static_cast<uint8_t*>(Alloc(1, 1));
  ASSERT_NE(text, nullptr);
  text[0] = 'a';
  for (uint32_t n = 2; n <= kGrowths; ++n) {
    text = static_cast<uint8_t*>(BlockResize(text, n, kLine, u"tests"));
    ASSERT_NE(text, nullptr);
    text[n - 1] = static_cast<uint8_t>('a' + (n - 1) % 26);
  }
  for (uint32_t i = 0; i < kGrowths; ++i) ASSERT_EQ(text[i], 'a' + i % 26) << "byte " << i;
  EXPECT_EQ(NewBytes(), Counted(kGrowths));
  Free(text);
}

TEST_F(Corvane, LargeColourMapIsGranted) {
  // 2^24 entries of 12 bytes: the largest map SELECT COLOR can define.
  void* map = Alloc(1u << 24, 12);
  ASSERT_NE(map, nullptr);
  Free(map);
}

struct FillCase {
  const char* name;
  int32_t value;
  uint8_t want;
};
const FillCase kFillCases[] = {{"zero", 0, 0x00}, {"0xA5", 0xA5, 0xA5}, {"low byte of 0x1FF", 0x1FF, 0xFF}};

TEST_F(Corvane, BlockFillSetsEveryByte) {
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.name);
    uint8_t bytes[9];
    std::memset(bytes, 0x11, sizeof(bytes));
    EXPECT_EQ(BlockFill(bytes, c.value, 8), 1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], c.want);
    EXPECT_EQ(bytes[8], 0x11);
  }
  EXPECT_EQ(BlockFill(nullptr, 0, 0), 1);
  EXPECT_LT(BlockFill(nullptr, 0, 4), 0);
}

TEST_F(Corvane, NullFreeIsNoFree) { EXPECT_EQ(BlockFree(nullptr, kLine, u"tests"), 1); }

TEST_F(Corvane, BlocksAreSafeAcrossThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::vector<std::thread> threads;
  std::vector<int> broken(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &broken] {
      std::vector<std::pair<uint8_t*, uint32_t>> held;
      for (int i = 0; i < kRounds; ++i) {
        uint32_t size = 1 + static_cast<uint32_t>(i % 50) * (1 + t);
        auto* b = static_cast<uint8_t*>(BlockAlloc(size, 1, i, u"threads"));
        if (b == nullptr) continue;
        std::memset(b, t + 1, size);
        if (i % 3 == 0) {
          const uint32_t to = 200 + i % 7;
          b = static_cast<uint8_t*>(BlockResize(b, to, i, u"threads"));
          if (to > size) std::memset(b + size, t + 1, to - size);
          size = to;
        }
        held.emplace_back(b, size);
        if (held.size() > 16) {
          for (uint32_t k = 0; k < held.front().second; ++k) {
            if (held.front().first[k] != t + 1) ++broken[t];
          }
          (void)BlockFree(held.front().first, i, u"threads");
          held.erase(held.begin());
        }
      }
      for (auto& [b, size] : held) (void)BlockFree(b, 0, u"threads");
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(broken[t], 0) << "thread " << t;
}

// Blocks freed on one thread and allocated again on another come zero-filled there.
TEST_F(Corvane, BlocksFreedOnOneThreadAreReusedOnAnother) {
  constexpr int kBlocks = 300;
  const uint32_t kSizes[] = {2, 24, 200, 2000};
  for (uint32_t size : kSizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    std::vector<void*> made(kBlocks, nullptr);
    std::thread maker([&] {
      for (void*& b : made) {
        b = Alloc(size, 1);
        if (b != nullptr) std::memset(b, 0x99, size);
      }
    });
    maker.join();
    std::thread freer([&] {
      for (void* b : made) Free(b);
    });
    freer.join();
    std::vector<void*> again(kBlocks, nullptr);
    bool allZero = true;
    std::thread taker([&] {
      for (void*& b : again) {
        b = Alloc(size, 1);
        const auto* bytes = static_cast<const uint8_t*>(b);
        for (uint32_t i = 0; b != nullptr && i < size; ++i) allZero = allZero && bytes[i] == 0;
      }
    });
    taker.join();
    EXPECT_TRUE(allZero);
    EXPECT_EQ(NewBlocks(), Counted(kBlocks));
    EXPECT_EQ(NewBytes(), Counted(int64_t{kBlocks} * size));
    for (void* b : again) {
      ASSERT_NE(b, nullptr);
      Free(b);
    }
  }
}

// ---- Ledger modes ---------------------------------------------------------------------------

TEST_F(Corvane, ModeIsFixedOnceABlockIsMade) {
  const int32_t mode = CvLedgerMode();
  void* block = Alloc(4, 1);
  ASSERT_NE(block, nullptr);
  const int32_t other = mode == kCvLedgerRelease ? kCvLedgerDebug : kCvLedgerRelease;
  EXPECT_EQ(CvLedgerSetMode(other), kCvErrModeFixed);
  EXPECT_EQ(CvLedgerMode(), mode);
  EXPECT_EQ(CvLedgerSetMode(mode), 1) << "asking for the mode in force is no change";
  EXPECT_EQ(CvLedgerSetMode(7), kCvErrBadMode);
  EXPECT_EQ(CvLedgerSetMode(-1), kCvErrBadMode);
  Free(block);
}

// Release mode is the system allocator alone: nothing is counted or reported, and the fault
// switches of the tests change nothing.
TEST_F(Corvane, ReleaseModeKeepsNoFigures) {
  if (LedgerInstrumented()) GTEST_SKIP() << "release-mode behaviour";
  CvLedgerResetCounts();
  CvFailAllocationAt(1);
  CvSetByteLimit(1);
  CvSetResizePattern(1);
  auto* a = static_cast<uint8_t*>(BlockAlloc(7, 1, 31, u"NAPParser"));
  ASSERT_NE(a, nullptr);
  a = static_cast<uint8_t*>(BlockResize(a, 9, 31, u"NAPParser"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[8], 0) << "no pattern in release mode";
  EXPECT_EQ(CvLedgerLiveBlocks(), 0);
  EXPECT_EQ(CvLedgerLiveBytes(), 0);
  EXPECT_EQ(CvLedgerPeakBytes(), 0);
  EXPECT_EQ(CvLedgerAllocationCount(), 0);
  EXPECT_EQ(CvLedgerFailedSite(nullptr, nullptr, 0), 0);
  EXPECT_EQ(Report(), "");
  Free(a);
}

// ---- The instrument (debug and strict modes) ------------------------------------------------

struct ResizeFailure {
  const char* name;
  bool byLimit;  // else by the fail-k-th switch
};
const ResizeFailure kResizeFailures[] = {{"fail switch", false}, {"byte limit", true}};

TEST_F(Corvane, FailedResizeKeepsTheOldBlock) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  for (const ResizeFailure& c : kResizeFailures) {
    SCOPED_TRACE(c.name);
    auto* block = static_cast<uint8_t*>(Alloc(32, 1));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x3C, 32);
    if (c.byLimit) {
      CvSetByteLimit(CvLedgerLiveBytes() + 100);
    } else {
      CvFailAllocationAt(1);
    }
    EXPECT_EQ(BlockResize(block, 4096, kLine, u"tests"), nullptr);
    CvSetByteLimit(0);
    CvFailAllocationAt(0);
    EXPECT_EQ(NewBytes(), 32);
    for (int i = 0; i < 32; ++i) ASSERT_EQ(block[i], 0x3C);
    const int64_t bad = CvLedgerBadFrees();
    Free(block);  // still live, still ours
    EXPECT_EQ(CvLedgerBadFrees(), bad);
  }
}

TEST_F(Corvane, PeakFollowsTheHighestLiveBytes) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  CvLedgerResetPeak();
  EXPECT_EQ(CvLedgerPeakBytes(), baseBytes_);
  void* big = Alloc(1000, 1);
  Free(big);
  void* small = Alloc(10, 1);
  EXPECT_EQ(CvLedgerPeakBytes(), baseBytes_ + 1000);
  CvLedgerResetPeak();
  EXPECT_EQ(CvLedgerPeakBytes(), baseBytes_ + 10);
  Free(small);
}

TEST_F(Corvane, ReportNamesLineAndModule) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  void* a = BlockAlloc(3, 5, 17, u"NAPDesc");
  void* b = BlockAlloc(1, 1, 99, u"M\u00f6dul");  // UTF-16 in, UTF-8 out
  void* c = BlockAlloc(1, 2, 5, u"\U0001F600");    // a surrogate pair is one code point
  void* d = BlockAlloc(1, 3, 6, nullptr);
  const std::string report = Report();
  EXPECT_NE(report.find("size 15 line 17 module NAPDesc\n"), std::string::npos) << report;
  EXPECT_NE(report.find("size 1 line 99 module M\xc3\xb6" "dul\n"), std::string::npos) << report;
  EXPECT_NE(report.find("size 2 line 5 module \xf0\x9f\x98\x80\n"), std::string::npos) << report;
  EXPECT_NE(report.find("size 3 line 6 module -\n"), std::string::npos) << report;
  EXPECT_LT(report.find("module NAPDesc"), report.find("module M")) << "allocation order";
  // A resize retags the block with its new size and caller.
  a = BlockResize(a, 40, 23, u"NAPDraw");
  EXPECT_NE(Report().find("size 40 line 23 module NAPDraw\n"), std::string::npos);
  EXPECT_LT(Report().find("module NAPDraw"), Report().find("module M")) << "order kept";
  // A short buffer gets a cut, 0-terminated report; the result is still the full length.
  char small[8];
  std::memset(small, 'x', sizeof(small));
  EXPECT_EQ(CvLedgerReport(small, sizeof(small)), Report().size());
  EXPECT_EQ(small[7], '\0');
  EXPECT_EQ(std::string(small), Report().substr(0, 7));
  EXPECT_EQ(BlockFree(a, 1, u"NAPDraw"), 1);
  EXPECT_EQ(BlockFree(b, 1, u"tests"), 1);
  EXPECT_EQ(BlockFree(c, 1, u"tests"), 1);
  EXPECT_EQ(BlockFree(d, 1, u"tests"), 1);
}

struct BadFreeCase {
  const char* name;
  int kind;  // 0 double free, 1 stack address, 2 inside a block, 3 resize after free
};
const BadFreeCase kBadFrees[] = {
    {"double free", 0}, {"foreign stack address", 1}, {"pointer inside a block", 2},
    {"resize of a freed block", 3}};

TEST_F(Corvane, BadFreesAreCountedNotFatal) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  if (CvLedgerMode() == kCvLedgerStrict) GTEST_SKIP() << "strict mode aborts instead";
  for (const BadFreeCase& c : kBadFrees) {
    SCOPED_TRACE(c.name);
    auto* block = static_cast<uint8_t*>(Alloc(16, 1));
    int local = 0;
    const int64_t before = CvLedgerBadFrees();
    switch (c.kind) {
      case 0:
        Free(block);
        EXPECT_EQ(BlockFree(block, kLine, u"tests"), kCvErrBadBlock);
        break;
      case 1:
        EXPECT_EQ(BlockFree(&local, kLine, u"tests"), kCvErrBadBlock);
        Free(block);
        break;
      case 2:
        EXPECT_EQ(BlockFree(block + 4, kLine, u"tests"), kCvErrBadBlock);
        Free(block);
        break;
      default:
        Free(block);
        EXPECT_EQ(BlockResize(block, 64, kLine, u"tests"), nullptr);
        break;
    }
    EXPECT_EQ(CvLedgerBadFrees(), before + 1);
  }
}

TEST_F(Corvane, StrictModeAbortsOnForeignFree) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int local = 0;
  // The death test's child runs this test alone: no block is made before the mode is set.
  EXPECT_DEATH(
      {
        if (CvLedgerSetMode(kCvLedgerStrict) != 1) std::exit(3);
        (void)BlockFree(&local, 7, u"NAPDraw");
      },
      "not a live block.*module NAPDraw");
}

// Allocation attempts a, r (resize) in order; the k-th fails and only that one.
TEST_F(Corvane, FailKthAttemptCountsAllocsAndResizes) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  for (int64_t k = 1; k <= 4; ++k) {
    SCOPED_TRACE("k = " + std::to_string(k));
    CvLedgerResetCounts();
    CvFailAllocationAt(k);
    void* blocks[4] = {};
    bool failed[4] = {};
    blocks[0] = Alloc(8, 1);
    failed[0] = blocks[0] == nullptr;
    void* resized = BlockResize(blocks[0], 800, kLine, u"tests");  // attempt 2 (or alloc of null)
    failed[1] = resized == nullptr;
    if (resized != nullptr) blocks[0] = resized;
    blocks[1] = Alloc(0, 1);
    failed[2] = blocks[1] == nullptr;
    blocks[2] = Alloc(3, 3);
    failed[3] = blocks[2] == nullptr;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(failed[i], i == k - 1) << "attempt " << i + 1;
    EXPECT_EQ(CvLedgerAllocationCount(), 4);
    for (void* b : blocks) {
      if (b != nullptr) Free(b);
    }
  }
  CvFailAllocationAt(0);
  CvLedgerResetCounts();
  EXPECT_EQ(CvLedgerAllocationCount(), 0);
}

TEST_F(Corvane, ByteLimitRefusesWhatWouldPassIt) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  CvSetByteLimit(CvLedgerLiveBytes() + 1000);
  void* a = Alloc(600, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Alloc(401, 1), nullptr);
  void* b = Alloc(400, 1);
  EXPECT_NE(b, nullptr);
  CvSetByteLimit(0);
  Free(a);
  Free(b);
}

TEST_F(Corvane, CountsStayExactAcrossThreads) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  const int64_t bad = CvLedgerBadFrees();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      std::vector<void*> held;
      for (int i = 0; i < 2000; ++i) {
        void* b = BlockAlloc(1 + (i % 50), 1 + t, i, u"threads");
        if (b == nullptr) continue;
        if (i % 3 == 0) b = BlockResize(b, 200 + i % 7, i, u"threads");
        held.push_back(b);
        if (held.size() > 16) {
          (void)BlockFree(held.front(), i, u"threads");
          held.erase(held.begin());
        }
      }
      for (void* b : held) (void)BlockFree(b, 0, u"threads");
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(NewBlocks(), 0);
  EXPECT_EQ(NewBytes(), 0);
  EXPECT_EQ(CvLedgerBadFrees(), bad);
}

// ---- Host files -----------------------------------------------------------------------------

// A scratch folder with a regular file, a FIFO and an unreadable file.
class ScratchDir {
 public:
  ScratchDir() {
    std::string templ = ::testing::TempDir() + "corvane_XXXXXX";
    path_ = mkdtemp(templ.data()) != nullptr ? templ : std::string();
  }
  ~ScratchDir() {
    for (const std::string& f : files_) unlink(f.c_str());
    if (!path_.empty()) rmdir(path_.c_str());
  }
  std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string p = Add(name);
    const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    if (fd >= 0) {
      EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      close(fd);
    }
    return p;
  }
  // A file of that size without data blocks: cheap even when huge.
  std::string Sparse(const char* name, off_t size) {
    const std::string p = Write(name, {});
    EXPECT_EQ(truncate(p.c_str(), size), 0);
    return p;
  }
  std::string Fifo(const char* name) {
    const std::string p = Add(name);
    EXPECT_EQ(mkfifo(p.c_str(), 0644), 0);
    return p;
  }
  const std::string& path() const { return path_; }

 private:
  std::string Add(const char* name) {
    files_.push_back(path_ + "/" + name);
    return files_.back();
  }
  std::string path_;
  std::vector<std::string> files_;
};

TEST_F(Corvane, OpenPathAcceptsOnlyRegularFiles) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  struct PathCase {
    const char* name;
    std::string path;
    int32_t want;
    uint32_t size;
  };
  const PathCase cases[] = {
      {"regular file", dir.Write("pic.nap", Hex("3C 7F 7F 7F")), 1, 4},
      {"empty regular file", dir.Write("empty.nap", {}), 1, 0},
      {"directory", dir.path(), kCvErrNotRegular, 0},
      {"FIFO (must not block)", dir.Fifo("pipe"), kCvErrNotRegular, 0},
      {"character device /dev/null", "/dev/null", kCvErrNotRegular, 0},
      {"1 GiB and a byte is too large", dir.Sparse("huge.nap", (off_t{1} << 30) + 1),
       kCvErrTooLarge, 0},
      {"missing file", dir.path() + "/absent.nap", kCvErrNotFound, 0},
      {"below a regular file", dir.path() + "/pic.nap/x", kCvErrNotFound, 0},
      {"empty path", "", kCvErrNotFound, 0},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    FileHandle file = reinterpret_cast<FileHandle>(&dir);  // must be overwritten
    EXPECT_EQ(CvHostFileOpenPath(c.path.c_str(), &file), c.want);
    if (c.want != 1) {
      EXPECT_EQ(file, nullptr);
      continue;
    }
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(FileSeek(file, 0, kSeekEnd), c.size);
    CvHostFileClose(file);
  }
}

TEST_F(Corvane, OpenPathUnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: permissions do not stop reading";
  ScratchDir dir;
  const std::string p = dir.Write("locked.nap", Hex("20"));
  ASSERT_EQ(chmod(p.c_str(), 0), 0);
  FileHandle file = nullptr;
  EXPECT_EQ(CvHostFileOpenPath(p.c_str(), &file), kCvErrUnreadable);
  EXPECT_EQ(file, nullptr);
}

TEST_F(Corvane, OpenPathReadsTheBytes) {
  ScratchDir dir;
  const std::vector<uint8_t> bytes = Hex("3C 7F 7F 7F 29 40 40 40 \"text\"");
  FileHandle file = nullptr;
  ASSERT_EQ(CvHostFileOpenPath(dir.Write("a.nap", bytes).c_str(), &file), 1);
  std::vector<uint8_t> got(bytes.size() + 4, 0xEE);
  EXPECT_EQ(FileRead(file, got.data(), static_cast<uint32_t>(got.size())), bytes.size());
  got.resize(bytes.size());
  EXPECT_EQ(got, bytes);
  CvHostFileClose(file);
}

TEST_F(Corvane, MemoryFileIsACopy) {
  std::vector<uint8_t> bytes = Hex("01 02 03");
  FileHandle file = CvHostFileFromMemory(bytes.data(), 3);
  ASSERT_NE(file, nullptr);
  bytes[0] = 0x99;
  uint8_t got[3] = {};
  EXPECT_EQ(FileRead(file, got, 3), 3u);
  EXPECT_EQ(got[0], 0x01);
  CvHostFileClose(file);
  EXPECT_EQ(CvHostFileFromMemory(nullptr, 5), nullptr);
  FileHandle empty = CvHostFileFromMemory(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(FileSeek(empty, 0, kSeekEnd), 0u);
  EXPECT_EQ(FileRead(empty, got, 3), 0u);
  CvHostFileClose(empty);
}

// One step on a 10-byte file "0123456789": a seek (want = new position, or 0 refused) or a
// read of count bytes (want = bytes delivered, text = what they are).
struct FileStep {
  char op;  // 's' seek, 'r' read
  int32_t a, b;  // seek: offset, origin; read: count
  uint32_t want;
  const char* text;
};
struct FileCase {
  const char* name;
  FileStep steps[4];
  int nsteps;
};
const FileCase kFileCases[] = {
    {"measure like the parser", {{'s', 0, kSeekEnd, 10, ""}, {'s', 0, kSeekStart, 0, ""},
                                 {'r', 10, 0, 10, "0123456789"}}, 3},
    {"read past the end stops at it", {{'s', 7, kSeekStart, 7, ""}, {'r', 8, 0, 3, "789"},
                                       {'r', 4, 0, 0, ""}}, 3},
    {"seek from end backwards", {{'s', -4, kSeekEnd, 6, ""}, {'r', 2, 0, 2, "67"}}, 2},
    {"seek from current", {{'r', 3, 0, 3, "012"}, {'s', 2, 1, 5, ""}, {'r', 1, 0, 1, "5"}}, 3},
    {"negative position refused, position kept",
     {{'r', 2, 0, 2, "01"}, {'s', -1, kSeekStart, 0, ""}, {'r', 1, 0, 1, "2"}}, 3},
    {"past the end refused", {{'s', 11, kSeekStart, 0, ""}, {'s', 1, kSeekEnd, 0, ""},
                              {'r', 1, 0, 1, "0"}}, 3},
    {"unknown origin refused", {{'s', 3, 7, 0, ""}, {'r', 1, 0, 1, "0"}}, 2},
    {"zero count", {{'r', 0, 0, 0, ""}, {'r', 1, 0, 1, "0"}}, 2},
};

void RunSteps(FileHandle handle, const FileCase& c) {
  for (int i = 0; i < c.nsteps; ++i) {
    const FileStep& s = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    if (s.op == 's') {
      EXPECT_EQ(FileSeek(handle, s.a, s.b), s.want);
    } else {
      char buffer[16] = {};
      EXPECT_EQ(FileRead(handle, buffer, static_cast<uint32_t>(s.a)), s.want);
      EXPECT_STREQ(buffer, s.text);
    }
  }
}

TEST_F(Corvane, SeekAndReadThroughBothHandleKinds) {
  for (int kind = 0; kind < 2; ++kind) {
    for (const FileCase& c : kFileCases) {
      SCOPED_TRACE(std::string(kind == 0 ? "host handle: " : "read handle: ") + c.name);
      FileHandle file = CvHostFileFromMemory("0123456789", 10);
      FileHandle handle = kind == 0 ? file : ReadHandleOpen(file, kReadHandleBufferSize,
                                                            kReadHandleFlags);
      ASSERT_NE(handle, nullptr);
      RunSteps(handle, c);
      if (kind == 1) {
        EXPECT_EQ(ReadHandleClose(handle), 1);
      }
      CvHostFileClose(file);
    }
  }
}

TEST_F(Corvane, ReadHandleHasItsOwnPosition) {
  FileHandle file = CvHostFileFromMemory("abcdef", 6);
  EXPECT_EQ(FileSeek(file, 4, kSeekStart), 4u);
  FileHandle reader = ReadHandleOpen(file, kReadHandleBufferSize, kReadHandleFlags);
  ASSERT_NE(reader, nullptr);
  EXPECT_NE(reader, file);
  char c = 0;
  EXPECT_EQ(FileRead(reader, &c, 1), 1u);
  EXPECT_EQ(c, 'a');
  EXPECT_EQ(FileRead(file, &c, 1), 1u);
  EXPECT_EQ(c, 'e');
  EXPECT_EQ(ReadHandleClose(reader), 1);
  EXPECT_EQ(ReadHandleClose(reader), kCvErrBadHandle);  // closed already
  CvHostFileClose(file);
}

TEST_F(Corvane, ShortReadsDeliverAtMostTheLimit) {
  const uint32_t limits[] = {1, 3, 7, 0};
  for (uint32_t limit : limits) {
    SCOPED_TRACE("limit " + std::to_string(limit));
    FileHandle file = CvHostFileFromMemory("0123456789", 10);
    FileHandle reader = ReadHandleOpen(file, kReadHandleBufferSize, kReadHandleFlags);
    CvHostFileSetShortReads(file, limit);
    char buffer[11] = {};
    uint32_t total = 0;
    int calls = 0;
    while (total < 10 && calls < 20) {
      const uint32_t n = FileRead(reader, buffer + total, 10 - total);
      EXPECT_LE(n, limit == 0 ? 10u : limit);
      if (n == 0) break;
      total += n;
      ++calls;
    }
    EXPECT_EQ(total, 10u);
    EXPECT_STREQ(buffer, "0123456789");
    EXPECT_EQ(calls, limit == 0 ? 1 : static_cast<int>((10 + limit - 1) / limit));
    EXPECT_EQ(ReadHandleClose(reader), 1);
    CvHostFileClose(file);
  }
}

TEST_F(Corvane, NullAndClosedHandlesGiveZero) {
  char buffer[4];
  EXPECT_EQ(FileSeek(nullptr, 0, kSeekEnd), 0u);
  EXPECT_EQ(FileRead(nullptr, buffer, 4), 0u);
  EXPECT_EQ(ReadHandleOpen(nullptr, kReadHandleBufferSize, kReadHandleFlags), nullptr);
  EXPECT_EQ(ReadHandleClose(nullptr), kCvErrBadHandle);
  CvHostFileClose(nullptr);
  CvHostFileSetShortReads(nullptr, 1);
  int foreign[8] = {};
  EXPECT_EQ(FileSeek(reinterpret_cast<FileHandle>(foreign), 0, kSeekEnd), 0u);
  FileHandle file = CvHostFileFromMemory("abc", 3);
  FileHandle reader = ReadHandleOpen(file, kReadHandleBufferSize, kReadHandleFlags);
  EXPECT_EQ(FileRead(file, nullptr, 3), 0u);
  CvHostFileClose(reader);  // a read handle does not close the file
  EXPECT_EQ(FileSeek(file, 0, kSeekEnd), 3u);
  CvHostFileClose(file);
  EXPECT_EQ(FileSeek(file, 0, kSeekEnd), 0u);
  EXPECT_EQ(FileRead(reader, buffer, 3), 0u);
}

// ---- Bitmaps --------------------------------------------------------------------------------

// A zero-filled 168-byte record from the ledger, as the filter allocates it.
class BitmapRecord {
 public:
  BitmapRecord() : record_(static_cast<RenderBitmap*>(Alloc(kRenderBitmapBytes, 1))) {}
  ~BitmapRecord() {
    (void)BitmapStorageFree(record_);
    Free(record_);
  }
  BitmapRecord(const BitmapRecord&) = delete;
  BitmapRecord& operator=(const BitmapRecord&) = delete;
  RenderBitmap* get() { return record_; }
  int32_t At(int offset) const {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(record_) + offset, sizeof(v));
    return v;
  }

 private:
  RenderBitmap* record_;
};

struct SetupCase {
  const char* name;
  int32_t recordSize, width, height, bpp;
  int32_t want, bytesPerRow;
};
const SetupCase kSetupCases[] = {
    {"width 1 pads 3 to 4", 168, 1, 1, 24, 1, 4},
    {"width 2 pads 6 to 8", 168, 2, 1, 24, 1, 8},
    {"width 3 pads 9 to 12", 168, 3, 2, 24, 1, 12},
    {"width 4 is 12 exactly", 168, 4, 3, 24, 1, 12},
    {"width 5 pads 15 to 16", 168, 5, 4, 24, 1, 16},
    {"400 x 400 needs no padding", 168, 400, 400, 24, 1, 1200},
    {"width 10 pads 30 to 32", 168, 10, 3, 24, 1, 32},
    {"largest side", 168, 32767, 1, 24, 1, 98304},
    {"storage of exactly 1 GiB", 168, 16384, 16384, 24, 1, 49152},
    {"storage above 1 GiB", 168, 16384, 16385, 24, kCvErrBadBitmapSize, 0},
    {"width 0", 168, 0, 10, 24, kCvErrBadBitmapSize, 0},
    {"width -1", 168, -1, 10, 24, kCvErrBadBitmapSize, 0},
    {"width 32768", 168, 32768, 1, 24, kCvErrBadBitmapSize, 0},
    {"height 0", 168, 10, 0, 24, kCvErrBadBitmapSize, 0},
    {"height 32768", 168, 1, 32768, 24, kCvErrBadBitmapSize, 0},
    {"largest width and height", 168, 32767, 32767, 24, kCvErrBadBitmapSize, 0},
    {"32 bits per pixel", 168, 10, 10, 32, kCvErrBadBitmapSize, 0},
    {"8 bits per pixel", 168, 10, 10, 8, kCvErrBadBitmapSize, 0},
    {"record too small", 167, 10, 10, 24, kCvErrBadRecord, 0},
    {"record size 0", 0, 10, 10, 24, kCvErrBadRecord, 0},
};

TEST_F(Corvane, BitmapSetupSizesAndRefusals) {
  for (const SetupCase& c : kSetupCases) {
    SCOPED_TRACE(c.name);
    BitmapRecord bitmap;
    bitmap.get()->hostField52 = 0x12345678u;
    EXPECT_EQ(BitmapSetup(bitmap.get(), c.recordSize, c.width, c.height, c.bpp), c.want);
    EXPECT_EQ(bitmap.get()->hostField52, 0x12345678u);  // the host's, never touched
    if (c.want != 1) continue;
    EXPECT_EQ(bitmap.At(16), c.height);      // rowCount, read by the filter
    EXPECT_EQ(bitmap.At(24), c.bytesPerRow); // bytesPerRow, read by the filter
    EXPECT_EQ(bitmap.get()->width, c.width);
    EXPECT_EQ(bitmap.get()->bitsPerPixel, 24);
    EXPECT_EQ(bitmap.get()->magic, kRenderBitmapMagic);
    EXPECT_EQ(bitmap.get()->stride, c.width * 4);
    EXPECT_EQ(bitmap.get()->pixels, nullptr);
  }
  EXPECT_EQ(BitmapSetup(nullptr, 168, 1, 1, 24), kCvErrBadRecord);
}

TEST_F(Corvane, StorageIsBlackAndFreedOnce) {
  BitmapRecord bitmap;
  ASSERT_EQ(BitmapSetup(bitmap.get(), 168, 7, 5, 24), 1);
  const int64_t bytes = CvLedgerLiveBytes();
  const int64_t blocks = CvLedgerLiveBlocks();
  ASSERT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);
  EXPECT_EQ(CvLedgerLiveBytes() - bytes, Counted(7 * 4 * 5));
  for (int i = 0; i < 7 * 4 * 5; ++i) ASSERT_EQ(bitmap.get()->pixels[i], 0);
  const uint8_t* pixels = bitmap.get()->pixels;
  EXPECT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);  // already there: nothing new
  EXPECT_EQ(bitmap.get()->pixels, pixels);
  EXPECT_EQ(BitmapStorageFree(bitmap.get()), 1);
  EXPECT_EQ(bitmap.get()->pixels, nullptr);
  EXPECT_EQ(BitmapStorageFree(bitmap.get()), 1);   // freed already: nothing to do
  EXPECT_EQ(CvLedgerLiveBlocks(), blocks);
}

TEST_F(Corvane, StorageIsTheKernelsBlockInTheLedger) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  BitmapRecord bitmap;
  ASSERT_EQ(BitmapSetup(bitmap.get(), 168, 7, 5, 24), 1);
  const int64_t bytes = CvLedgerLiveBytes();
  const int64_t blocks = CvLedgerLiveBlocks();
  CvLedgerResetCounts();
  ASSERT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);
  EXPECT_EQ(CvLedgerAllocationCount(), 0);  // the kernel's block, not the caller's attempt
  EXPECT_EQ(CvLedgerLiveBlocks(), blocks + 1);
  EXPECT_NE(Report().find("size 140 line"), std::string::npos);
  EXPECT_NE(Report().find("module corvane\n"), std::string::npos);
  if (CvLedgerMode() != kCvLedgerStrict) {
    // Not the caller's: a caller's free of it is refused and counted, and frees nothing.
    EXPECT_EQ(BlockFree(bitmap.get()->pixels, kLine, u"tests"), kCvErrBadBlock);
  }
  EXPECT_EQ(BitmapStorageFree(bitmap.get()), 1);
  EXPECT_EQ(CvLedgerLiveBytes(), bytes);
}

TEST_F(Corvane, StorageNeedsASetUpRecord) {
  BitmapRecord bitmap;
  EXPECT_EQ(BitmapStorageAlloc(bitmap.get(), 1), kCvErrBadRecord);
  EXPECT_EQ(BitmapStorageFree(bitmap.get()), kCvErrBadRecord);
}

TEST_F(Corvane, StorageUnderTheByteLimitOnly) {
  NAP_NEEDS_LEDGER_INSTRUMENT();
  BitmapRecord bitmap;
  ASSERT_EQ(BitmapSetup(bitmap.get(), 168, 100, 100, 24), 1);
  CvSetByteLimit(CvLedgerLiveBytes() + 1000);
  EXPECT_EQ(BitmapStorageAlloc(bitmap.get(), 1), kCvErrNoMemory);
  CvSetByteLimit(0);
  CvFailAllocationAt(1);  // not counted: the storage is still granted
  EXPECT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);
  CvFailAllocationAt(0);
}

TEST_F(Corvane, SurfacePaintsIntoTheStorage) {
  BitmapRecord bitmap;
  ASSERT_EQ(BitmapSetup(bitmap.get(), 168, 3, 2, 24), 1);
  EXPECT_EQ(SurfaceOpen(bitmap.get()), nullptr);  // no storage yet
  ASSERT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);
  DeviceContext dc = SurfaceOpen(bitmap.get());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->magic, kDeviceContextMagic);
  EXPECT_EQ(dc->pixels, bitmap.get()->pixels);
  EXPECT_EQ(dc->width, 3);
  EXPECT_EQ(dc->height, 2);
  EXPECT_EQ(dc->stride, 12);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(BitmapPrepare(bitmap.get(), 0), 1);
  EXPECT_EQ(SurfaceClose(dc), 1);
  EXPECT_EQ(SurfaceClose(dc), kCvErrBadHandle);
  EXPECT_EQ(SurfaceClose(nullptr), kCvErrBadHandle);
  // Storage freed under an open surface: the surface loses its pixels, closing still works.
  dc = SurfaceOpen(bitmap.get());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(BitmapStorageFree(bitmap.get()), 1);
  EXPECT_EQ(dc->pixels, nullptr);
  EXPECT_EQ(SurfaceClose(dc), 1);
}

// A 2 × 3 picture, top row first as the painter leaves it (0x00RRGGBB).
const uint32_t kPicture[3][2] = {{0x00112233u, 0x00445566u},
                                 {0x00778899u, 0x00AABBCCu},
                                 {0x00DDEEFFu, 0x00010203u}};

struct RowCase {
  const char* name;
  int32_t row, byteCount;
  int32_t want;
  const char* hex;  // the buffer's first 8 bytes afterwards (filled with EE before)
};
const RowCase kRowCases[] = {
    {"row 0 is the bottom row, R G B, padded", 0, 8, 1, "DD EE FF 01 02 03 00 00"},
    {"row 1 is the middle row", 1, 8, 1, "77 88 99 AA BB CC 00 00"},
    {"row 2 is the top row", 2, 8, 1, "11 22 33 44 55 66 00 00"},
    {"count cut inside a pixel", 2, 4, 1, "11 22 33 44 EE EE EE EE"},
    {"count cut inside the padding", 2, 7, 1, "11 22 33 44 55 66 00 EE"},
    {"count 0 copies nothing", 2, 0, 1, "EE EE EE EE EE EE EE EE"},
    {"row -1 refused", -1, 8, kCvErrBadRow, "EE EE EE EE EE EE EE EE"},
    {"row 3 refused", 3, 8, kCvErrBadRow, "EE EE EE EE EE EE EE EE"},
    {"negative count refused", 0, -1, kCvErrBadRow, "EE EE EE EE EE EE EE EE"},
};

TEST_F(Corvane, RowCopyPacksRowsBottomUp) {
  BitmapRecord bitmap;
  ASSERT_EQ(BitmapSetup(bitmap.get(), 168, 2, 3, 24), 1);
  ASSERT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);
  DeviceContext dc = SurfaceOpen(bitmap.get());
  ASSERT_NE(dc, nullptr);
  for (int y = 0; y < 3; ++y) std::memcpy(dc->pixels + y * dc->stride, kPicture[y], 8);
  EXPECT_EQ(SurfaceClose(dc), 1);
  ASSERT_EQ(RowAccessBegin(bitmap.get()), 1);
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    uint8_t buffer[8];
    std::memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_EQ(RowCopy(bitmap.get(), buffer, c.row, c.byteCount), c.want);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 8), Hex(c.hex));
  }
  EXPECT_EQ(RowAccessEnd(bitmap.get()), 1);
}

TEST_F(Corvane, RowCopyWithoutStorageCopiesNothing) {
  BitmapRecord bitmap;
  uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(RowCopy(bitmap.get(), buffer, 0, 4), kCvErrBadRecord);  // never set up
  ASSERT_EQ(BitmapSetup(bitmap.get(), 168, 1, 1, 24), 1);
  EXPECT_EQ(RowCopy(bitmap.get(), buffer, 0, 4), kCvErrNoStorage);
  EXPECT_EQ(RowAccessBegin(bitmap.get()), kCvErrNoStorage);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), Hex("EE EE EE EE"));
  ASSERT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);
  EXPECT_EQ(RowCopy(bitmap.get(), nullptr, 0, 4), kCvErrBadRow);
  EXPECT_EQ(RowCopy(bitmap.get(), buffer, 0, 4), 1);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), Hex("00 00 00 00"));  // black, padded
}

// ---- Forced results -------------------------------------------------------------------------

struct ForceCase {
  const char* name;
  int32_t op, nth, result;
};
const ForceCase kForceCases[] = {
    {"first set-up fails with -5", kCvOpBitmapSetup, 1, -5},
    {"second set-up gives 0", kCvOpBitmapSetup, 2, 0},
    {"first storage allocation gives -1", kCvOpBitmapStorageAlloc, 1, -1},
    {"second storage allocation gives 7", kCvOpBitmapStorageAlloc, 2, 7},
    {"first surface is none", kCvOpSurfaceOpen, 1, 0},
    {"third surface is none", kCvOpSurfaceOpen, 3, 0},
};

// Calls op three times on fresh bitmaps; returns the results (SurfaceOpen: 1 surface, 0 none).
std::vector<int32_t> CallThrice(int32_t op) {
  std::vector<int32_t> results;
  for (int i = 0; i < 3; ++i) {
    BitmapRecord bitmap;
    if (op == kCvOpBitmapSetup) {
      results.push_back(BitmapSetup(bitmap.get(), 168, 4, 4, 24));
      continue;
    }
    EXPECT_EQ(BitmapSetup(bitmap.get(), 168, 4, 4, 24), 1);
    if (op == kCvOpBitmapStorageAlloc) {
      results.push_back(BitmapStorageAlloc(bitmap.get(), 1));
      continue;
    }
    EXPECT_EQ(BitmapStorageAlloc(bitmap.get(), 1), 1);
    DeviceContext dc = SurfaceOpen(bitmap.get());
    results.push_back(dc != nullptr ? 1 : 0);
    if (dc != nullptr) {
      EXPECT_EQ(SurfaceClose(dc), 1);
    }
  }
  return results;
}

TEST_F(Corvane, ForcedResultHitsTheChosenCallOnly) {
  for (const ForceCase& c : kForceCases) {
    SCOPED_TRACE(c.name);
    CvForceResult(c.op, c.nth, c.result);
    std::vector<int32_t> want(3, 1);
    want[c.nth - 1] = c.result;
    EXPECT_EQ(CallThrice(c.op), want);
  }
  CvForceResult(kCvOpSurfaceOpen, 1, 0);
  CvForceResult(0, 0, 0);  // clears
  EXPECT_EQ(CallThrice(kCvOpSurfaceOpen), std::vector<int32_t>(3, 1));
}

// ---- Screen context ---------------------------------------------------------------

TEST_F(Corvane, ScreenContextIs96Dpi) {
  DeviceContext screen = ScreenContextGet(nullptr, kLine, u"NAPDesc");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->magic, kScreenContextMagic);
  EXPECT_EQ(screen->pixels, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(ScreenContextRelease(nullptr, screen, kLine, u"NAPDesc"), 1);
  EXPECT_EQ(SurfaceClose(screen), kCvErrBadHandle);  // not a bitmap's surface
  EXPECT_EQ(CvLedgerLiveBlocks(), baseBlocks_);
}

}  // namespace
