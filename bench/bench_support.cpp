// Stream generators, corpus access and whole loads for the benchmark programs.
#include "bench/bench_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "Common/nap/nap_filter.h"
#include "host/load_requests.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"

#ifndef NAP_SHARED_DIR
#define NAP_SHARED_DIR ""
#endif

namespace napbench {

namespace {

constexpr int32_t kLen = 3;   // the parser's default multi-value length

constexpr uint8_t kSetLineAbs = 0x2A;
constexpr uint8_t kLineRel = 0x29;
constexpr uint8_t kSetPolyFilled = 0x37;
constexpr uint8_t kRectFilled = 0x31;
constexpr uint8_t kSetArcOutlined = 0x2E;
constexpr uint8_t kArcFilled = 0x2D;
constexpr uint8_t kSetColor = 0x3C;
constexpr uint8_t kSelectColor = 0x3E;
constexpr uint8_t kDomain = 0x21;
constexpr uint8_t kShiftIn = 0x0F;
constexpr uint8_t kShiftOut = 0x0E;

// Each writer appends one instruction (or a small fixed group) and returns how many.
int64_t PutLines(Bytes& out, uint32_t i) {
  out.push_back(kSetLineAbs);
  PutMulti(out, static_cast<int32_t>(i % 200), static_cast<int32_t>((i * 7) % 200), kLen);
  PutMulti(out, 40, -25, kLen);
  out.push_back(kLineRel);
  PutMulti(out, -30, 12 + static_cast<int32_t>(i % 5), kLen);
  return 2;
}

int64_t PutPolygons(Bytes& out, uint32_t i) {
  out.push_back(kSetPolyFilled);
  PutMulti(out, static_cast<int32_t>(i % 150), static_cast<int32_t>((i * 3) % 150), kLen);
  PutMulti(out, 50, 0, kLen);
  PutMulti(out, 0, 40, kLen);
  PutMulti(out, -25, 10, kLen);
  out.push_back(kRectFilled);
  PutMulti(out, 20 + static_cast<int32_t>(i % 9), 15, kLen);
  return 2;
}

int64_t PutArcs(Bytes& out, uint32_t i) {
  // Three points of a circle about (100, 100), none level with the centre or above it.
  out.push_back(kSetArcOutlined);
  PutMulti(out, 143, 125, kLen);
  PutMulti(out, -52, 24, kLen);
  PutMulti(out, -38, -66, kLen);
  // A filled circle from the current point, its diameter as one displacement.
  out.push_back(kArcFilled);
  PutMulti(out, 20 + static_cast<int32_t>(i % 11), 30, kLen);
  return 2;
}

int64_t PutColour(Bytes& out, uint32_t i) {
  out.push_back(kSetColor);
  PutMulti(out, static_cast<int32_t>(i % 256) - 128, static_cast<int32_t>((i * 5) % 256) - 128,
           kLen);
  out.push_back(kSelectColor);
  PutSingle(out, 1 + i % 63, 1);   // no map: the default colours
  return 2;
}

int64_t PutText(Bytes& out, uint32_t i) {
  out.push_back(kShiftIn);
  for (uint32_t k = 0; k < 40; ++k) out.push_back(static_cast<uint8_t>('A' + (i + k) % 26));
  out.push_back(kShiftOut);
  return 1;
}

}  // namespace

void PutMulti(Bytes& out, int32_t x, int32_t y, int32_t len) {
  const uint32_t ux = static_cast<uint32_t>(x);
  const uint32_t uy = static_cast<uint32_t>(y);
  for (int32_t i = 0; i < len; ++i) {
    const int32_t shift = 3 * (len - 1 - i);
    out.push_back(static_cast<uint8_t>(0x40 | (((ux >> shift) & 7) << 3) | ((uy >> shift) & 7)));
  }
}

void PutSingle(Bytes& out, uint32_t value, int32_t len) {
  for (int32_t i = 0; i < len; ++i) {
    out.push_back(static_cast<uint8_t>(0x40 | ((value >> (6 * (len - 1 - i))) & 0x3F)));
  }
}

const char* StreamName(StreamClass kind) {
  switch (kind) {
    case StreamClass::kLines: return "lines";
    case StreamClass::kPolygons: return "polygons";
    case StreamClass::kArcs: return "arcs";
    case StreamClass::kColour: return "colour";
    case StreamClass::kText: return "text";
    case StreamClass::kMixed: return "mixed";
  }
  return "?";
}

Bytes MakeStream(StreamClass kind, size_t targetBytes, int64_t* instructions) {
  Bytes out;
  out.reserve(targetBytes + 64);
  int64_t count = 0;
  for (uint32_t i = 0; out.size() < targetBytes; ++i) {
    switch (kind) {
      case StreamClass::kLines: count += PutLines(out, i); break;
      case StreamClass::kPolygons: count += PutPolygons(out, i); break;
      case StreamClass::kArcs: count += PutArcs(out, i); break;
      case StreamClass::kColour: count += PutColour(out, i); break;
      case StreamClass::kText: count += PutText(out, i); break;
      case StreamClass::kMixed:
        switch (i % 5) {
          case 0: count += PutColour(out, i); break;
          case 1: count += PutLines(out, i); break;
          case 2: count += PutPolygons(out, i); break;
          case 3: count += PutArcs(out, i); break;
          default: count += PutText(out, i); break;
        }
        break;
    }
  }
  if (instructions != nullptr) *instructions = count;
  return out;
}

Bytes MakeTextRun(size_t chars) {
  Bytes out;
  out.reserve(chars + 2);
  out.push_back(kShiftIn);
  for (size_t k = 0; k < chars; ++k) out.push_back(static_cast<uint8_t>('A' + k % 26));
  out.push_back(kShiftOut);
  return out;
}

Bytes MakePolyline(int64_t points) {
  Bytes out;
  out.reserve(static_cast<size_t>(points) * kLen + 1);
  out.push_back(kLineRel);
  for (int64_t i = 1; i < points; ++i) {
    // A zigzag that stays near the origin: +x, then -x, with a small step in y.
    const int32_t dx = (i % 2 == 0) ? 37 : -37;
    const int32_t dy = (i % 4 < 2) ? 3 : -3;
    PutMulti(out, dx, dy, kLen);
  }
  return out;
}

Bytes MakeFilledPolygon(int64_t points, PolygonShape shape) {
  Bytes out;
  out.reserve(static_cast<size_t>(points) * kLen + 1);
  out.push_back(kSetPolyFilled);
  PutMulti(out, 128, 100, kLen);
  int32_t x = 128;
  int32_t y = 100;
  for (int64_t i = 1; i < points; ++i) {
    int32_t dx = 0;
    int32_t dy = 0;
    if (shape == PolygonShape::kZigzag) {
      dx = (i % 2 == 0) ? 37 : -37;
      dy = (i % 4 < 2) ? 3 : -3;
    } else {
      // Whole-unit vertices on a spiral out to radius 90: the displacement to the next one.
      const double turn = static_cast<double>(i) / static_cast<double>(points);
      const double angle = turn * 64.0 * 2.0 * 3.14159265358979323846;
      const double radius = 10.0 + 80.0 * turn;
      const int32_t nx = 128 + static_cast<int32_t>(std::lround(radius * std::cos(angle)));
      const int32_t ny = 100 + static_cast<int32_t>(std::lround(radius * std::sin(angle)));
      dx = nx - x;
      dy = ny - y;
    }
    x += dx;
    y += dy;
    PutMulti(out, dx, dy, kLen);
  }
  return out;
}

Bytes MakeColourMapDefinitions(uint32_t lastIndex) {
  Bytes out;
  out.reserve(static_cast<size_t>(lastIndex) * 9 + 2);
  out.push_back(kDomain);
  out.push_back(0x4B);   // single-value length 4, multi-value length 3; no pel operand
  for (uint32_t i = 1; i <= lastIndex; ++i) {
    out.push_back(kSelectColor);
    PutSingle(out, i, 4);
    out.push_back(kSetColor);
    PutMulti(out, static_cast<int32_t>(i % 255) + 1, static_cast<int32_t>((i >> 8) % 256), kLen);
  }
  return out;
}

std::vector<std::string> CorpusFiles() { return SharedFiles("corpus"); }

std::vector<std::string> SharedFiles(const char* folder) {
  std::vector<std::string> files;
  const std::filesystem::path dir = std::filesystem::path(NAP_SHARED_DIR) / folder;
  std::error_code ec;
  if (std::string(NAP_SHARED_DIR).empty() || !std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.path().extension() == ".nap") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

Bytes ReadWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

MemoryHostFile::MemoryHostFile(const Bytes& bytes)
    : handle_(CvHostFileFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()))),
      size_(bytes.size()) {}

MemoryHostFile::~MemoryHostFile() {
  if (handle_ != nullptr) CvHostFileClose(handle_);
}

MemoryHostFile::MemoryHostFile(MemoryHostFile&& other) noexcept
    : handle_(other.handle_), size_(other.size_) {
  other.handle_ = nullptr;
}

int32_t VectorLoad(FileHandle file, int32_t* objects) {
  DrawingHandle drawing;
  std::memset(&drawing, 0, sizeof drawing);
  if (DrawingInit(&drawing) != 1) return -1;
  auto request = std::make_unique<LoadRequest>();
  naphost::PrepareVectorLoad(*request, file, &drawing);
  const int32_t result = fltLoad(request.get());
  if (objects != nullptr) *objects = VxObjectCount(&drawing);
  (void)DrawingFree(&drawing);
  return result;
}

namespace {

int32_t NAP_CDECL DiscardRow(void* callbackArg, HostBitmap*, uint8_t* buffer, int32_t, int32_t,
                             int32_t, void*) {
  auto* rows = static_cast<int32_t*>(callbackArg);
  ++*rows;
  // Touch the row so that the copy into it cannot be skipped.
  return buffer != nullptr ? 1 : -1;
}

}  // namespace

int32_t RasterLoad(FileHandle file, int32_t width, int32_t height, int32_t* rows) {
  int32_t delivered = 0;
  HostOptions options{};
  HostBitmap bitmap{};
  auto request = std::make_unique<LoadRequest>();
  naphost::PrepareRasterLoad(*request, file, &bitmap, &options, &DiscardRow, &delivered, width,
                             height);
  const int32_t result = fltLoad(request.get());
  if (rows != nullptr) *rows = delivered;
  return result;
}

namespace {

int32_t NAP_CDECL KeepRow(void* callbackArg, HostBitmap*, uint8_t* buffer, int32_t, int32_t,
                          int32_t, void*) {
  auto* page = static_cast<KeptPage*>(callbackArg);
  page->rgb.insert(page->rgb.end(), buffer, buffer + page->bytesPerRow);
  return 1;
}

}  // namespace

int32_t RasterLoadKept(FileHandle file, int32_t width, int32_t height, KeptPage& page) {
  page.width = width;
  page.height = height;
  page.bytesPerRow = ((24 * width + 31) / 32) * 4;
  page.rgb.clear();
  page.rgb.reserve(static_cast<size_t>(page.bytesPerRow) * height);
  HostOptions options{};
  HostBitmap bitmap{};
  auto request = std::make_unique<LoadRequest>();
  naphost::PrepareRasterLoad(*request, file, &bitmap, &options, &KeepRow, &page, width, height);
  const int32_t result = fltLoad(request.get());
  if (result == 1 && page.rgb.size() != static_cast<size_t>(page.bytesPerRow) * height) return -1;
  return result;
}

bool ParseSizeArg(const char* text, int32_t* width, int32_t* height) {
  char* end = nullptr;
  const long w = std::strtol(text, &end, 10);
  if (end == text || (*end != 'x' && *end != 'X')) return false;
  const char* hText = end + 1;
  const long h = std::strtol(hText, &end, 10);
  if (end == hText || *end != 0 || w < 1 || h < 1 || w > 32767 || h > 32767) return false;
  *width = static_cast<int32_t>(w);
  *height = static_cast<int32_t>(h);
  return true;
}

}  // namespace napbench
