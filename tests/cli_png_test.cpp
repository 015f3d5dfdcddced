// The CLI's PNG row writer: rows in, a PNG out that libspng decodes to the same pixels, as
// indexed colour up to 256 colours and as RGB from 257 (also when the 257th comes last);
// padding after the last pixel never reaches the file; too few or too many rows, and a
// full disk, are errors.
#include <spng.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/png_rows.h"

namespace {

using napcli::PngRowWriter;

// Row y, pixel x: a pattern that differs in every channel, row and column.
uint8_t Channel(uint32_t x, uint32_t y, uint32_t c) {
  return static_cast<uint8_t>(x * 7 + y * 13 + c * 101);
}

std::vector<uint8_t> ReadAll(std::FILE* file) {
  std::vector<uint8_t> bytes;
  std::rewind(file);
  int c;
  while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  return bytes;
}

// What libspng finds in a file: the header, the palette's size (0 without one) and the
// pixels decoded to 8-bit RGB.
struct Decoded {
  spng_ihdr ihdr{};
  uint32_t paletteSize = 0;
  std::vector<uint8_t> pixels;
};

// Decodes to 8-bit RGB; false when libspng refuses the file or it is neither 8-bit RGB nor
// 8-bit indexed colour.
bool Decode(const std::vector<uint8_t>& png, Decoded& decoded) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  size_t size = 0;
  bool ok = spng_get_ihdr(ctx, &decoded.ihdr) == 0 &&
            spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0;
  if (ok) {
    decoded.pixels.resize(size);
    ok = spng_decode_image(ctx, decoded.pixels.data(), size, SPNG_FMT_RGB8, 0) == 0;
  }
  spng_plte plte{};
  if (ok && decoded.ihdr.color_type == SPNG_COLOR_TYPE_INDEXED) {
    ok = spng_get_plte(ctx, &plte) == 0;
    decoded.paletteSize = plte.n_entries;
  }
  spng_ctx_free(ctx);
  return ok && decoded.ihdr.bit_depth == 8 &&
         (decoded.ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR ||
          decoded.ihdr.color_type == SPNG_COLOR_TYPE_INDEXED);
}

bool Decode(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height,
            std::vector<uint8_t>& pixels) {
  Decoded decoded;
  const bool ok = Decode(png, decoded);
  width = decoded.ihdr.width;
  height = decoded.ihdr.height;
  pixels = std::move(decoded.pixels);
  return ok;
}

struct SizeCase {
  uint32_t width;
  uint32_t height;
};
const SizeCase kSizes[] = {{1, 1}, {3, 2}, {33, 7}, {1024, 3}, {2, 300}};

TEST(CliPng, RowsRoundTrip) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    PngRowWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Begin(file, c.width, c.height, error)) << error;
    // The filter's row buffer: 3 bytes a pixel, padded to 4 bytes with a marker here.
    const uint32_t bytesPerRow = ((24 * c.width + 31) >> 5) * 4;
    std::vector<uint8_t> row(bytesPerRow + 8, 0xEE);
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) {
        for (uint32_t ch = 0; ch < 3; ++ch) row[3 * x + ch] = Channel(x, y, ch);
      }
      ASSERT_TRUE(writer.Row(row.data(), error)) << error;
    }
    ASSERT_TRUE(writer.Finish(error)) << error;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(Decode(ReadAll(file), width, height, pixels));
    std::fclose(file);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    ASSERT_EQ(pixels.size(), size_t{3} * c.width * c.height);
    size_t wrong = 0;
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) {
        for (uint32_t ch = 0; ch < 3; ++ch) {
          wrong += pixels[(size_t{y} * c.width + x) * 3 + ch] != Channel(x, y, ch);
        }
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

// Pictures of n distinct colours: pixel i (row by row) takes colour i mod n (cycle), or
// i × n / pixels (runs, where the last colour appears only in the last pixels).
enum class Layout { kCycle, kRuns };
struct ColourCase {
  const char* name;
  uint32_t width, height, colours;
  Layout layout;
  bool wantIndexed;
};
const ColourCase kColourCases[] = {
    {"one colour, every row the same", 40, 9, 1, Layout::kRuns, true},
    {"two colours", 5, 3, 2, Layout::kCycle, true},
    {"exactly 256 colours", 64, 8, 256, Layout::kCycle, true},
    {"exactly 256 colours in runs", 100, 30, 256, Layout::kRuns, true},
    {"257 colours, the 257th in the first row", 300, 4, 257, Layout::kCycle, false},
    {"257 colours, the 257th in the middle", 64, 8, 257, Layout::kCycle, false},
    {"257 colours, the 257th in the last pixels", 64, 8, 257, Layout::kRuns, false},
    {"every pixel its own colour", 1024, 3, 3072, Layout::kCycle, false},
};

uint32_t CaseColour(const ColourCase& c, uint32_t x, uint32_t y) {
  const uint64_t i = uint64_t{y} * c.width + x;
  const uint64_t k = c.layout == Layout::kCycle
                         ? i % c.colours
                         : i * c.colours / (uint64_t{c.width} * c.height);
  return static_cast<uint32_t>(k * 0x9E3779B1u) & 0xFFFFFFu;   // distinct for k < 2^24
}

TEST(CliPng, ColourCountChoosesIndexedOrRgb) {
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(c.name);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    PngRowWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Begin(file, c.width, c.height, error)) << error;
    std::vector<uint8_t> row(3 * c.width + 4, 0xEE);
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) {
        const uint32_t colour = CaseColour(c, x, y);
        row[3 * x] = static_cast<uint8_t>(colour >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(colour >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(colour);
      }
      ASSERT_TRUE(writer.Row(row.data(), error)) << error;
    }
    EXPECT_EQ(writer.indexed(), c.wantIndexed);
    ASSERT_TRUE(writer.Finish(error)) << error;
    Decoded decoded;
    ASSERT_TRUE(Decode(ReadAll(file), decoded));
    std::fclose(file);
    EXPECT_EQ(decoded.ihdr.width, c.width);
    EXPECT_EQ(decoded.ihdr.height, c.height);
    EXPECT_EQ(decoded.ihdr.color_type,
              c.wantIndexed ? SPNG_COLOR_TYPE_INDEXED : SPNG_COLOR_TYPE_TRUECOLOR);
    EXPECT_EQ(decoded.paletteSize, c.wantIndexed ? c.colours : 0u);
    ASSERT_EQ(decoded.pixels.size(), size_t{3} * c.width * c.height);
    size_t wrong = 0;
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) {
        const uint32_t colour = CaseColour(c, x, y);
        const uint8_t* p = &decoded.pixels[(size_t{y} * c.width + x) * 3];
        wrong += ((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]) != colour;
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(CliPng, RowCountMustMatchHeight) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::vector<uint8_t> row(12, 0x40);
  std::string error;
  {
    PngRowWriter writer;
    ASSERT_TRUE(writer.Begin(file, 4, 3, error));
    ASSERT_TRUE(writer.Row(row.data(), error));
    ASSERT_TRUE(writer.Row(row.data(), error));
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_EQ(error, "the picture ended after 2 of 3 rows");
  }
  {
    PngRowWriter writer;
    ASSERT_TRUE(writer.Begin(file, 4, 1, error));
    ASSERT_TRUE(writer.Row(row.data(), error));
    EXPECT_FALSE(writer.Row(row.data(), error));
    EXPECT_TRUE(writer.Finish(error)) << error;
  }
  std::fclose(file);
}

TEST(CliPng, FullDiskIsAnError) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
  std::setvbuf(full, nullptr, _IONBF, 0);   // every write reaches the device at once
  PngRowWriter writer;
  std::string error;
  std::vector<uint8_t> row(3 * 64, 0x11);
  bool ok = writer.Begin(full, 64, 64, error);
  for (int y = 0; ok && y < 64; ++y) ok = writer.Row(row.data(), error);
  if (ok) ok = writer.Finish(error);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  std::fclose(full);
}

}  // namespace
