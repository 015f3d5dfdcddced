// nap_png_floor: the floor for PNG output. Raster-loads every file named on the command line
// at one size into memory first (not timed), then times only the encoding of those bitmaps as
// indexed-colour PNG into memory: the palette found, each pixel turned into its index, the
// whole image compressed in one call. Nothing that writes the same PNG can cost less, so the
// nap tool's render is quoted against (raster load + this).
//
//   nap_png_floor [--size WxH] [--level L] [--strategy default|filtered|rle|huffman]
//                 [--filter none|sub|up] [--depth 8|fit] [--table] FILE...
//
// Defaults are the nap tool's own settings (cli/png_rows.h). --table measures a grid of
// levels, strategies, filters and depths over the same pages and prints ms and bytes a page
// for each, the figures those settings were chosen by. A page of more than 256 colours is
// encoded as RGB with the same settings and counted apart.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Common/nap/nap_filter.h"
#include "bench/bench_support.h"
#include "cli/png_pixels.h"
#include "cli/png_rows.h"
#include "host/load_requests.h"
#include "kernels/corvane/corvane_host.h"

namespace {

using Clock = std::chrono::steady_clock;

using napcli::PngPalette;
using Page = napbench::KeptPage;

struct Settings {
  int level = napcli::kPngZlibLevel;
  int strategy = napcli::kPngZlibStrategy;
  int filter = napcli::kPngRowFilter;   // PNG filter type: 0 none, 1 sub, 2 up
  bool fitDepth = napcli::kPngFitBitDepth;
};

bool LoadPage(const char* path, int32_t width, int32_t height, Page& page) {
  FileHandle file = nullptr;
  if (CvHostFileOpenPath(path, &file) != 1 || file == nullptr) return false;
  const int32_t result = napbench::RasterLoadKept(file, width, height, page);
  CvHostFileClose(file);
  return result == 1;
}

// A page's scratch blocks, kept from page to page as any encoder of many pictures keeps them.
struct Workspace {
  std::vector<uint8_t> indices;
  std::vector<uint8_t> packed;
  std::vector<uint8_t> filtered;
  std::vector<uint8_t> idat;
};

// The palette of a page and each pixel's index, one byte a pixel, rows width + 1 bytes apart
// from byte 1 on (byte 0 of each row is its filter byte's place). False past 256 colours.
bool ToIndices(const Page& page, PngPalette& palette, std::vector<uint8_t>& indices) {
  const size_t stride = static_cast<size_t>(page.width) + 1;
  indices.resize(stride * page.height);
  for (int32_t y = 0; y < page.height; ++y) {
    const uint8_t* row = page.rgb.data() + static_cast<size_t>(y) * page.bytesPerRow;
    uint8_t* out = indices.data() + stride * y + 1;
    if (!napcli::IndexPngRow(row, y == 0 ? nullptr : row - page.bytesPerRow,
                             y == 0 ? nullptr : out - stride, static_cast<uint32_t>(page.width),
                             palette, out)) {
      return false;
    }
  }
  return true;
}

int DepthFor(int colours, bool fit) {
  if (!fit || colours > 16) return 8;
  if (colours > 4) return 4;
  return colours > 2 ? 2 : 1;
}

void PutChunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t length) {
  const uint8_t head[8] = {static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                           static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length),
                           static_cast<uint8_t>(type[0]), static_cast<uint8_t>(type[1]),
                           static_cast<uint8_t>(type[2]), static_cast<uint8_t>(type[3])};
  png.insert(png.end(), head, head + 8);
  png.insert(png.end(), data, data + length);
  uLong crc = crc32(0, head + 4, 4);
  crc = crc32(crc, data, static_cast<uInt>(length));
  const uint8_t tail[4] = {static_cast<uint8_t>(crc >> 24), static_cast<uint8_t>(crc >> 16),
                           static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)};
  png.insert(png.end(), tail, tail + 4);
}

// The samples of one page: indices packed at depth, or RGB bytes when there is no palette.
struct Samples {
  const uint8_t* bytes = nullptr;
  size_t rowBytes = 0;      // bytes of one row of samples
  size_t stride = 0;        // from one row's start to the next
  int bytesPerPixel = 1;
};

// Indices (as ToIndices lays them out) packed at a depth below 8.
void PackIndices(const std::vector<uint8_t>& indices, int32_t width, int32_t height, int depth,
                 std::vector<uint8_t>& packed, Samples& samples) {
  samples.rowBytes = (static_cast<size_t>(width) * depth + 7) / 8;
  samples.stride = samples.rowBytes;
  samples.bytesPerPixel = 1;
  packed.assign(samples.rowBytes * height, 0);
  const int perByte = 8 / depth;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = indices.data() + (static_cast<size_t>(width) + 1) * y + 1;
    uint8_t* out = packed.data() + samples.rowBytes * y;
    for (int32_t x = 0; x < width; ++x) {
      out[x / perByte] |= static_cast<uint8_t>(in[x] << (8 - depth * (1 + x % perByte)));
    }
  }
  samples.bytes = packed.data();
}

void PutHeader(std::vector<uint8_t>& png, const Page& page, int depth, bool indexed,
               const PngPalette& palette) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.assign(kSignature, kSignature + 8);
  const uint32_t w = static_cast<uint32_t>(page.width), h = static_cast<uint32_t>(page.height);
  const uint8_t ihdr[13] = {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16),
                            static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w),
                            static_cast<uint8_t>(h >> 24), static_cast<uint8_t>(h >> 16),
                            static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                            static_cast<uint8_t>(depth), static_cast<uint8_t>(indexed ? 3 : 2),
                            0, 0, 0};
  PutChunk(png, "IHDR", ihdr, sizeof ihdr);
  if (!indexed) return;
  uint8_t plte[768];
  for (int i = 0; i < palette.count; ++i) {
    plte[3 * i] = static_cast<uint8_t>(palette.colours[i] >> 16);
    plte[3 * i + 1] = static_cast<uint8_t>(palette.colours[i] >> 8);
    plte[3 * i + 2] = static_cast<uint8_t>(palette.colours[i]);
  }
  PutChunk(png, "PLTE", plte, static_cast<size_t>(palette.count) * 3);
}

bool Encode(const Page& page, const Settings& settings, z_stream& z, Workspace& work,
            std::vector<uint8_t>& png, bool& indexed) {
  PngPalette palette;
  Samples samples;
  int depth = 8;
  indexed = ToIndices(page, palette, work.indices);
  if (indexed) depth = DepthFor(palette.count, settings.fitDepth);
  std::vector<uint8_t>* input = &work.filtered;
  if (indexed && depth == 8) {
    // In place, from the last row up, so each row's row above is still unfiltered.
    const size_t stride = static_cast<size_t>(page.width) + 1;
    for (int32_t y = page.height; y-- > 0;) {
      uint8_t* at = work.indices.data() + stride * y;
      napcli::FilterPngRowInPlace(at + 1, y == 0 ? nullptr : at + 1 - stride, stride - 1,
                                  settings.filter);
    }
    input = &work.indices;
  } else {
    if (indexed) {
      PackIndices(work.indices, page.width, page.height, depth, work.packed, samples);
    } else {
      samples.bytes = page.rgb.data();
      samples.rowBytes = static_cast<size_t>(page.width) * 3;
      samples.stride = static_cast<size_t>(page.bytesPerRow);
      samples.bytesPerPixel = 3;
    }
    work.filtered.resize((samples.rowBytes + 1) * page.height);
    for (int32_t y = 0; y < page.height; ++y) {
      const uint8_t* row = samples.bytes + samples.stride * y;
      napcli::FilterPngRow(row, y == 0 ? nullptr : row - samples.stride, samples.rowBytes,
                           samples.bytesPerPixel, settings.filter,
                           work.filtered.data() + (samples.rowBytes + 1) * y);
    }
  }
  if (deflateReset(&z) != Z_OK) return false;
  work.idat.resize(deflateBound(&z, static_cast<uLong>(input->size())));
  z.next_in = input->data();
  z.avail_in = static_cast<uInt>(input->size());
  z.next_out = work.idat.data();
  z.avail_out = static_cast<uInt>(work.idat.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) return false;
  PutHeader(png, page, depth, indexed, palette);
  PutChunk(png, "IDAT", work.idat.data(), z.total_out);
  PutChunk(png, "IEND", nullptr, 0);
  return true;
}

struct Figures {
  double msPerPage = 0;
  double bytesPerPage = 0;
  int indexed = 0;
  int rgb = 0;
  bool ok = true;
};

Figures Measure(const std::vector<Page>& pages, const Settings& settings) {
  Figures figures;
  double seconds = 0;
  double bytes = 0;
  std::vector<uint8_t> png;
  Workspace work;
  z_stream z{};
  if (deflateInit2(&z, settings.level, Z_DEFLATED, 15, 8, settings.strategy) != Z_OK) {
    figures.ok = false;
    return figures;
  }
  for (const Page& page : pages) {
    bool indexed = false;
    const Clock::time_point start = Clock::now();
    figures.ok = Encode(page, settings, z, work, png, indexed) && figures.ok;
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    bytes += static_cast<double>(png.size());
    ++(indexed ? figures.indexed : figures.rgb);
  }
  deflateEnd(&z);
  const double n = pages.empty() ? 1.0 : static_cast<double>(pages.size());
  figures.msPerPage = seconds * 1e3 / n;
  figures.bytesPerPage = bytes / n;
  return figures;
}

const char* StrategyName(int strategy) {
  static const char* const kNames[] = {"default", "filtered", "huffman", "rle"};
  return strategy >= 0 && strategy <= 3 ? kNames[strategy] : "?";
}

const char* FilterName(int filter) {
  static const char* const kNames[] = {"none", "sub", "up"};
  return filter >= 0 && filter <= 2 ? kNames[filter] : "?";
}

void PrintRow(const Settings& s, const Figures& f) {
  std::printf("  level %d  %-8s  filter %-4s  depth %-3s  %6.3f ms/page  %8.0f bytes/page%s\n",
              s.level, StrategyName(s.strategy), FilterName(s.filter), s.fitDepth ? "fit" : "8",
              f.msPerPage, f.bytesPerPage, f.ok ? "" : "  (failed)");
}

// The grid: every strategy and filter at depth 8 (RLE and Huffman-only at two levels each,
// which shows the level making no odds), and the packed depths for the two best of them.
std::vector<Settings> TableSettings() {
  std::vector<Settings> grid;
  const auto add = [&grid](int level, int strategy, int filter, bool fit) {
    Settings s;
    s.level = level;
    s.strategy = strategy;
    s.filter = filter;
    s.fitDepth = fit;
    grid.push_back(s);
  };
  for (int filter : {0, 2, 1}) {
    for (int level : {1, 3, 6, 9}) add(level, Z_DEFAULT_STRATEGY, filter, false);
    for (int level : {1, 6}) add(level, Z_FILTERED, filter, false);
    for (int level : {1, 9}) add(level, Z_RLE, filter, false);
    add(1, Z_HUFFMAN_ONLY, filter, false);
  }
  add(6, Z_DEFAULT_STRATEGY, 0, true);
  add(6, Z_RLE, 2, true);
  return grid;
}

// Three passes over the grid, each setting once a pass, so a machine that slows down or
// speeds up meanwhile moves every row alike; the median pass of each row is printed.
void PrintTable(const std::vector<Page>& pages) {
  std::printf("indexed-colour PNG, %zu pages; ms and bytes a page, median of 3 interleaved "
              "passes\n", pages.size());
  const std::vector<Settings> grid = TableSettings();
  std::vector<std::vector<Figures>> runs(grid.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < grid.size(); ++i) runs[i].push_back(Measure(pages, grid[i]));
  }
  for (size_t i = 0; i < grid.size(); ++i) {
    std::sort(runs[i].begin(), runs[i].end(),
              [](const Figures& x, const Figures& y) { return x.msPerPage < y.msPerPage; });
    PrintRow(grid[i], runs[i][1]);
  }
}

int Usage() {
  std::fprintf(stderr,
               "usage: nap_png_floor [--size WxH] [--level L] [--strategy default|filtered|rle|"
               "huffman]\n                     [--filter none|sub|up] [--depth 8|fit] [--table]"
               " FILE...\n");
  return 2;
}

bool ParseStrategy(const std::string& name, int* strategy) {
  for (int s = 0; s <= 3; ++s) {
    if (name == StrategyName(s)) {
      *strategy = s;
      return true;
    }
  }
  return false;
}

bool ParseFilter(const std::string& name, int* filter) {
  for (int f = 0; f <= 2; ++f) {
    if (name == FilterName(f)) {
      *filter = f;
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  CvLedgerSetMode(kCvLedgerRelease);
  int32_t width = 1024;
  int32_t height = 800;
  Settings settings;
  bool table = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--table") {
      table = true;
    } else if (option == "--size" && hasValue) {
      if (!napbench::ParseSizeArg(argv[++i], &width, &height)) return Usage();
    } else if (option == "--level" && hasValue) {
      settings.level = std::atoi(argv[++i]);
      if (settings.level < 0 || settings.level > 9) return Usage();
    } else if (option == "--strategy" && hasValue) {
      if (!ParseStrategy(argv[++i], &settings.strategy)) return Usage();
    } else if (option == "--filter" && hasValue) {
      if (!ParseFilter(argv[++i], &settings.filter)) return Usage();
    } else if (option == "--depth" && hasValue) {
      const std::string depth = argv[++i];
      if (depth != "8" && depth != "fit") return Usage();
      settings.fitDepth = depth == "fit";
    } else {
      return Usage();
    }
  }
  if (i >= argc) return Usage();

  std::vector<Page> pages;
  int failed = 0;
  for (; i < argc; ++i) {
    Page page;
    if (!LoadPage(argv[i], width, height, page)) {
      std::fprintf(stderr, "nap_png_floor: %s: raster load failed\n", argv[i]);
      ++failed;
      continue;
    }
    pages.push_back(std::move(page));
  }
  if (table) {
    PrintTable(pages);
    return failed == 0 ? 0 : 1;
  }
  const Figures f = Measure(pages, settings);
  std::printf("png floor: %zu pages at %dx%d (%d indexed, %d RGB), %.1f ms encoding in all, "
              "%.3f ms/page, %.0f bytes/page (zlib level %d, %s, filter %s, depth %s)\n",
              pages.size(), width, height, f.indexed, f.rgb,
              f.msPerPage * static_cast<double>(pages.size()), f.msPerPage, f.bytesPerPage,
              settings.level, StrategyName(settings.strategy), FilterName(settings.filter),
              settings.fitDepth ? "fit" : "8");
  return failed == 0 && f.ok ? 0 : 1;
}
