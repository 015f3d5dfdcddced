// A PNG written one row at a time (libspng's progressive encoder): 8-bit RGB, rows top first.
// Only the encoder's own row window is held, never the whole picture.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct spng_ctx;

namespace napcli {

// One filter for every row and a middle zlib level: flat-coloured pictures compress well with
// the Up filter alone, and trying all five filters per row costs more than it saves here.
constexpr int kPngZlibLevel = 6;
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
