// The SVG writer's output: a buffer in front of the caller's sink, and the few ways the
// writer spells numbers and colours. Numbers are fixed point in thousandths, written without
// the locale and without trailing zeros, so the bytes depend on the values alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernels/vextrel/vextrel_svg.h"

// Text being made: markup, numbers and colours appended to a string.
class VxSvgText {
 public:
  void Put(std::string_view s) { buffer_.append(s); }
  void Put(char c) { buffer_.push_back(c); }
  void Put(const VxSvgText& other) { buffer_.append(other.buffer_); }
  const std::string& Made() const { return buffer_; }
  bool Empty() const { return buffer_.empty(); }
  void Clear() { buffer_.clear(); }

  // v in thousandths, as "-12.5", "3" or "0.125".
  void Milli(int64_t v) { Fixed(v, 1000); }
  // v in units of 1/scale (a power of ten up to 10^6), without trailing zeros.
  void Fixed(int64_t v, int64_t scale) {
    if (v < 0) {
      Put('-');
      v = -v;
    }
    char digits[24];
    int n = 0;
    int64_t whole = v / scale;
    do {
      digits[n++] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole > 0);
    while (n > 0) Put(digits[--n]);
    int64_t fraction = v % scale;
    if (fraction == 0) return;
    Put('.');
    for (int64_t unit = scale / 10; fraction > 0; unit /= 10) {
      Put(static_cast<char>('0' + fraction / unit));
      fraction %= unit;
    }
  }
  // A scale factor, to the millionth.
  void Factor(double v) {
    Fixed(std::fabs(v) < 1e6 ? static_cast<int64_t>(std::llround(v * 1e6)) : 0, 1000000);
  }
  void Number(double v) { Milli(ToMilli(v)); }
  // ` name="v"`: an attribute of a number.
  void Attribute(std::string_view name, double v) {
    Put(' ');
    Put(name);
    Put("=\"");
    Number(v);
    Put('"');
  }

  // A colour word (blue << 16) | (green << 8) | red as #rrggbb.
  void Color(uint32_t word) {
    static constexpr char kHex[] = "0123456789abcdef";
    const uint32_t channels[3] = {word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF};
    Put('#');
    for (uint32_t c : channels) {
      Put(kHex[c >> 4]);
      Put(kHex[c & 15]);
    }
  }

  // Text as XML character data or an attribute value: markup characters escaped, the
  // control characters that XML 1.0 cannot hold left out.
  void Escaped(std::string_view utf8) {
    for (char c : utf8) {
      switch (c) {
        case '&': Put("&amp;"); break;
        case '<': Put("&lt;"); break;
        case '>': Put("&gt;"); break;
        case '"': Put("&quot;"); break;
        default:
          if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') Put(c);
          break;
      }
    }
  }

  static int64_t ToMilli(double v) {
    if (!(std::fabs(v) < 1e12)) return 0;   // the walker keeps points in range; NaN too
    return static_cast<int64_t>(std::llround(v * 1000.0));
  }

 protected:
  std::string buffer_;
};

// The document: text that goes to the caller's sink as it grows.
class VxSvgOut : public VxSvgText {
 public:
  VxSvgOut(VxSvgSink sink, void* closure) : sink_(sink), closure_(closure) {
    buffer_.reserve(kFlushAt + 4096);
  }

  using VxSvgText::Put;
  // Text made elsewhere (a colour group's path, which may be large) goes to the sink as it is,
  // not through the buffer.
  void Put(const VxSvgText& other) {
    if (other.Made().size() < kFlushAt) {
      VxSvgText::Put(other);
      return;
    }
    Flush();
    Sink(other.Made());
  }

  // Hands what has been made so far to the sink once there is enough of it.
  void Pass() {
    if (buffer_.size() >= kFlushAt) Flush();
  }

  // Writes what is buffered; false once the sink has refused anything.
  bool Flush() {
    Sink(buffer_);
    buffer_.clear();
    return ok_;
  }

 private:
  // Sends bytes to the sink in pieces its count can hold; nothing more once it refused.
  void Sink(const std::string& bytes) {
    constexpr size_t kPiece = size_t{1} << 30;
    for (size_t at = 0; ok_ && at < bytes.size(); at += kPiece) {
      const size_t n = std::min(kPiece, bytes.size() - at);
      ok_ = sink_(closure_, bytes.data() + at, static_cast<uint32_t>(n)) == 1;
    }
  }

  static constexpr size_t kFlushAt = 64 * 1024;
  VxSvgSink sink_;
  void* closure_;
  bool ok_ = true;
};
