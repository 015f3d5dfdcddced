// libspng progressive encoding: spng_encode_chunks writes the signature and IHDR, then
// spng_encode_image(..., SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) opens the IDAT stream
// and every spng_encode_row adds one row; after the last row the encoder writes IEND itself.
#include "cli/png_rows.h"

#include <spng.h>

#include <cerrno>
#include <cstring>

namespace napcli {

PngRowWriter::~PngRowWriter() {
  if (ctx_ != nullptr) spng_ctx_free(ctx_);
}

int PngRowWriter::Write(spng_ctx*, void* user, void* data, size_t length) {
  auto* self = static_cast<PngRowWriter*>(user);
  if (std::fwrite(data, 1, length, self->out_) != length) {
    if (self->writeErrno_ == 0) self->writeErrno_ = errno != 0 ? errno : EIO;
    return SPNG_IO_ERROR;
  }
  return 0;
}

bool PngRowWriter::Fail(int code, std::string& error) {
  if (writeErrno_ != 0) {
    error = std::string("cannot write the PNG: ") + std::strerror(writeErrno_);
  } else {
    error = std::string("PNG encoder: ") + spng_strerror(code);
  }
  return false;
}

bool PngRowWriter::Begin(std::FILE* out, uint32_t width, uint32_t height, std::string& error) {
  if (ctx_ != nullptr) {
    error = "PNG encoder already started";
    return false;
  }
  out_ = out;
  width_ = width;
  height_ = height;
  ctx_ = spng_ctx_new(SPNG_CTX_ENCODER);
  if (ctx_ == nullptr) {
    error = "out of memory";
    return false;
  }
  int code = spng_set_png_stream(ctx_, &PngRowWriter::Write, this);
  if (code == 0) code = spng_set_option(ctx_, SPNG_IMG_COMPRESSION_LEVEL, kPngZlibLevel);
  if (code == 0) code = spng_set_option(ctx_, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
  if (code == 0) code = spng_set_option(ctx_, SPNG_IMG_COMPRESSION_STRATEGY, kPngZlibStrategy);
  spng_ihdr ihdr{};
  ihdr.width = width;
  ihdr.height = height;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  if (code == 0) code = spng_set_ihdr(ctx_, &ihdr);
  if (code == 0) code = spng_encode_chunks(ctx_);
  if (code == 0) {
    code = spng_encode_image(ctx_, nullptr, 0, SPNG_FMT_PNG,
                             SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  }
  if (code != 0) return Fail(code, error);
  return true;
}

bool PngRowWriter::Row(const uint8_t* rgb, std::string& error) {
  if (ctx_ == nullptr || rows_ >= height_) {
    error = "more rows than the picture's height";
    return false;
  }
  const int code = spng_encode_row(ctx_, rgb, static_cast<size_t>(width_) * 3);
  ++rows_;
  // The last row answers SPNG_EOI once the end chunk is out.
  if (code == SPNG_EOI && rows_ == height_) {
    finished_ = true;
    return true;
  }
  if (code != 0) return Fail(code, error);
  return true;
}

bool PngRowWriter::Finish(std::string& error) {
  if (!finished_) {
    error = "the picture ended after " + std::to_string(rows_) + " of " +
            std::to_string(height_) + " rows";
    return false;
  }
  if (std::fflush(out_) != 0) {
    error = std::string("cannot write the PNG: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace napcli
