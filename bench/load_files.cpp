// nap_load_files: loads every file named on the command line in one process, the way a host
// would (host file from the path, fltLoad), and prints what it did and how long it took.
//
//   nap_load_files --vector FILE...         vector loads into a fresh drawing each
//   nap_load_files --raster WxH FILE...     raster loads, rows into a discarding callback
//   nap_png_files --png WxH FILE...         raster loads into memory, then each page encoded
//                                           as PNG with the nap tool's setting, timed apart
//
// Whole-process timings of this program (beside the floor program) are what compare.sh takes.
// The PNG mode is a program of its own (this file built with NAP_BENCH_PNG_FILES and the nap
// tool's parts), so that nap_load_files maps no libspng, cairo or fontconfig: its start-up
// is part of every whole-process figure. Raster loads paint through the cairo module that
// libvextrel loads on the first paint.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/nap/nap_filter.h"
#include "bench/bench_support.h"
#include "host/load_requests.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#if defined(NAP_BENCH_PNG_FILES)
#include "cli/png_rows.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

#if defined(NAP_BENCH_PNG_FILES)
constexpr const char* kProgram = "nap_png_files";
#else
constexpr const char* kProgram = "nap_load_files";
#endif

int Usage() {
#if defined(NAP_BENCH_PNG_FILES)
  std::fprintf(stderr, "usage: nap_png_files --png WxH FILE...\n");
#else
  std::fprintf(stderr, "usage: nap_load_files --vector FILE...\n"
                       "       nap_load_files --raster WxH FILE...\n"
                       "(PNG encoding: nap_png_files --png WxH FILE...)\n");
#endif
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  (void)CvLedgerSetMode(kCvLedgerRelease);   // the default already: what nap runs
  const std::string mode = argv[1];
  int first = 2;
  int32_t width = 0;
  int32_t height = 0;
#if defined(NAP_BENCH_PNG_FILES)
  if (mode != "--png") return Usage();
#else
  if (mode != "--vector" && mode != "--raster") return Usage();
#endif
  if (mode == "--raster" || mode == "--png") {
    if (!napbench::ParseSizeArg(argv[2], &width, &height)) return Usage();
    first = 3;
  }

  int64_t files = 0;
  int64_t failed = 0;
  int64_t bytes = 0;
  int64_t objects = 0;
  double encodeSeconds = 0;
  int64_t pngBytes = 0;
  const Clock::time_point start = Clock::now();
  for (int i = first; i < argc; ++i) {
    FileHandle file = nullptr;
    if (CvHostFileOpenPath(argv[i], &file) != 1 || file == nullptr) {
      std::fprintf(stderr, "%s: %s: cannot open\n", kProgram, argv[i]);
      ++failed;
      continue;
    }
    bytes += FileSeek(file, 0, kSeekEnd);
    (void)FileSeek(file, 0, kSeekStart);
    int32_t result = 0;
    if (mode == "--vector") {
      int32_t n = 0;
      result = napbench::VectorLoad(file, &n);
      objects += n;
    } else if (mode == "--raster") {
      int32_t rows = 0;
      result = napbench::RasterLoad(file, width, height, &rows);
      if (rows != height && result == 1) result = -1;
    } else {
#if defined(NAP_BENCH_PNG_FILES)
      napbench::KeptPage page;
      result = napbench::RasterLoadKept(file, width, height, page);
      if (result == 1) {
        char* buffer = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        const Clock::time_point encodeStart = Clock::now();
        napcli::PngRowWriter writer;
        std::string error;
        bool ok = writer.Begin(out, static_cast<uint32_t>(width), static_cast<uint32_t>(height), error);
        for (int32_t r = 0; ok && r < height; ++r) {
          ok = writer.Row(page.rgb.data() + static_cast<size_t>(r) * page.bytesPerRow, error);
        }
        ok = ok && writer.Finish(error);
        std::fflush(out);
        encodeSeconds += Seconds(encodeStart);
        pngBytes += static_cast<int64_t>(size);
        std::fclose(out);
        std::free(buffer);
        if (!ok) result = -1;
      }
#endif
    }
    CvHostFileClose(file);
    ++files;
    if (result != 1) ++failed;
  }
  const double total = Seconds(start);
  std::printf("%s: %lld files, %lld bytes, %lld failed, %.1f ms in process", mode.c_str() + 2,
              static_cast<long long>(files), static_cast<long long>(bytes),
              static_cast<long long>(failed), total * 1e3);
  if (mode == "--vector") std::printf(", %lld objects", static_cast<long long>(objects));
  if (mode == "--png" && files > 0) {
    std::printf(", PNG encoding %.2f ms/page, %.0f bytes/page (zlib level %d, filter %s)",
                encodeSeconds * 1e3 / static_cast<double>(files),
                static_cast<double>(pngBytes) / static_cast<double>(files),
#if defined(NAP_BENCH_PNG_FILES)
                napcli::kPngZlibLevel, napcli::kPngFilterName
#else
                0, "-"
#endif
    );
  }
  std::printf("\n");
  return failed == 0 ? 0 : 1;
}
