// The fuzz target: arbitrary bytes through fltLoad, served from memory by our imaging kernel.
// The last byte of an input picks the load (even: raster at 32 x 24, odd: vector into a drawing
// of ours) and the reading (bit 1 set: faithful, through NAP_READING, which the filter reads
// once per call; clear: compatible); the bytes before it are the file. One input in eight also runs with one allocation
// made to fail, the k-th of a clean run of the same input, k taken from a hash of the input, so
// the failure paths are fuzzed with the same corpus. The ledger is in strict mode: its blocks
// are those of release mode (the same system-allocator blocks) inside its table.
//
// What counts as a fault (beside what the sanitizers and the strict ledger catch): a clean run
// whose result is not 1, a run with a failed allocation whose result is neither 1 nor -1, rows
// delivered with wrong flags or numbers, or any block still live after the load. Each aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/nap/nap_filter.h"
#include "host/load_requests.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#include "platform/host_records.h"
#include "platform/vextrel.h"
#include "platform/vextrel_text.h"

namespace {

constexpr int32_t kWidth = 32;
constexpr int32_t kHeight = 24;

[[noreturn]] void Fault(const char* what, long long detail) {
  std::fprintf(stderr, "nap_fuzz: %s (%lld)\n", what, detail);
  char report[4096];
  if (CvLedgerReport(report, sizeof report) > 0) std::fprintf(stderr, "%s", report);
  std::abort();
}

struct RowCheck {
  int32_t rows = 0;      // callbacks so far
  bool bad = false;      // a flag or row number out of order
};

int32_t NAP_CDECL CountRow(void*, HostBitmap*, uint8_t* buffer, int32_t flags, int32_t row,
                           int32_t count, void* user) {
  auto* check = static_cast<RowCheck*>(user);
  const int32_t want = 3 | (row == 0 ? 4 : 0) | (row == kHeight - 1 ? 8 : 0);
  if (buffer == nullptr || row != check->rows || flags != want || count != 1) check->bad = true;
  ++check->rows;
  return 1;
}

uint64_t Fnv1a(const uint8_t* data, size_t size) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
  return h;
}

struct Outcome {
  int32_t result;
  int64_t allocations;   // allocation attempts the load made
  bool failed;           // the fail switch hit
};

Outcome LoadOnce(const uint8_t* file, size_t size, bool raster, int64_t failAt) {
  FileHandle handle = CvHostFileFromMemory(file, static_cast<uint32_t>(size));
  if (handle == nullptr) Fault("no memory host file", static_cast<long long>(size));

  LoadRequest request;
  HostBitmap bitmap;
  std::memset(&bitmap, 0, sizeof bitmap);
  HostOptions options;
  std::memset(&options, 0, sizeof options);
  RowCheck rows;
  DrawingHandle drawing;
  std::memset(&drawing, 0, sizeof drawing);

  if (raster) {
    // The rows' check travels as the callback's last argument (userData), the first stays null.
    naphost::PrepareRasterLoad(request, handle, &bitmap, &options, &CountRow, nullptr, kWidth,
                               kHeight);
    request.userData = &rows;
  } else {
    if (DrawingInit(&drawing) != 1) Fault("DrawingInit", 0);
    (void)VxTextListen(&drawing, 1);   // the words are reported too
    naphost::PrepareVectorLoad(request, handle, &drawing);
  }

  CvLedgerResetCounts();
  CvFailAllocationAt(failAt);
  Outcome out{fltLoad(&request), 0, false};
  out.allocations = CvLedgerAllocationCount();
  out.failed = CvLedgerFailedSite(nullptr, nullptr, 0) == 1;
  CvFailAllocationAt(0);

  if (!raster) {
    // The dump reads every stored record back: odd values in them must print, not crash.
    const uint32_t n = VxDumpDrawing(&drawing, nullptr, 0);
    std::vector<char> text(static_cast<size_t>(n) + 1);
    (void)VxDumpDrawing(&drawing, text.data(), n + 1);
    // Every reported character is a Unicode scalar value.
    for (int32_t i = 0; i < VxTextCount(&drawing); ++i) {
      const TextEventRecord* r = VxTextAt(&drawing, i);
      if (r->codepoint > 0x10FFFF || (r->codepoint >= 0xD800 && r->codepoint <= 0xDFFF)) {
        Fault("a reported character that is no Unicode", static_cast<long long>(r->codepoint));
      }
    }
    (void)DrawingFree(&drawing);
  } else {
    if (rows.bad) Fault("rows delivered out of order", rows.rows);
    if (out.result == 1 && rows.rows != kHeight) Fault("raster load short of rows", rows.rows);
  }
  CvHostFileClose(handle);

  if (out.failed ? (out.result != 1 && out.result != -1) : out.result != 1) {
    Fault(out.failed ? "result after a failed allocation" : "result of a clean load",
          out.result);
  }
  const int64_t live = CvLedgerLiveBlocks();
  if (live != 0) Fault("blocks left live", live);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (CvLedgerSetMode(kCvLedgerStrict) != 1) Fault("the ledger cannot be made strict", 0);
  CvSetResizePattern(1);
  // cairo and fontconfig keep process-wide caches; hand them back before the leak check
  // (libvextrel does, when a raster load has loaded its cairo module).
  std::atexit([] { VxPainterRelease(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool raster = (data[size - 1] & 1) == 0;
  // The fuzzer runs one input at a time: the variable is ours between loads.
  if (setenv("NAP_READING", (data[size - 1] & 2) != 0 ? "faithful" : "compatible", 1) != 0) {
    Fault("NAP_READING cannot be set", 0);
  }
  const size_t fileSize = size - 1;
  const Outcome clean = LoadOnce(data, fileSize, raster, 0);
  const uint64_t h = Fnv1a(data, size);
  if ((h & 7) == 0 && clean.allocations > 0) {
    const int64_t k = 1 + static_cast<int64_t>((h >> 3) % static_cast<uint64_t>(clean.allocations));
    const Outcome failed = LoadOnce(data, fileSize, raster, k);
    if (!failed.failed) Fault("the k-th allocation of a clean run was not made", k);
  }
  return 0;
}
