// Shared test rigs: inline hex fixtures, memory host files, a parse straight through
// ParseNap into our drawing store, and a handler rig for calling one handler directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"

#include <gtest/gtest.h>

// "48 40 40" -> {0x48, 0x40, 0x40}. Text in double quotes is taken byte for byte:
// Hex("BE F4 \"AB\" 9A") -> {0xBE, 0xF4, 0x41, 0x42, 0x9A}.
std::vector<uint8_t> Hex(std::string_view hex);

// The shared/ folder beside the checkout ("" when absent) and its corpus files.
std::string SharedDir();
std::vector<std::string> CorpusFiles();   // sorted paths of shared/corpus/*.nap

// Reads a whole file into memory (empty on failure).
std::vector<uint8_t> ReadFileBytes(const std::string& path);

// A host file served from memory, closed on destruction.
class MemoryFile {
 public:
  explicit MemoryFile(const std::vector<uint8_t>& bytes);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  FileHandle handle() const { return handle_; }

 private:
  FileHandle handle_;
};

// An initialised drawing of our vector kernel, released on destruction.
class DrawingRig {
 public:
  DrawingRig();
  ~DrawingRig();
  DrawingRig(const DrawingRig&) = delete;
  DrawingRig& operator=(const DrawingRig&) = delete;
  DrawingHandle* get() { return &drawing_; }
  int32_t ObjectCount() const;
  // The stored copy of object i, as its record type.
  template <class Record>
  const Record* Object(int32_t i) const {
    return static_cast<const Record*>(VxObjectAt(&drawing_, i));
  }
  uint32_t TypeOf(int32_t i) const;   // the stored record's object type
  std::string Dump() const;           // VxDumpDrawing

 private:
  DrawingHandle drawing_;
};

// Runs ParseNap over bytes with a fresh drawing state and drawing; keeps both for inspection.
// The drawing state stays valid (text attributes are released by ParseNap itself).
class ParseRig {
 public:
  explicit ParseRig(const std::vector<uint8_t>& bytes);
  ~ParseRig();
  ParseRig(const ParseRig&) = delete;
  ParseRig& operator=(const ParseRig&) = delete;
  int32_t result() const { return result_; }
  NapContext* ctx() { return ctx_; }
  DrawingRig& drawing() { return drawing_; }

 private:
  DrawingRig drawing_;
  NapContext* ctx_;
  int32_t result_;
};

// A drawing state with the parser's defaults, its text attributes and a drawing, plus an input
// record over the given bytes with readPosition 0, for calling one handler directly.
class HandlerRig {
 public:
  explicit HandlerRig(const std::vector<uint8_t>& bytes);
  ~HandlerRig();
  HandlerRig(const HandlerRig&) = delete;
  HandlerRig& operator=(const HandlerRig&) = delete;
  NapInput* in() { return &in_; }
  const uint8_t* bytes() const { return bytes_.data(); }
  NapContext* ctx() { return ctx_; }
  DrawingRig& drawing() { return drawing_; }

 private:
  std::vector<uint8_t> bytes_;
  NapInput in_;
  DrawingRig drawing_;
  NapContext* ctx_;
};

// Checks that no block of our kernel is live; prints the ledger report when one is.
::testing::AssertionResult NoLiveBlocks();

// True when the ledger keeps its figures and honours its fault switches (debug and strict
// modes); ctest runs every test program in release mode too, where it does neither.
inline bool LedgerInstrumented() { return CvLedgerMode() != kCvLedgerRelease; }

// Skips the rest of a test that needs the ledger's figures or fault switches.
#define NAP_NEEDS_LEDGER_INSTRUMENT()                                                  \
  do {                                                                                 \
    if (!LedgerInstrumented()) {                                                       \
      GTEST_SKIP() << "needs the debug ledger (figures, fault switches); release mode"; \
    }                                                                                  \
  } while (0)

// n where the ledger counts (allocation attempts, live blocks), 0 in release mode.
inline int64_t IfCounted(int64_t n) { return LedgerInstrumented() ? n : 0; }

// NAP_READING (and NAP_PROFILE when given) for the scope of a test: the filter reads them once
// per call, so every load inside the scope reads that way.
class ReadingScope {
 public:
  explicit ReadingScope(const char* reading, const char* profile = nullptr) {
    setenv("NAP_READING", reading, 1);
    if (profile != nullptr) setenv("NAP_PROFILE", profile, 1);
  }
  ~ReadingScope() {
    unsetenv("NAP_READING");
    unsetenv("NAP_PROFILE");
  }
  ReadingScope(const ReadingScope&) = delete;
  ReadingScope& operator=(const ReadingScope&) = delete;
};

// One object of a drawing dump (VxDumpDrawing): its kind and the bounding box of its points.
struct DumpBox {
  std::string kind;
  double x0;
  double y0;
  double x1;
  double y1;
};

// The objects of a dump whose kind is one of kinds (every object when kinds is empty), in
// drawing order.
inline std::vector<DumpBox> DumpBoxes(const std::string& dump,
                                      const std::vector<std::string>& kinds = {}) {
  std::vector<DumpBox> boxes;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    const std::string kind = line.substr(0, line.find(' '));
    if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
    DumpBox b{kind, 1e30, 1e30, -1e30, -1e30};
    for (size_t at = line.find('('); at != std::string::npos; at = line.find('(', at + 1)) {
      double x = 0;
      double y = 0;
      if (std::sscanf(line.c_str() + at, "(%lf,%lf)", &x, &y) != 2) continue;
      b = {kind, std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    }
    boxes.push_back(b);
  }
  return boxes;
}
