// The PNG file itself: signature, IHDR, PLTE for a palette, IDAT chunks of at most
// kIdatBytes compressed bytes as zlib gives them, IEND; every chunk with its CRC. RGB rows are
// filtered (kPngRowFilter) and compressed as they come, one row in hand; index rows are kept
// with a byte's room in front of each for its filter type, so at the end they are filtered
// where they lie and compressed in one call.
#include "cli/png_rows.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "cli/png_pixels.h"

namespace napcli {

namespace {

constexpr size_t kIdatBytes = size_t{1} << 16;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypeIndexed = 3;

void PutBigEndian(uint8_t* to, uint32_t value) {
  to[0] = static_cast<uint8_t>(value >> 24);
  to[1] = static_cast<uint8_t>(value >> 16);
  to[2] = static_cast<uint8_t>(value >> 8);
  to[3] = static_cast<uint8_t>(value);
}

}  // namespace


PngRowWriter::PngRowWriter() = default;

PngRowWriter::~PngRowWriter() {
  if (deflating_) deflateEnd(&z_);
}

bool PngRowWriter::WriteFailed(std::string& error) {
  error = std::string("cannot write the PNG: ") + std::strerror(errno != 0 ? errno : EIO);
  return false;
}

bool PngRowWriter::Begin(std::FILE* out, uint32_t width, uint32_t height, std::string& error) {
  if (begun_) {
    error = "PNG encoder already started";
    return false;
  }
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
    error = "PNG encoder: invalid image size";
    return false;
  }
  begun_ = true;
  out_ = out;
  width_ = width;
  height_ = height;
  const size_t rowBytes = size_t{3} * width;
  palette_.reset(new (std::nothrow) PngPalette);
  above_.reset(new (std::nothrow) uint8_t[rowBytes]);
  filtered_.reset(new (std::nothrow) uint8_t[rowBytes + 1]);
  idat_.reset(new (std::nothrow) uint8_t[kIdatBytes]);
  if (!palette_ || !above_ || !filtered_ || !idat_) {
    error = "out of memory";
    return false;
  }
  const uint64_t pixels = uint64_t{width} * height;
  if (pixels <= kPngMaxIndexedPixels) {
    indices_.reset(new (std::nothrow) uint8_t[(size_t{width} + 1) * height]);
  }
  indexed_ = indices_ != nullptr;
  // Without room for the indices the picture is RGB from the first row.
  return indexed_ || StartImage(false, error);
}

// Indices of one row, the row above (kept in above_) and its indices (the row before in
// indices_) telling where it repeats.
bool PngRowWriter::IndexRow(const uint8_t* rgb, uint8_t* out) {
  const uint8_t* above = rows_ > 0 ? above_.get() : nullptr;
  const uint8_t* aboveIndices = above != nullptr ? out - (width_ + 1) : nullptr;
  return IndexPngRow(rgb, above, aboveIndices, width_, *palette_, out);
}

bool PngRowWriter::Row(const uint8_t* rgb, std::string& error) {
  if (!begun_ || rows_ >= height_) {
    error = "more rows than the picture's height";
    return false;
  }
  const size_t rowBytes = size_t{3} * width_;
  if (indexed_) {
    if (IndexRow(rgb, indices_.get() + size_t{rows_} * (width_ + 1) + 1)) {
      std::memcpy(above_.get(), rgb, rowBytes);
      ++rows_;
      return true;
    }
    if (!SwitchToRgb(error)) return false;   // a 257th colour
  }
  if (!CompressRow(rgb, rows_ == 0 ? nullptr : above_.get(), rowBytes, 3, error)) return false;
  std::memcpy(above_.get(), rgb, rowBytes);
  ++rows_;
  return true;
}

// The rows kept so far, expanded from their indices, start an RGB picture; the indices go.
bool PngRowWriter::SwitchToRgb(std::string& error) {
  indexed_ = false;
  if (!StartImage(false, error)) return false;
  const size_t rowBytes = size_t{3} * width_;
  std::unique_ptr<uint8_t[]> expanded(new (std::nothrow) uint8_t[2 * rowBytes]);
  if (!expanded) {
    error = "out of memory";
    return false;
  }
  uint8_t* row = expanded.get();
  uint8_t* above = row + rowBytes;
  for (uint32_t y = 0; y < rows_; ++y) {
    const uint8_t* in = indices_.get() + size_t{y} * (width_ + 1) + 1;
    for (uint32_t x = 0; x < width_; ++x) {
      const uint32_t colour = palette_->colours[in[x]];
      row[3 * x] = static_cast<uint8_t>(colour >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(colour >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(colour);
    }
    if (!CompressRow(row, y == 0 ? nullptr : above, rowBytes, 3, error)) return false;
    std::swap(row, above);
  }
  indices_.reset();
  return true;
}

// Signature, IHDR and (indexed) PLTE, and the compressor opened.
bool PngRowWriter::StartImage(bool indexed, std::string& error) {
  errno = 0;
  if (std::fwrite(kSignature, 1, sizeof kSignature, out_) != sizeof kSignature) {
    return WriteFailed(error);
  }
  uint8_t ihdr[13] = {};
  PutBigEndian(ihdr, width_);
  PutBigEndian(ihdr + 4, height_);
  ihdr[8] = 8;   // bits a sample (an index, or one of R, G, B)
  ihdr[9] = indexed ? kColourTypeIndexed : kColourTypeRgb;
  if (!PutChunk("IHDR", ihdr, sizeof ihdr, error)) return false;
  if (indexed) {
    uint8_t plte[3 * 256];
    for (int i = 0; i < palette_->count; ++i) {
      const uint32_t colour = palette_->colours[i];
      plte[3 * i] = static_cast<uint8_t>(colour >> 16);
      plte[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
      plte[3 * i + 2] = static_cast<uint8_t>(colour);
    }
    if (!PutChunk("PLTE", plte, size_t{3} * palette_->count, error)) return false;
  }
  if (deflateInit2(&z_, kPngZlibLevel, Z_DEFLATED, 15, 8, kPngZlibStrategy) != Z_OK) {
    error = "PNG encoder: out of memory";
    return false;
  }
  deflating_ = true;
  z_.next_out = idat_.get();
  z_.avail_out = static_cast<uInt>(kIdatBytes);
  return true;
}

// The index rows, filtered where they lie (each row has its filter byte's place in front),
// go to the compressor in one call.
bool PngRowWriter::CompressIndices(std::string& error) {
  if (!StartImage(true, error)) return false;
  const size_t stride = size_t{width_} + 1;
  uint8_t* first = indices_.get() + 1;
  for (uint32_t y = height_; y-- > 0;) {
    uint8_t* row = first + stride * y;
    FilterPngRowInPlace(row, y == 0 ? nullptr : row - stride, width_, kPngRowFilter);
  }
  z_.next_in = indices_.get();
  z_.avail_in = static_cast<uInt>(stride * height_);
  return Drain(Z_NO_FLUSH, error);
}

bool PngRowWriter::CompressRow(const uint8_t* samples, const uint8_t* above, size_t length,
                               int bytesPerPixel, std::string& error) {
  FilterPngRow(samples, above, length, bytesPerPixel, kPngRowFilter, filtered_.get());
  z_.next_in = filtered_.get();
  z_.avail_in = static_cast<uInt>(length + 1);
  return Drain(Z_NO_FLUSH, error);
}

// Runs the compressor over its input (and to the end of the stream with Z_FINISH), writing an
// IDAT chunk each time the output block fills.
bool PngRowWriter::Drain(int flush, std::string& error) {
  for (;;) {
    const int code = deflate(&z_, flush);
    if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
      error = "PNG encoder: compression failed";
      return false;
    }
    const bool full = z_.avail_out == 0;
    const bool done = flush == Z_FINISH ? code == Z_STREAM_END : z_.avail_in == 0 && !full;
    if (full || (done && flush == Z_FINISH)) {
      const size_t bytes = kIdatBytes - z_.avail_out;
      if (bytes > 0 && !PutChunk("IDAT", idat_.get(), bytes, error)) return false;
      z_.next_out = idat_.get();
      z_.avail_out = static_cast<uInt>(kIdatBytes);
    }
    if (done) return true;
  }
}

bool PngRowWriter::EndImage(std::string& error) {
  if (!Drain(Z_FINISH, error)) return false;
  return PutChunk("IEND", nullptr, 0, error);
}

bool PngRowWriter::PutChunk(const char* type, const uint8_t* data, size_t length,
                            std::string& error) {
  uint8_t head[8];
  PutBigEndian(head, static_cast<uint32_t>(length));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (length > 0) crc = crc32(crc, data, static_cast<uInt>(length));
  uint8_t tail[4];
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  errno = 0;
  if (std::fwrite(head, 1, sizeof head, out_) != sizeof head ||
      (length > 0 && std::fwrite(data, 1, length, out_) != length) ||
      std::fwrite(tail, 1, sizeof tail, out_) != sizeof tail) {
    return WriteFailed(error);
  }
  return true;
}

bool PngRowWriter::Finish(std::string& error) {
  if (finished_) return true;
  if (!begun_ || rows_ < height_) {
    error = "the picture ended after " + std::to_string(rows_) + " of " +
            std::to_string(height_) + " rows";
    return false;
  }
  if (indexed_ && !CompressIndices(error)) return false;
  if (!EndImage(error)) return false;
  if (std::fflush(out_) != 0) return WriteFailed(error);
  finished_ = true;
  return true;
}

}  // namespace napcli
