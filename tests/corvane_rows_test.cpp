// RowCopy's packing at widths around every step of its loops (four pixels of the portable and
// SSSE3 loops, eight of the AVX2 loop, their spare stores near the end of a row): each variant
// this processor runs and RowCopy itself, against a plain byte-by-byte reference, with guard
// bytes after the row that no variant may write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernels/corvane/corvane_host.h"
#include "kernels/corvane/row_pack.h"
#include "platform/render_bitmap.h"

namespace {

constexpr uint8_t kGuard = 0xEE;
constexpr size_t kGuardBytes = 64;

const uint32_t kWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 15, 16, 17, 31, 32, 33, 1023};

// Stored pixels whose unused top byte is not zero, so a packing that lets it through shows.
std::vector<uint32_t> PatternPixels(uint32_t count, uint32_t seed) {
  std::vector<uint32_t> pixels(count);
  uint32_t state = seed * 2654435761u + 1;
  for (uint32_t& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = (state >> 8) | 0xA5000000u;
  }
  return pixels;
}

std::vector<uint8_t> Reference(const std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> out;
  for (uint32_t p : pixels) {
    out.push_back(static_cast<uint8_t>(p >> 16));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p));
  }
  return out;
}

struct Variant {
  const char* name;
  corvane::RowPackFunction pack;   // null where the processor lacks the instructions
};

std::vector<Variant> Variants() {
  return {{"portable", &corvane::PackRowPortable},
          {"ssse3", corvane::RowPackSsse3()},
          {"avx2", corvane::RowPackAvx2()},
          {"best", corvane::BestRowPack()}};
}

TEST(RowPack, EveryVariantMatchesTheReferenceAndStaysInTheRow) {
  for (const Variant& v : Variants()) {
    if (v.pack == nullptr) {
      std::printf("[ note ] %s: not run, this processor lacks the instructions\n", v.name);
      continue;
    }
    for (uint32_t width : kWidths) {
      SCOPED_TRACE(std::string(v.name) + ", " + std::to_string(width) + " pixels");
      const std::vector<uint32_t> pixels = PatternPixels(width, width);
      std::vector<uint8_t> source(pixels.size() * 4);
      std::memcpy(source.data(), pixels.data(), source.size());
      std::vector<uint8_t> out(3 * width + kGuardBytes, kGuard);
      v.pack(source.data(), out.data(), width);
      const std::vector<uint8_t> want = Reference(pixels);
      EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 3 * width), want);
      EXPECT_EQ(std::vector<uint8_t>(out.begin() + 3 * width, out.end()),
                std::vector<uint8_t>(kGuardBytes, kGuard));
    }
  }
}

// A set-up bitmap of width × 2 with pattern pixels, its rows open for RowCopy.
class PatternBitmap {
 public:
  explicit PatternBitmap(uint32_t width) {
    std::memset(&record_, 0, sizeof record_);
    ok_ = BitmapSetup(&record_, kRenderBitmapBytes, static_cast<int32_t>(width), 2, 24) == 1 &&
          BitmapStorageAlloc(&record_, 1) == 1 && RowAccessBegin(&record_) == 1;
    if (!ok_) return;
    for (int32_t y = 0; y < 2; ++y) {
      rows_[y] = PatternPixels(width, width * 2 + static_cast<uint32_t>(y));
      std::memcpy(record_.pixels + static_cast<size_t>(y) * record_.stride, rows_[y].data(),
                  rows_[y].size() * 4);
    }
  }
  ~PatternBitmap() {
    (void)RowAccessEnd(&record_);
    (void)BitmapStorageFree(&record_);
  }
  PatternBitmap(const PatternBitmap&) = delete;
  PatternBitmap& operator=(const PatternBitmap&) = delete;
  bool ok() const { return ok_; }
  RenderBitmap* get() { return &record_; }
  const std::vector<uint32_t>& storedRow(int32_t y) const { return rows_[y]; }

 private:
  RenderBitmap record_;
  std::vector<uint32_t> rows_[2];
  bool ok_ = false;
};

// RowCopy numbers rows from the bottom; the bytes after the pixels up to bytesPerRow are zero,
// and a count that ends inside a pixel gets as many of its bytes as fit.
TEST(RowPack, RowCopyGivesThePackedRowPaddedOrCut) {
  for (uint32_t width : kWidths) {
    PatternBitmap bitmap(width);
    ASSERT_TRUE(bitmap.ok());
    const int32_t bytesPerRow = bitmap.get()->bytesPerRow;
    for (int32_t row = 0; row < 2; ++row) {
      std::vector<uint8_t> want = Reference(bitmap.storedRow(1 - row));
      want.resize(static_cast<size_t>(bytesPerRow), 0);
      for (int32_t count : {bytesPerRow, static_cast<int32_t>(3 * width) - 1}) {
        SCOPED_TRACE(std::to_string(width) + " pixels, row " + std::to_string(row) + ", count " +
                     std::to_string(count));
        std::vector<uint8_t> out(static_cast<size_t>(count) + kGuardBytes, kGuard);
        EXPECT_EQ(RowCopy(bitmap.get(), out.data(), row, count), 1);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + count),
                  std::vector<uint8_t>(want.begin(), want.begin() + count));
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + count, out.end()),
                  std::vector<uint8_t>(kGuardBytes, kGuard));
      }
    }
  }
}

}  // namespace
