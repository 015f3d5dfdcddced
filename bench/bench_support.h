// Shared pieces of the benchmark programs: streams of one instruction class generated in
// memory, the corpus beside the checkout, and whole loads through fltLoad over host files that
// live in memory, so that a figure measures the filter and not the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host_records.h"

namespace napbench {

using Bytes = std::vector<uint8_t>;

// Operand encoders at the drawing state's lengths: a multi-value operand of len bytes (x, y in
// 3·len-bit two's complement) and a single-value operand of len bytes (6 bits a byte).
void PutMulti(Bytes& out, int32_t x, int32_t y, int32_t len);
void PutSingle(Bytes& out, uint32_t value, int32_t len);

// A stream dominated by one instruction class, about targetBytes long (whole instructions),
// at the parser's default lengths. instructions receives the number of instructions written.
enum class StreamClass { kLines, kPolygons, kArcs, kColour, kText, kMixed };
Bytes MakeStream(StreamClass kind, size_t targetBytes, int64_t* instructions);
const char* StreamName(StreamClass kind);

// One text run of exactly chars characters: SI, the characters, SO.
Bytes MakeTextRun(size_t chars);
// One LINE REL polyline with points - 1 displacements after the current point.
Bytes MakePolyline(int64_t points);
// One SET & POLY FILLED polygon of points vertices, from (128, 100) at the default lengths.
// kZigzag retraces itself (the polyline's zigzag: every edge run there and back, so the fill
// is empty); kSpiral winds 64 times round the page centre, each turn a little wider, so that
// the vertices crowd many to a pixel and the fill covers a disc.
enum class PolygonShape { kZigzag, kSpiral };
Bytes MakeFilledPolygon(int64_t points, PolygonShape shape);
// DOMAIN with single-value length 4, then colour-map entries 1..lastIndex defined one at a
// time (SELECT COLOR i directly followed by SET COLOR), each a different colour.
Bytes MakeColourMapDefinitions(uint32_t lastIndex);

// The .nap files of ../shared/corpus (sorted), empty when the folder is absent.
std::vector<std::string> CorpusFiles();
// The .nap files of shared/FOLDER, sorted; none where shared/ is absent.
std::vector<std::string> SharedFiles(const char* folder);
Bytes ReadWholeFile(const std::string& path);

// A file held by our imaging kernel from memory; closed on destruction.
class MemoryHostFile {
 public:
  explicit MemoryHostFile(const Bytes& bytes);
  ~MemoryHostFile();
  MemoryHostFile(MemoryHostFile&& other) noexcept;
  MemoryHostFile(const MemoryHostFile&) = delete;
  MemoryHostFile& operator=(const MemoryHostFile&) = delete;
  MemoryHostFile& operator=(MemoryHostFile&&) = delete;
  FileHandle handle() const { return handle_; }
  size_t size() const { return size_; }

 private:
  FileHandle handle_;
  size_t size_;
};

// Vector load of file into a fresh drawing of our vector kernel; objects receives the count.
// Returns fltLoad's result.
int32_t VectorLoad(FileHandle file, int32_t* objects);
// Raster load at width × height into a callback that discards every row (rows counts them).
int32_t RasterLoad(FileHandle file, int32_t width, int32_t height, int32_t* rows);

// The rows of a raster load kept in memory, as delivered (top row first, 24-bit rows padded to
// a multiple of 4 bytes).
struct KeptPage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bytesPerRow = 0;
  Bytes rgb;   // height rows of bytesPerRow bytes
};
// Raster load at width × height into page. Returns fltLoad's result; -1 when a row is missing.
int32_t RasterLoadKept(FileHandle file, int32_t width, int32_t height, KeptPage& page);

// "WxH" of a command line, each side 1 to 32767.
bool ParseSizeArg(const char* text, int32_t* width, int32_t* height);

}  // namespace napbench
