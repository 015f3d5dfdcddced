// UTF-16 to UTF-8, the one encoder of the kernels and the nap tool (ledger reports, drawing
// dumps, layer names, painted text, JSON). Header-only, so each library carries its own copy
// of the same code without a link between them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace naptext {

// Appends one code point; surrogates and values past U+10FFFF become U+FFFD.
inline void AppendUtf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point at text[i]: a high surrogate followed by a low one joins into one (i then moves
// onto the second unit); a lone surrogate comes back as itself.
inline char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  const char32_t c = text[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
      text[i + 1] <= 0xDFFF) {
    ++i;
    return 0x10000 + ((c - 0xD800) << 10) + (text[i] - 0xDC00);
  }
  return c;
}

// Appends text as UTF-8: pairs of surrogates join, a lone surrogate becomes U+FFFD.
inline void AppendUtf16AsUtf8(std::string& out, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) AppendUtf8(out, NextCodePoint(text, i));
}

inline std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf16AsUtf8(out, text);
  return out;
}

}  // namespace naptext
