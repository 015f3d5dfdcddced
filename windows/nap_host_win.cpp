// nap_host.exe: a Windows console host for the 32-bit filter, run under wine in CI. It finds
// napfilter.dll beside itself with LoadLibrary and its two entry points with GetProcAddress, as
// the imaging toolkit does, then runs one table of cases in this single process (every wine
// start costs seconds): the name test and the picture information of fltInfo, both load modes
// of fltLoad on small inline pictures, the row count, flags and order of a raster load, the
// black background and the centre pixel of filled rectangles, and that nothing leaks.
//
// It reaches our kernels' host functions (host files, the drawing store, the ledger) by name;
// the kernel operations themselves it checks are there only by ordinal.
//
// Prints one line per case and a summary; exit code 0 when every case passed, 1 otherwise.
// "nap_host.exe render IN.nap OUT.bmp [WIDTH HEIGHT]" instead paints one file through the
// filter into a 24-bit BMP, to look at what the GDI painter makes of a picture.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/status_text.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#include "platform/host_records.h"

namespace {

using InfoFn = int32_t(NAP_CDECL*)(InfoRequest*);
using LoadFn = int32_t(NAP_CDECL*)(LoadRequest*);

InfoFn gInfo = nullptr;
LoadFn gLoad = nullptr;
int gCases = 0;
int gFailed = 0;

// One case's verdict: the first failed expectation, if any, is kept as its message.
struct Verdict {
  std::string failure;
  void Expect(bool ok, const std::string& what) {
    if (!ok && failure.empty()) failure = what;
  }
  void Equal(long long got, long long want, const char* what) {
    if (got != want && failure.empty()) {
      failure = std::string(what) + ": got " + std::to_string(got) + ", want " +
                std::to_string(want);
    }
  }
};

void Report(const char* name, const Verdict& v) {
  ++gCases;
  if (v.failure.empty()) {
    std::printf("ok    %s\n", name);
  } else {
    ++gFailed;
    std::printf("FAIL  %s: %s\n", name, v.failure.c_str());
  }
}

// "3C 7F 7F 7F" -> bytes.
std::vector<uint8_t> Hex(const char* hex) {
  std::vector<uint8_t> out;
  unsigned value = 0;
  int digits = 0;
  for (const char* p = hex;; ++p) {
    const char c = *p;
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                         : -1;
    if (d >= 0) {
      value = value * 16 + static_cast<unsigned>(d);
      ++digits;
      continue;
    }
    if (digits > 0) out.push_back(static_cast<uint8_t>(value));
    value = 0;
    digits = 0;
    if (c == '\0') break;
  }
  return out;
}

// A host file from inline hex, closed at the end of the case.
struct MemoryFile {
  FileHandle handle;
  explicit MemoryFile(const char* hex) {
    const std::vector<uint8_t> bytes = Hex(hex);
    handle = CvHostFileFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  ~MemoryFile() { CvHostFileClose(handle); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
};

// White, then a filled rectangle from (0, 0) by (255, 100): the bottom half of the page.
const char kBottomHalf[] = "3C 7F 7F 7F 24 40 40 40 31 59 7C 7C";
// Red, then a filled rectangle from (64, 50) by (128, 100): the middle of the 256 x 200 page.
const char kRedMiddle[] = "3C 52 52 52 24 48 46 42 31 51 44 44";
// Red, then two filled SET & RECTs: (40, 30) by (8, 8), then the middle one of kRedMiddle.
// The second outline reuses the pen of the first, after a fill has put the pen aside.
const char kTwoRed[] = "3C 52 52 52 33 40 6B 46 40 49 40 33 48 46 42 51 44 44";
// White, then a LINE REL from (0, 0) by (8, 8).
const char kLine[] = "3C 7F 7F 7F 29 40 49 40";

// ---- fltInfo ----

struct InfoCase {
  const char* name;
  const char16_t* fileName;
  int32_t width, height, sizeMode;
  int32_t want;
  int32_t wantWidth, wantHeight;   // -1: whatever the size adjustment gives (at least 1)
  uint32_t wantImageSize;          // 0: computed from the reported size
};

const InfoCase kInfoCases[] = {
    {"fltInfo default size", u"picture.nap", 0, -5, 1, 1, 400, 400, 400u * 3 * 400},
    {"fltInfo upper case, padded rows", u"PICTURE.NAP", 10, 3, 1, 1, 10, 3, 96},
    {"fltInfo mixed case", u"c:\\art\\Picture.Nap", 64, 50, 1, 1, 64, 50, 64u * 3 * 50},
    {"fltInfo size adjusted", u"picture.nap", 300, 300, 0, 1, -1, -1, 0},
    {"fltInfo .nap.bak refused", u"picture.nap.bak", 0, 0, 1, -9, 0, 0, 0},
    {"fltInfo no dot refused", u"picture", 0, 0, 1, -9, 0, 0, 0},
    {"fltInfo dot only in folder refused", u"folder.nap\\picture", 0, 0, 1, -9, 0, 0, 0},
};

void RunInfoCase(const InfoCase& c) {
  MemoryFile file(kBottomHalf);
  PictureInfo info;
  std::memset(&info, 0xEE, sizeof info);   // fields not written keep the host's bytes
  HostOptions options = {0, 0xAAAA0004u, 0xBBBB0008u};
  InfoRequest request;
  std::memset(&request, 0, sizeof request);
  request.fileName = c.fileName;
  request.fileHandle = file.handle;
  request.info = &info;
  request.options = &options;
  request.width = c.width;
  request.height = c.height;
  request.sizeMode = c.sizeMode;
  Verdict v;
  v.Equal(gInfo(&request), c.want, "result");
  if (c.want == 1) {
    v.Equal(info.format, 181, "format");
    v.Equal(info.bitsPerPixel, 24, "bitsPerPixel");
    if (c.wantWidth >= 0) {
      v.Equal(info.width, c.wantWidth, "width");
      v.Equal(info.height, c.wantHeight, "height");
    } else {
      v.Expect(info.width >= 1 && info.width <= c.width && info.height >= 1 &&
                   info.height <= c.height,
               "adjusted size " + std::to_string(info.width) + "x" +
                   std::to_string(info.height) + " outside 1.." + std::to_string(c.width));
    }
    const uint32_t padded = ((24u * static_cast<uint32_t>(info.width) + 31) >> 5) * 4;
    v.Equal(info.imageSize,
            c.wantImageSize != 0 ? c.wantImageSize : padded * static_cast<uint32_t>(info.height),
            "imageSize");
    v.Equal(info.flag1092, 1, "offset 1092");
    v.Equal(info.flag1096, 1, "offset 1096");
    v.Equal(info.option4, 0xAAAA0004u, "offset 1108");
    v.Equal(info.option8, 0xBBBB0008u, "offset 1112");
    v.Equal(info.reserved0, 0xEEEEEEEEu, "offset 0 untouched");
  } else {
    v.Equal(info.format, 0xEEEEEEEEu, "format untouched on refusal");
  }
  v.Equal(CvLedgerLiveBlocks(), 0, "live blocks after the call");
  Report(c.name, v);
}

// ---- fltLoad, raster ----

struct RasterHost {
  HostBitmap bitmap;
  HostOptions options;
  int32_t bytesPerRow = 0;
  std::vector<int32_t> flags;
  std::vector<int32_t> rowNumbers;
  std::vector<std::vector<uint8_t>> rows;
  bool argumentsOk = true;

  static int32_t NAP_CDECL Callback(void* arg, HostBitmap* bitmap, uint8_t* buffer,
                                    int32_t flags, int32_t row, int32_t count, void* user) {
    auto* host = static_cast<RasterHost*>(user);
    if (arg != reinterpret_cast<void*>(0x1234) || bitmap != &host->bitmap || count != 1) {
      host->argumentsOk = false;
    }
    host->flags.push_back(flags);
    host->rowNumbers.push_back(row);
    host->rows.emplace_back(buffer, buffer + host->bytesPerRow);
    return 1;
  }

  // 0xRRGGBB of pixel x in the delivered row (top row first).
  uint32_t Pixel(size_t row, int32_t x) const {
    const std::vector<uint8_t>& b = rows[row];
    const size_t i = static_cast<size_t>(3 * x);
    return (uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8) | b[i + 2];
  }
};

struct PixelWant {
  int32_t row, x;        // row in delivery order (top first), column
  uint32_t rgb;          // 0xRRGGBB
  uint32_t mask;         // the bits compared
};

struct RasterCase {
  const char* name;
  const char* hex;
  int32_t width, height, paintOption;
  std::vector<int32_t> flags;      // empty: 7, 3..., 11
  std::vector<PixelWant> pixels;
};

const RasterCase kRasterCases[] = {
    {"raster one row: flags 15", kLine, 5, 1, 0, {15}, {}},
    {"raster three rows: flags 7 3 11", kLine, 5, 3, 0, {7, 3, 11}, {}},
    {"raster bottom half white, top black, top row first", kBottomHalf, 64, 50, 0, {},
     {{0, 32, 0x000000, 0xFFFFFF}, {5, 32, 0x000000, 0xFFFFFF},
      {45, 32, 0xFFFFFF, 0xFFFFFF}, {49, 32, 0xFFFFFF, 0xFFFFFF}}},
    // Columns 16 to 47 are the fill; column 48 only the outline, right of the path.
    {"raster two red rectangles: black background, red centre, outline", kTwoRed, 64, 50, 0, {},
     {{25, 32, 0x800000, 0x80FFFF}, {2, 2, 0x000000, 0xFFFFFF}, {47, 61, 0x000000, 0xFFFFFF},
      {25, 5, 0x000000, 0xFFFFFF}, {25, 58, 0x000000, 0xFFFFFF}, {25, 15, 0x000000, 0xFFFFFF},
      {25, 16, 0x800000, 0x80FFFF}, {25, 48, 0x800000, 0x80FFFF}, {25, 49, 0x000000, 0xFFFFFF}}},
    {"raster red rectangle, paintFlag 1, odd width", kRedMiddle, 101, 79, 1, {},
     {{39, 50, 0x800000, 0x80FFFF}, {1, 1, 0x000000, 0xFFFFFF}, {77, 99, 0x000000, 0xFFFFFF}}},
};

void RunRasterCase(const RasterCase& c) {
  MemoryFile file(c.hex);
  RasterHost host;
  std::memset(&host.bitmap, 0, sizeof host.bitmap);
  host.bitmap.field52 = 77;
  host.options = {0, 44, 88};
  host.bytesPerRow = ((24 * c.width + 31) >> 5) * 4;
  LoadRequest request;
  std::memset(&request, 0, sizeof request);
  request.fileHandle = file.handle;
  request.bitmap = &host.bitmap;
  request.callback = &RasterHost::Callback;
  request.userData = &host;
  request.callbackArg = reinterpret_cast<void*>(0x1234);
  request.width = c.width;
  request.height = c.height;
  request.paintOption = c.paintOption;
  request.loadMode = 0;
  request.options = &host.options;
  Verdict v;
  v.Equal(gLoad(&request), 1, "result");
  v.Equal(static_cast<long long>(host.rows.size()), c.height, "rows delivered");
  v.Expect(host.argumentsOk, "callback arguments (callbackArg, bitmap, count 1)");
  for (size_t i = 0; i < host.rows.size() && v.failure.empty(); ++i) {
    const int32_t n = static_cast<int32_t>(i);
    const int32_t want = !c.flags.empty() ? c.flags[i]
                         : n == 0         ? 7
                         : n == c.height - 1 ? 11
                                             : 3;
    v.Equal(host.flags[i], want, ("flags of row " + std::to_string(i)).c_str());
    v.Equal(host.rowNumbers[i], n, "row numbers in order");
  }
  v.Equal(host.bitmap.field52, 1, "HostBitmap offset 52");
  v.Equal(host.bitmap.option4, 44, "HostBitmap offset 72");
  v.Equal(host.bitmap.option8, 88, "HostBitmap offset 76");
  if (host.rows.size() == static_cast<size_t>(c.height)) {
    for (const PixelWant& p : c.pixels) {
      const uint32_t got = host.Pixel(static_cast<size_t>(p.row), p.x);
      char what[96];
      std::snprintf(what, sizeof what, "pixel (%d, row %d) is %06X, want %06X under %06X", p.x,
                    p.row, static_cast<unsigned>(got), static_cast<unsigned>(p.rgb),
                    static_cast<unsigned>(p.mask));
      v.Expect((got & p.mask) == p.rgb, what);
    }
  }
  v.Equal(CvLedgerLiveBlocks(), 0, "live blocks after the load");
  Report(c.name, v);
}

// ---- fltLoad, vector and refusals ----

void RunVectorCase() {
  MemoryFile file(kRedMiddle);
  DrawingHandle drawing;
  std::memset(&drawing, 0, sizeof drawing);
  Verdict v;
  v.Equal(DrawingInit(&drawing), 1, "DrawingInit");
  LoadRequest request;
  std::memset(&request, 0, sizeof request);
  request.fileHandle = file.handle;
  request.drawing = &drawing;
  request.loadMode = 1;
  v.Equal(gLoad(&request), 1, "result");
  v.Equal(VxObjectCount(&drawing), 1, "objects");
  if (VxObjectCount(&drawing) == 1) {
    const auto* header = static_cast<const ObjectHeader*>(VxObjectAt(&drawing, 0));
    v.Equal(header->objectType, kObjectRectangle, "object type");
    const auto* rect = static_cast<const RectangleRecord*>(VxObjectAt(&drawing, 0));
    double x1, y1, x2, y2;   // packed doubles: copied out before use
    std::memcpy(&x1, &rect->corner1.x, sizeof x1);
    std::memcpy(&y1, &rect->corner1.y, sizeof y1);
    std::memcpy(&x2, &rect->corner2.x, sizeof x2);
    std::memcpy(&y2, &rect->corner2.y, sizeof y2);
    v.Expect(x1 == 64 && y1 == 50 && x2 == 192 && y2 == 150, "corners (64, 50) (192, 150)");
    v.Equal(rect->brush.fillStyle, 0, "filled");
  }
  v.Equal(VxLayerCount(&drawing), 1, "layers");
  (void)DrawingFree(&drawing);
  v.Equal(CvLedgerLiveBlocks(), 0, "live blocks after the load");
  Report("vector load: one filled rectangle in the caller's drawing", v);
}

void RunRefusals() {
  MemoryFile file(kLine);
  LoadRequest request;
  std::memset(&request, 0, sizeof request);
  request.fileHandle = file.handle;
  request.loadMode = 2;
  Verdict v;
  v.Equal(gLoad(&request), -9, "load mode 2");
  request.loadMode = 1;
  v.Equal(gLoad(&request), -13, "vector load without a drawing");
  v.Equal(CvLedgerLiveBlocks(), 0, "live blocks");
  Report("fltLoad refuses mode 2 and a vector load without a drawing", v);
}

// ---- the modules themselves ----

void RunModuleChecks(HMODULE filter) {
  Verdict v;
  HMODULE corvane = GetModuleHandleW(L"corvane.dll");
  HMODULE vextrel = GetModuleHandleW(L"vextrel.dll");
  v.Expect(corvane != nullptr && vextrel != nullptr, "both kernels loaded with the filter");
  v.Expect(GetProcAddress(filter, "ParseNap") == nullptr, "filter exports nothing else");
  if (corvane != nullptr && vextrel != nullptr) {
    v.Expect(GetProcAddress(corvane, "BlockAlloc") == nullptr, "BlockAlloc has no name");
    v.Expect(GetProcAddress(corvane, MAKEINTRESOURCEA(135)) != nullptr, "BlockAlloc @135");
    v.Expect(GetProcAddress(corvane, MAKEINTRESOURCEA(1000)) ==
                 reinterpret_cast<FARPROC>(GetProcAddress(corvane, "CvHostFileOpenPath")),
             "CvHostFileOpenPath @1000 by name");
    v.Expect(GetProcAddress(vextrel, "ObjectAdd") == nullptr, "ObjectAdd has no name");
    v.Expect(GetProcAddress(vextrel, MAKEINTRESOURCEA(4)) != nullptr, "ObjectAdd @4");
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  v.Expect(dpi > 0, "GetDeviceCaps(LOGPIXELSX) on the screen");
  std::printf("      screen LOGPIXELSX %d\n", dpi);
  Report("exports: two on the filter, kernel operations by ordinal only", v);
}

// A real file on disk through the Win32 path opener of the kernel.
void RunPathCase() {
  Verdict v;
  char folder[MAX_PATH] = {};
  const DWORD n = GetTempPathA(MAX_PATH, folder);
  v.Expect(n > 0 && n < MAX_PATH, "GetTempPath");
  const std::string path = std::string(folder) + "nap_host_line.nap";
  const std::vector<uint8_t> bytes = Hex(kBottomHalf);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  FileHandle file = nullptr;
  v.Equal(CvHostFileOpenPath(path.c_str(), &file), 1, "open by path");
  if (file != nullptr) {
    DrawingHandle drawing;
    std::memset(&drawing, 0, sizeof drawing);
    v.Equal(DrawingInit(&drawing), 1, "DrawingInit");
    LoadRequest request;
    std::memset(&request, 0, sizeof request);
    request.fileHandle = file;
    request.drawing = &drawing;
    request.loadMode = 1;
    v.Equal(gLoad(&request), 1, "vector load of the file");
    v.Equal(VxObjectCount(&drawing), 1, "objects");
    (void)DrawingFree(&drawing);
    CvHostFileClose(file);
  }
  DeleteFileA(path.c_str());
  FileHandle none = nullptr;
  v.Equal(CvHostFileOpenPath(path.c_str(), &none), kCvErrNotFound, "removed file");
  v.Equal(CvHostFileOpenPath(folder, &none), kCvErrNotRegular, "a folder");
  v.Equal(CvLedgerLiveBlocks(), 0, "live blocks");
  Report("host file opened by path", v);
}

// Rows arrive top first as R, G, B; a BMP holds them bottom first as B, G, R.
int RenderToBmp(const char* in, const char* out, int32_t width, int32_t height) {
  FileHandle file = nullptr;
  const int32_t opened = CvHostFileOpenPath(in, &file);
  if (opened != 1) {
    const char* why = naphost::StatusTextOf(opened);
    std::printf("cannot open %s: %s\n", in, why != nullptr ? why : "unknown error");
    return 1;
  }
  RasterHost host;
  std::memset(&host.bitmap, 0, sizeof host.bitmap);
  host.options = {0, 0, 0};
  host.bytesPerRow = ((24 * width + 31) >> 5) * 4;
  LoadRequest request;
  std::memset(&request, 0, sizeof request);
  request.fileHandle = file;
  request.bitmap = &host.bitmap;
  request.callback = &RasterHost::Callback;
  request.userData = &host;
  request.callbackArg = reinterpret_cast<void*>(0x1234);
  request.width = width;
  request.height = height;
  request.paintOption = 1;
  request.options = &host.options;
  const int32_t result = gLoad(&request);
  CvHostFileClose(file);
  if (result != 1 || host.rows.size() != static_cast<size_t>(height)) {
    std::printf("fltLoad: %d, %zu rows\n", result, host.rows.size());
    return 1;
  }
  const uint32_t imageBytes = static_cast<uint32_t>(host.bytesPerRow) * height;
  BITMAPFILEHEADER fileHeader = {};
  BITMAPINFOHEADER info = {};
  fileHeader.bfType = 0x4D42;   // "BM"
  fileHeader.bfOffBits = sizeof fileHeader + sizeof info;
  fileHeader.bfSize = fileHeader.bfOffBits + imageBytes;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = imageBytes;
  FILE* f = std::fopen(out, "wb");
  if (f == nullptr) {
    std::printf("cannot write %s\n", out);
    return 1;
  }
  std::fwrite(&fileHeader, sizeof fileHeader, 1, f);
  std::fwrite(&info, sizeof info, 1, f);
  for (int32_t y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row = host.rows[static_cast<size_t>(y)];
    for (int32_t x = 0; x < width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    std::fwrite(row.data(), 1, row.size(), f);
  }
  std::fclose(f);
  std::printf("%s: %dx%d\n", out, width, height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (CvLedgerSetMode(kCvLedgerDebug) != 1) {
    std::printf("cannot put the ledger in debug mode\n");
    return 1;
  }
  HMODULE filter = LoadLibraryW(L"napfilter.dll");
  if (filter == nullptr) {
    std::printf("FAIL  LoadLibrary(napfilter.dll): error %lu\n", GetLastError());
    return 1;
  }
  gInfo = reinterpret_cast<InfoFn>(reinterpret_cast<void*>(GetProcAddress(filter, "fltInfo")));
  gLoad = reinterpret_cast<LoadFn>(reinterpret_cast<void*>(GetProcAddress(filter, "fltLoad")));
  if (gInfo == nullptr || gLoad == nullptr) {
    std::printf("FAIL  GetProcAddress(fltInfo / fltLoad)\n");
    return 1;
  }
  if (argc >= 4 && std::strcmp(argv[1], "render") == 0) {
    const int32_t width = argc >= 6 ? std::atoi(argv[4]) : 640;
    const int32_t height = argc >= 6 ? std::atoi(argv[5]) : 500;
    return RenderToBmp(argv[2], argv[3], width, height);
  }
  RunModuleChecks(filter);
  for (const InfoCase& c : kInfoCases) RunInfoCase(c);
  for (const RasterCase& c : kRasterCases) RunRasterCase(c);
  RunVectorCase();
  RunRefusals();
  RunPathCase();
  if (CvLedgerLiveBlocks() != 0) {
    char report[2048];
    CvLedgerReport(report, sizeof report);
    std::printf("leaked blocks:\n%s", report);
  }
  FreeLibrary(filter);
  std::printf("%d cases, %d failed\n", gCases, gFailed);
  return gFailed == 0 ? 0 : 1;
}
