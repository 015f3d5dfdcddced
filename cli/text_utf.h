// Text conversions between the command line (UTF-8) and the filter's 16-bit text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "kernels/shared/utf8.h"

namespace napcli {

// UTF-8 to UTF-16. Malformed or overlong sequences and encoded surrogates become U+FFFD, so
// a file name that is not valid UTF-8 still reaches the filter with its extension intact.
std::u16string Utf8ToUtf16(std::string_view text);

// UTF-16 to UTF-8 is the kernels' one encoder (kernels/shared/utf8.h): pairs of surrogates
// join, a lone surrogate becomes U+FFFD.
using naptext::AppendUtf8;
using naptext::NextCodePoint;
inline std::string Utf16ToUtf8(std::u16string_view text) { return naptext::Utf8FromUtf16(text); }

}  // namespace napcli
