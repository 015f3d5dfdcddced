// Memory of hostile inputs: crafted files and their random mutations, each loaded in a process
// of its own (a fork), in both readings, as a vector load and as a small raster load. A load's
// memory is the peak of every heap byte the process holds (this program counts malloc itself,
// so the drawing's objects, the painter's allocations and the kernel's blocks all count) and,
// as a cross-check, the peak live bytes of the imaging kernel's debug ledger. It prints the
// worst bytes per input byte, and with --check fails (exit 1) when a load rises above the
// ceiling fixed + k x file size (the raster's bitmap comes on top of fixed): ctest runs that
// check, with no timing in it.
//
//   nap_hostile_bench [--check] [--mutants N] [--save DIR]     --save: every input as DIR/N.nap
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "kernels/corvane/corvane_host.h"

// ---- every heap byte of the process --------------------------------------------------------
// The sanitizer builds keep their own allocator; there only the ledger's figure is measured.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NAP_HOSTILE_COUNTS_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NAP_HOSTILE_COUNTS_HEAP 0
#endif
#endif
#ifndef NAP_HOSTILE_COUNTS_HEAP
#define NAP_HOSTILE_COUNTS_HEAP 1
#endif

namespace {
std::atomic<int64_t> gHeapLive{0};
std::atomic<int64_t> gHeapPeak{0};

void Count(int64_t delta) {
  const int64_t now = gHeapLive.fetch_add(delta, std::memory_order_relaxed) + delta;
  int64_t peak = gHeapPeak.load(std::memory_order_relaxed);
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
}
int64_t Usable(void* p) { return p == nullptr ? 0 : static_cast<int64_t>(malloc_usable_size(p)); }
}  // namespace

#if NAP_HOSTILE_COUNTS_HEAP
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

// Every allocator entry of the process lands here (the executable's definitions come first in
// symbol lookup), so the libraries' blocks are counted too.
void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Count(Usable(p));
  return p;
}
void* calloc(size_t n, size_t size) {
  void* p = __libc_calloc(n, size);
  Count(Usable(p));
  return p;
}
void* realloc(void* old, size_t n) {
  const int64_t before = Usable(old);
  void* p = __libc_realloc(old, n);
  if (p != nullptr || n == 0) Count(Usable(p) - before);
  return p;
}
void free(void* p) {
  Count(-Usable(p));
  __libc_free(p);
}
void* memalign(size_t align, size_t n) {
  void* p = __libc_memalign(align, n);
  Count(Usable(p));
  return p;
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
  void* p = memalign(align, n);
  if (p == nullptr) return 12;   // ENOMEM
  *out = p;
  return 0;
}
void* valloc(size_t n) { return memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), n); }
}
#endif

namespace {

using napbench::Bytes;

constexpr uint8_t kDomain = 0x21;
constexpr uint8_t kSelectColor = 0x3E;
constexpr uint8_t kSetColor = 0x3C;
constexpr int32_t kRasterWidth = 256;
constexpr int32_t kRasterHeight = 192;

// The ceiling a load stays below: fixed bytes (the program's own start, the first drawing's
// chunk, the painter's set-up) plus k bytes per input byte; a raster load's bitmap comes on
// top. README.md quotes the same figures.
// The ceiling of each reading (compatible, faithful). The faithful reading draws characters as
// strokes and runs macros, several objects a byte: it is held by its object allowance
// (kObjectsFixed + kObjectsPerByte a byte, faithful_state.h) and has a ceiling of its own.
constexpr int64_t kCeilingFixed[2] = {8 * 1024 * 1024, 32 * 1024 * 1024};
constexpr int64_t kCeilingPerByte[2] = {1024, 4096};

struct Input {
  std::string name;
  Bytes bytes;
};

// The 11-byte file: DOMAIN with single-value length 4, SELECT COLOR of entry 2^24 - 1, SET COLOR.
Bytes HighestColourEntry() {
  Bytes out{kDomain, 0x4B, kSelectColor};
  napbench::PutSingle(out, (1u << 24) - 1, 4);
  out.push_back(kSetColor);
  napbench::PutMulti(out, 7, 7, 3);
  return out;
}

// count definitions of entries spread over the whole index range (each in a part of the map
// of its own), highest first.
Bytes ScatteredColourEntries(uint32_t count) {
  Bytes out{kDomain, 0x4B};
  for (uint32_t k = 0; k < count; ++k) {
    out.push_back(kSelectColor);
    napbench::PutSingle(out, ((1u << 24) - 1) - k * 40961u % (1u << 24), 4);
    out.push_back(kSetColor);
    napbench::PutMulti(out, static_cast<int32_t>(k % 7) + 1, 3, 1);
  }
  return out;
}

// DOMAIN with operands of one byte, then body repeated: the fewest bytes per shape.
Bytes OneByteOperands(const Bytes& prefix, const Bytes& body, size_t targetBytes) {
  Bytes out{kDomain, 0x40};
  out.insert(out.end(), prefix.begin(), prefix.end());
  while (out.size() < targetBytes) out.insert(out.end(), body.begin(), body.end());
  return out;
}

constexpr uint8_t kTexture = 0x23;
constexpr uint8_t kCrossHatch = 0x58;   // TEXTURE's fill pattern 3
constexpr uint8_t kRectFilled = 0x31;
constexpr uint8_t kRectOutlined = 0x30;
constexpr uint8_t kLineRel = 0x29;
constexpr uint8_t kFar = 0x5B;    // (3, 3) at one byte: three eighths of the screen
constexpr uint8_t kBack = 0x64;   // (-4, -4)

std::vector<Input> CraftedInputs() {
  std::vector<Input> in;
  in.push_back({"colour entry 2^24-1", HighestColourEntry()});
  in.push_back({"colour entries 1..4096", napbench::MakeColourMapDefinitions(4096)});
  in.push_back({"4096 scattered entries", ScatteredColourEntries(4096)});
  in.push_back({"65536 scattered entries", ScatteredColourEntries(65536)});
  in.push_back({"polyline 10^5 points", napbench::MakePolyline(100000)});
  in.push_back({"text run 256 KiB", napbench::MakeTextRun(256 * 1024)});
  in.push_back({"cross-hatched boxes 16 KiB",
                OneByteOperands({kTexture, kCrossHatch}, {kRectFilled, kFar}, 16 * 1024)});
  Bytes hatched{kTexture, kCrossHatch};
  const Bytes polygons = napbench::MakeStream(napbench::StreamClass::kPolygons, 64 * 1024, nullptr);
  hatched.insert(hatched.end(), polygons.begin(), polygons.end());
  in.push_back({"cross-hatched polygons 64 KiB", hatched});
  in.push_back({"outlined boxes 16 KiB", OneByteOperands({}, {kRectOutlined, kFar}, 16 * 1024)});
  in.push_back({"one-byte polyline 16 KiB", OneByteOperands({kLineRel}, {kFar, kBack}, 16 * 1024)});
  const napbench::StreamClass kinds[] = {
      napbench::StreamClass::kLines, napbench::StreamClass::kPolygons,
      napbench::StreamClass::kArcs,  napbench::StreamClass::kColour,
      napbench::StreamClass::kText,  napbench::StreamClass::kMixed};
  for (const napbench::StreamClass kind : kinds) {
    in.push_back({std::string(napbench::StreamName(kind)) + " 64 KiB",
                  napbench::MakeStream(kind, 64 * 1024, nullptr)});
  }
  return in;
}

// A small deterministic generator (xorshift64*), so every run mutates alike.
struct Random {
  uint64_t state;
  uint32_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
  }
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }
};

// Bytes that steer the parser most: operand bytes, the opcodes, DOMAIN and its length bytes.
constexpr uint8_t kInteresting[] = {0x21, 0x4B, 0x7F, 0x40, 0x3E, 0x3C, 0x24, 0x29, 0x2A,
                                    0x2F, 0x34, 0x37, 0x0F, 0x0E, 0x20, 0xBC, 0x1B, 0x3F};

Bytes Mutate(const Bytes& seed, Random& r) {
  Bytes out = seed;
  const uint32_t steps = 1 + r.Below(16);
  for (uint32_t s = 0; s < steps && !out.empty(); ++s) {
    const size_t at = r.Below(static_cast<uint32_t>(out.size()));
    switch (r.Below(5)) {
      case 0: out[at] = static_cast<uint8_t>(r.Next()); break;
      case 1: out[at] = kInteresting[r.Below(sizeof kInteresting)]; break;
      case 2: {
        const uint8_t b = kInteresting[r.Below(sizeof kInteresting)];
        out.insert(out.begin() + static_cast<long>(at), b);
        break;
      }
      case 3: {   // repeat a slice: long runs of one instruction
        const size_t n = std::min<size_t>(1 + r.Below(64), out.size() - at);
        const auto from = out.begin() + static_cast<long>(at);
        const Bytes slice(from, from + static_cast<long>(n));
        for (uint32_t k = r.Below(32); k > 0; --k) {
          out.insert(out.end(), slice.begin(), slice.end());
        }
        break;
      }
      default: out.erase(out.begin() + static_cast<long>(at)); break;
    }
  }
  return out;
}

Bytes RandomStream(Random& r, size_t n) {
  Bytes out(n);
  for (uint8_t& b : out) b = static_cast<uint8_t>(r.Next());
  return out;
}

constexpr int32_t kChildFailed = -999999;   // no answer from the child process

struct Figures {
  int64_t heap = -1;     // peak heap bytes of the load, -1 where not counted
  int64_t ledger = -1;   // peak live ledger bytes of the load
  int32_t result = kChildFailed;
};

// One load in a process of its own: start-up and earlier loads leave no pool or cache behind.
Figures LoadInChild(const Bytes& bytes, bool faithful, bool raster, bool ledgerMode) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (faithful) setenv("NAP_READING", "faithful", 1); else unsetenv("NAP_READING");
    Figures f;
    if (CvLedgerSetMode(ledgerMode ? kCvLedgerDebug : kCvLedgerRelease) == 1) {
      const int64_t heapBefore = gHeapLive.load();
      gHeapPeak.store(heapBefore);
      {
        const napbench::MemoryHostFile file(bytes);
        CvLedgerResetPeak();
        f.result = raster
                       ? napbench::RasterLoad(file.handle(), kRasterWidth, kRasterHeight, nullptr)
                       : napbench::VectorLoad(file.handle(), nullptr);
      }
      if (NAP_HOSTILE_COUNTS_HEAP) f.heap = gHeapPeak.load() - heapBefore;
      if (ledgerMode) f.ledger = CvLedgerPeakBytes();
    }
    const ssize_t w = write(fds[1], &f, sizeof f);
    _exit(w == static_cast<ssize_t>(sizeof f) ? 0 : 1);
  }
  close(fds[1]);
  Figures f;
  if (pid < 0 || read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f = {};
  close(fds[0]);
  int status = 0;
  if (pid > 0) (void)waitpid(pid, &status, 0);
  return f;
}

constexpr const char* kReadingNames[2] = {"compatible", "faithful"};
constexpr const char* kModeNames[2] = {"vector", "raster"};

struct Worst {
  double perByte = 0;   // bytes of the load per input byte
  int64_t bytes = 0;    // the load's bytes
  size_t size = 0;      // the input's size
  std::string name;
};

// Inputs below this size show the fixed cost more than the cost per byte; the worst of the
// larger ones is listed apart.
constexpr size_t kLargeInput = 4096;

struct Report {
  Worst heap[2][2];     // [reading][mode], every input
  Worst ledger[2][2];
  Worst heapLarge[2][2];   // inputs of kLargeInput bytes or more
  Worst ledgerLarge[2][2];
  Figures empty[2][2];  // the load of an empty file: what any load costs
  int failures = 0;
};

// Bytes per input byte above what the load of an empty file takes.
void Keep(Worst& w, int64_t bytes, int64_t empty, const Input& in) {
  if (bytes < 0) return;
  const double perByte = static_cast<double>(bytes - empty) /
                         static_cast<double>(std::max<size_t>(in.bytes.size(), 1));
  if (perByte > w.perByte) w = {perByte, bytes, in.bytes.size(), in.name};
}

int64_t Ceiling(size_t size, bool raster, int reading) {
  const int64_t bitmap = raster ? int64_t{kRasterWidth} * kRasterHeight * 4 : 0;
  return kCeilingFixed[reading] + bitmap + kCeilingPerByte[reading] * static_cast<int64_t>(size);
}

void Measure(const Input& in, Report& report, bool verbose) {
  for (int reading = 0; reading < 2; ++reading) {
    for (int mode = 0; mode < 2; ++mode) {
      const Figures h = LoadInChild(in.bytes, reading == 1, mode == 1, false);
      const Figures l = LoadInChild(in.bytes, reading == 1, mode == 1, true);
      const Figures& empty = report.empty[reading][mode];
      Keep(report.heap[reading][mode], h.heap, empty.heap, in);
      Keep(report.ledger[reading][mode], l.ledger, empty.ledger, in);
      if (in.bytes.size() >= kLargeInput) {
        Keep(report.heapLarge[reading][mode], h.heap, empty.heap, in);
        Keep(report.ledgerLarge[reading][mode], l.ledger, empty.ledger, in);
      }
      const int64_t most = std::max(h.heap, l.ledger);
      const int64_t ceiling = Ceiling(in.bytes.size(), mode == 1, reading);
      if (verbose) {
        std::printf("  %-32s %8zu bytes  %-10s %-6s  heap %11" PRId64 "  ledger %11" PRId64 "\n",
                    in.name.c_str(), in.bytes.size(), kReadingNames[reading], kModeNames[mode],
                    h.heap, l.ledger);
      }
      if (most > ceiling || l.result == kChildFailed) {
        std::printf("FAIL: %s (%zu bytes), %s %s load: %" PRId64 " bytes above the ceiling %" PRId64
                    "%s\n", in.name.c_str(), in.bytes.size(), kReadingNames[reading],
                    kModeNames[mode], most, ceiling,
                    l.result == kChildFailed ? " (or the child failed)" : "");
        ++report.failures;
      }
    }
  }
}

void PrintWorst(const char* what, const Worst (&w)[2][2]) {
  for (int reading = 0; reading < 2; ++reading) {
    for (int mode = 0; mode < 2; ++mode) {
      const Worst& x = w[reading][mode];
      std::printf("  %-7s %-10s %-6s  %10.1f bytes/input byte above an empty file"
                  " (%" PRId64 " bytes for %zu: %s)\n",
                  what, kReadingNames[reading], kModeNames[mode], x.perByte, x.bytes, x.size,
                  x.name.c_str());
    }
  }
}

// The pages of shared/hostile (each a blow-up of the faithful reading once) and as many pages
// of shared/corpus as there are crafted inputs, evenly spread; none, with a note, where
// shared/ is absent.
std::vector<Input> SharedSeeds(size_t corpusPages) {
  std::vector<Input> seeds;
  const std::vector<std::string> hostile = napbench::SharedFiles("hostile");
  const std::vector<std::string> corpus = napbench::SharedFiles("corpus");
  if (hostile.empty() && corpus.empty()) {
    std::printf("no shared/hostile or shared/corpus beside the checkout: their pages and "
                "mutants are left out\n");
    return seeds;
  }
  for (const std::string& path : hostile) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    seeds.push_back({"hostile/" + name, napbench::ReadWholeFile(path)});
  }
  for (size_t k = 0; k < corpusPages && !corpus.empty(); ++k) {
    const std::string& path = corpus[k * corpus.size() / corpusPages];
    const std::string name = path.substr(path.find_last_of('/') + 1);
    seeds.push_back({"corpus/" + name, napbench::ReadWholeFile(path)});
  }
  return seeds;
}

}  // namespace

void Save(const std::string& dir, int32_t n, const Input& in) {
  if (dir.empty()) return;
  const std::string path = dir + "/" + std::to_string(n) + ".nap";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  (void)std::fwrite(in.bytes.data(), 1, in.bytes.size(), f);
  (void)std::fclose(f);
}

int main(int argc, char** argv) {
  bool check = false;
  int32_t mutants = 200;
  std::string saveDir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) check = true;
    else if (std::strcmp(argv[i], "--mutants") == 0 && i + 1 < argc) mutants = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) saveDir = argv[++i];
  }
  int32_t saved = 0;
  Report report;
  for (int reading = 0; reading < 2; ++reading) {
    for (int mode = 0; mode < 2; ++mode) {
      const Figures h = LoadInChild({}, reading == 1, mode == 1, false);
      const Figures l = LoadInChild({}, reading == 1, mode == 1, true);
      report.empty[reading][mode] = {h.heap, l.ledger, l.result};
      std::printf("empty file: %-10s %-6s  heap %9" PRId64 "  ledger %9" PRId64 "\n",
                  kReadingNames[reading], kModeNames[mode], h.heap, l.ledger);
    }
  }
  const std::vector<Input> crafted = CraftedInputs();
  std::printf("crafted inputs (peak bytes of one load; heap: every malloc of the process, "
              "ledger: the imaging kernel's blocks)\n");
  for (const Input& in : crafted) {
    Save(saveDir, saved++, in);
    Measure(in, report, true);
  }
  const std::vector<Input> shared = SharedSeeds(crafted.size());
  for (const Input& in : shared) {
    if (in.name.rfind("hostile/", 0) == 0) Measure(in, report, true);
  }
  // Mutants of the crafted inputs, and where shared/ is there of its hostile and corpus pages.
  std::vector<Input> seeds = crafted;
  seeds.insert(seeds.end(), shared.begin(), shared.end());
  Random r{0x9E3779B97F4A7C15ull};
  for (int32_t k = 0; k < mutants; ++k) {
    Input in;
    if (k % 4 == 3) {
      in = {"random stream " + std::to_string(k), RandomStream(r, 1 + r.Below(64 * 1024))};
    } else {
      const Input& seed = seeds[r.Below(static_cast<uint32_t>(seeds.size()))];
      in = {"mutant " + std::to_string(k) + " of " + seed.name, Mutate(seed.bytes, r)};
    }
    Save(saveDir, saved++, in);
    Measure(in, report, false);
  }
  std::printf("worst over %zu crafted inputs and %d mutants and random streams "
              "(raster loads at %dx%d):\n", crafted.size(), mutants, kRasterWidth, kRasterHeight);
  if (NAP_HOSTILE_COUNTS_HEAP) PrintWorst("heap", report.heap);
  PrintWorst("ledger", report.ledger);
  std::printf("worst of the inputs of %zu bytes or more:\n", kLargeInput);
  if (NAP_HOSTILE_COUNTS_HEAP) PrintWorst("heap", report.heapLarge);
  PrintWorst("ledger", report.ledgerLarge);
  std::printf("ceiling: %" PRId64 " bytes + %" PRId64 " per input byte compatible, %" PRId64
              " + %" PRId64 " faithful (+ the bitmap): %s\n",
              kCeilingFixed[0], kCeilingPerByte[0], kCeilingFixed[1], kCeilingPerByte[1],
              report.failures == 0 ? "every load stays below it" : "broken");
  return check && report.failures != 0 ? 1 : 0;
}
