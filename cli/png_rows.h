// A PNG written one row at a time (libspng's progressive encoder): 8-bit RGB, rows top first.
// Only the encoder's own row window is held, never the whole picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct spng_ctx;

namespace napcli {

// One filter for every row and zlib's run-length strategy. Pictures are flat colour areas: the
// Up filter turns repeated rows into zeros and RLE finds the runs without searching for
// matches. Over the 358 corpus pages at 1024 x 800 this is about twice as fast as zlib's
// default strategy at level 6 (which spends most of a render in the match search) for files
// about half again as large; trying all five filters per row costs more than it saves.
constexpr int kPngZlibLevel = 6;          // with RLE the level hardly matters
constexpr int kPngZlibStrategy = 3;       // Z_RLE
constexpr const char* kPngFilterName = "up";

class PngRowWriter {
 public:
  PngRowWriter() = default;
  ~PngRowWriter();
  PngRowWriter(const PngRowWriter&) = delete;
  PngRowWriter& operator=(const PngRowWriter&) = delete;

  // Writes the signature and header chunks to out (left open; the caller closes it).
  bool Begin(std::FILE* out, uint32_t width, uint32_t height, std::string& error);
  // One row of 3 × width bytes R, G, B; bytes after them are never read.
  bool Row(const uint8_t* rgb, std::string& error);
  // After the last row: true when every row was given and the end chunk is written.
  bool Finish(std::string& error);

  uint32_t rowsWritten() const { return rows_; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }

 private:
  static int Write(spng_ctx* ctx, void* user, void* data, size_t length);
  bool Fail(int code, std::string& error);

  spng_ctx* ctx_ = nullptr;
  std::FILE* out_ = nullptr;
  int writeErrno_ = 0;   // errno of the first failed write, 0 while all went well
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t rows_ = 0;
  bool finished_ = false;
};

}  // namespace napcli
