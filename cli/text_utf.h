// Text conversions between the command line (UTF-8) and the filter's 16-bit text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace napcli {

// UTF-8 to UTF-16. Malformed or overlong sequences and encoded surrogates become U+FFFD, so
// a file name that is not valid UTF-8 still reaches the filter with its extension intact.
std::u16string Utf8ToUtf16(std::string_view text);

// Appends one code point as UTF-8 (surrogates and values past U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t code);

// The code point of text at i, a pair of surrogates joined (i then moves onto the second
// unit); a lone surrogate comes back as itself.
char32_t NextCodePoint(std::u16string_view text, size_t& i);

// UTF-16 to UTF-8: pairs of surrogates join, a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace napcli
