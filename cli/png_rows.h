// A PNG written from rows given one at a time, top first. A picture of at most 256 colours
// becomes an indexed-colour PNG (a palette of its own colours, one byte a pixel); a picture of
// more becomes 8-bit RGB. The colours are only known after the last row, so the rows are kept
// as palette indices (one byte a pixel, a quarter of the bitmap the filter paints into) and
// compressed at Finish; at the 257th colour the rows so far are compressed as RGB and every
// further row goes straight to the compressor, so no more than the index rows is ever held.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace napcli {

struct PngPalette;

// The compressor's settings, chosen over the 358 corpus pages at 1024 x 800 (all of them at
// most 256 colours; bench/png_floor.cpp --table prints the measurements): zlib's run-length
// strategy over Up-filtered rows. Pictures are flat colour areas: Up turns a row that repeats
// the one above into zeros, and RLE finds the runs without searching for matches. That is as
// fast as anything zlib offers (1.8 ms a page) at the size of its default strategy at level 6
// (13.2 KB a page, which takes 4.2 ms); level 1 is as fast but 60 % larger, level 9 a sixth
// smaller at twenty times the time. Packing indices to 1, 2 or 4 bits makes files 7 % smaller
// for half again the time. With RLE the level makes no difference.
constexpr int kPngZlibLevel = 6;
constexpr int kPngZlibStrategy = Z_RLE;
constexpr int kPngRowFilter = 2;          // PNG filter type Up
constexpr const char* kPngFilterName = "up";
constexpr bool kPngFitBitDepth = false;   // indices stay 8 bits whatever the palette's size

// Past this many pixels the rows are not kept as indices (the picture is written as RGB from
// the first row): 256 MiB of indices, as much as the filter's own bitmap of 16 Mpixel.
constexpr uint64_t kPngMaxIndexedPixels = uint64_t{1} << 28;

class PngRowWriter {
 public:
  PngRowWriter();
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Starts a picture of width × height into out (left open; the caller closes it). Nothing is
  // written yet.
  bool Begin(std::FILE* out, uint32_t width, uint32_t height, std::string& error);
  // One row of 3 × width bytes R, G, B; bytes after them are never read.
  bool Row(const uint8_t* rgb, std::string& error);
  // After the last row: true when every row was given and the whole file is written.
  bool Finish(std::string& error);

  uint32_t rowsWritten() const { return rows_; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // Whether the picture is (so far) kept as palette indices, the form Finish then writes.
  bool indexed() const { return indexed_; }

 private:
  bool IndexRow(const uint8_t* rgb, uint8_t* out);
  bool SwitchToRgb(std::string& error);
  bool StartImage(bool indexed, std::string& error);
  bool CompressIndices(std::string& error);
  bool CompressRow(const uint8_t* samples, const uint8_t* above, size_t length,
                   int bytesPerPixel, std::string& error);
  bool EndImage(std::string& error);
  bool Drain(int flush, std::string& error);
  bool PutChunk(const char* type, const uint8_t* data, size_t length, std::string& error);
  bool WriteFailed(std::string& error);

  std::FILE* out_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t rows_ = 0;            // rows given so far
  bool begun_ = false;
  bool indexed_ = false;         // rows kept as indices (else compressed as RGB as they come)
  bool finished_ = false;
  bool deflating_ = false;       // z_ initialised
  std::unique_ptr<PngPalette> palette_;
  // While indexed_: height rows top first, each its filter byte's place and width indices.
  std::unique_ptr<uint8_t[]> indices_;
  std::unique_ptr<uint8_t[]> above_;     // the previous row's RGB bytes (3 × width)
  std::unique_ptr<uint8_t[]> filtered_;  // one row with its filter byte in front
  std::unique_ptr<uint8_t[]> idat_;      // compressed bytes waiting for their chunk
  z_stream z_{};
};

}  // namespace napcli
