// One whole call of an entry point over bytes served from memory, as the reliability tests
// (allocation sweep, hostile requests, concurrent loads) make it: a raster load whose callback
// keeps every row, a vector load into a drawing of ours, or fltInfo; optionally with the k-th
// allocation failing, a callback that stops at a row, or short reads. What the call left behind
// (result, rows, drawing dump, where the failure landed) comes back for comparison.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Common/nap/nap_filter.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#include "platform/host_records.h"
#include "platform/vextrel.h"
#include "platform/vextrel_text.h"

enum class Entry { kRaster, kVector, kInfo };

inline const char* EntryName(Entry e) {
  return e == Entry::kRaster ? "raster" : e == Entry::kVector ? "vector" : "info";
}

struct LoadOptions {
  int32_t width = 8;                  // raster size (also fltInfo's requested size)
  int32_t height = 6;
  int64_t failAt = 0;                 // the k-th allocation attempt fails (0: none)
  bool countAllocations = true;       // reset and read the ledger's attempt counter
  int32_t stopAtRow = -1;             // the callback answers stopResult on this row
  int32_t stopResult = 1;
  uint32_t shortReads = 0;            // every FileRead delivers at most this (0: all)
  const char16_t* name = u"a.nap";    // fltInfo's file name
  bool listenForText = false;         // the vector load's drawing keeps the filter's words
};

struct LoadOutcome {
  int32_t result = 0;
  int64_t allocations = 0;            // attempts made (countAllocations only)
  bool failHit = false;               // the fail switch hit an attempt
  int32_t failLine = 0;               // where: source line and module of that attempt
  std::string failModule;
  int32_t rows = 0;                   // callbacks made
  bool rowsInOrder = true;            // row numbers 0, 1, ... with the flags they owe
  std::vector<uint8_t> pixels;        // every delivered row, one after the other
  std::string dump;                   // VxDumpDrawing of the vector load's drawing
  std::vector<std::string> layers;    // the vector load's layer names, in order
  std::vector<int32_t> objectLayers;  // the layer of each object, in order
  std::vector<TextEventRecord> texts; // the words the filter reported (listenForText)
  PictureInfo info{};                 // what fltInfo filled
};

// White pixels (every channel above 128) of a raster load of the given width in the box
// [x0, x1) x [y0, y1), rows as delivered.
inline int WhitePixelsIn(const LoadOutcome& out, int width, int x0, int y0, int x1, int y1) {
  const int rowBytes = ((24 * width + 31) / 32) * 4;
  int lit = 0;
  for (int y = y0; y < y1 && y < out.rows; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = out.pixels.data() + static_cast<size_t>(y) * rowBytes + 3 * x;
      if (p[0] > 128 && p[1] > 128 && p[2] > 128) ++lit;
    }
  }
  return lit;
}

namespace load_rig {

struct RowSink {
  const LoadOptions* options;
  int32_t bytesPerRow;
  int32_t rowCount;
  LoadOutcome* out;
};

inline int32_t NAP_CDECL KeepRow(void*, HostBitmap*, uint8_t* buffer, int32_t flags,
                                 int32_t row, int32_t count, void* user) {
  auto* sink = static_cast<RowSink*>(user);
  const int32_t want = kRowFlagAlways | (row == 0 ? kRowFlagFirst : 0) |
                       (row == sink->rowCount - 1 ? kRowFlagLast : 0);
  if (row != sink->out->rows || flags != want || count != 1) sink->out->rowsInOrder = false;
  ++sink->out->rows;
  sink->out->pixels.insert(sink->out->pixels.end(), buffer, buffer + sink->bytesPerRow);
  return row == sink->options->stopAtRow ? sink->options->stopResult : 1;
}

inline void ReadLayers(const DrawingHandle* drawing, LoadOutcome* out) {
  for (int32_t i = 0; i < VxLayerCount(drawing); ++i) {
    const uint32_t n = VxLayerName(drawing, i, nullptr, 0);
    std::string s(n, '\0');
    (void)VxLayerName(drawing, i, s.data(), n + 1);
    out->layers.push_back(s);
  }
  for (int32_t i = 0; i < VxObjectCount(drawing); ++i) {
    out->objectLayers.push_back(VxObjectLayer(drawing, i));
  }
}

inline std::string Dump(const DrawingHandle* drawing) {
  const uint32_t n = VxDumpDrawing(drawing, nullptr, 0);
  std::string s(n, '\0');
  (void)VxDumpDrawing(drawing, s.data(), n + 1);
  return s;
}

}  // namespace load_rig

inline LoadOutcome RunLoad(Entry entry, const std::vector<uint8_t>& bytes,
                           const LoadOptions& options = {}) {
  LoadOutcome out;
  FileHandle file = CvHostFileFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (options.shortReads != 0) CvHostFileSetShortReads(file, options.shortReads);
  DrawingHandle drawing;
  std::memset(&drawing, 0, sizeof drawing);
  const bool ownDrawing = entry == Entry::kVector;
  if (ownDrawing && DrawingInit(&drawing) != 1) {
    out.result = -12345;   // never a result of the filter: the rig itself failed
    CvHostFileClose(file);
    return out;
  }
  if (ownDrawing && options.listenForText) (void)VxTextListen(&drawing, 1);
  HostBitmap bitmap;
  std::memset(&bitmap, 0, sizeof bitmap);
  HostOptions hostOptions{0, 4, 8};
  // Rows are only delivered for sizes the kernel accepts; keep the arithmetic wide for the rest.
  const int64_t rowBytes = options.width > 0 ? ((24 * int64_t{options.width} + 31) >> 5) * 4 : 0;
  load_rig::RowSink sink{&options, static_cast<int32_t>(rowBytes), options.height, &out};

  LoadRequest load;
  std::memset(&load, 0, sizeof load);
  load.fileHandle = file;
  load.loadMode = entry == Entry::kVector ? kLoadModeVector : kLoadModeRaster;
  load.drawing = ownDrawing ? &drawing : nullptr;
  load.bitmap = &bitmap;
  load.callback = &load_rig::KeepRow;
  load.userData = &sink;
  load.width = options.width;
  load.height = options.height;
  load.options = &hostOptions;
  InfoRequest info;
  std::memset(&info, 0, sizeof info);
  info.fileName = options.name;
  info.fileHandle = file;
  info.info = &out.info;
  info.options = &hostOptions;
  info.width = options.width;
  info.height = options.height;
  info.sizeMode = 1;

  if (options.countAllocations) CvLedgerResetCounts();
  if (options.failAt != 0) CvFailAllocationAt(options.failAt);
  out.result = entry == Entry::kInfo ? fltInfo(&info) : fltLoad(&load);
  if (options.countAllocations) out.allocations = CvLedgerAllocationCount();
  if (options.failAt != 0) {
    char module[32] = {};
    out.failHit = CvLedgerFailedSite(&out.failLine, module, sizeof module) == 1;
    out.failModule = module;
    CvFailAllocationAt(0);
  }
  if (ownDrawing) {
    out.dump = load_rig::Dump(&drawing);
    load_rig::ReadLayers(&drawing, &out);
    for (int32_t i = 0; i < VxTextCount(&drawing); ++i) out.texts.push_back(*VxTextAt(&drawing, i));
    (void)DrawingFree(&drawing);
  }
  CvHostFileClose(file);
  return out;
}
