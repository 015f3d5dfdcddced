/*
 * Turns a colour argument into a word with red in the low byte, then green, then blue, sending
 * names and digits alike through one hex parser.
 */
#include "cli/color_arg.h"

#include <cctype>

namespace napcli {

namespace {

// Gives -1 for a non-digit; the unsigned char cast keeps tolower defined for negative chars.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// word is written only after every digit has passed.
bool ParseHex(const std::string& digits, uint32_t& word) {
  if (digits.size() != 3 && digits.size() != 6) return false;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    if (digits.size() == 3) {
      const int d = HexDigit(digits[static_cast<size_t>(i)]);
      if (d < 0) return false;
      // Repeats the digit: 8 becomes 136, which is 0x88.
      rgb[i] = d * 17;
    } else {
      const int hi = HexDigit(digits[static_cast<size_t>(2 * i)]);
      const int lo = HexDigit(digits[static_cast<size_t>(2 * i + 1)]);
      if (hi < 0 || lo < 0) return false;
      rgb[i] = hi * 16 + lo;
    }
  }
  // ff8000 gives 0x0080ff.
  word = static_cast<uint32_t>(rgb[0]) | (static_cast<uint32_t>(rgb[1]) << 8) |
         (static_cast<uint32_t>(rgb[2]) << 16);
  return true;
}

}  // namespace

bool ParseColor(const std::string& text, uint32_t& word, std::string& error) {
  if (text == "black") return ParseHex("000000", word);
  if (text == "white") return ParseHex("ffffff", word);
  if (text == "gray" || text == "grey") return ParseHex("808080", word);
  // Drops one leading # at most, so ##fff fails on length.
  const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  if (ParseHex(digits, word)) return true;
  error = "--background '" + text + "' is not a colour (#rrggbb, #rgb, black, white or gray)";
  return false;
}

}  // namespace napcli
