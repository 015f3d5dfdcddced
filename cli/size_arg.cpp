#include "cli/size_arg.h"

#include <charconv>

namespace napcli {

namespace {
bool ParseSide(std::string_view text, int32_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 1;
}
}  // namespace

bool ParseSize(std::string_view text, int32_t& width, int32_t& height, std::string& error) {
  size_t cut = text.find_first_of("xX");
  size_t cutLength = 1;
  if (cut == std::string_view::npos) {
    cut = text.find("\xC3\x97");   // the multiplication sign in UTF-8
    cutLength = 2;
  }
  if (cut == std::string_view::npos && ParseSide(text, width)) {
    height = 0;   // width only: the height follows the picture's aspect
    return true;
  }
  if (cut == std::string_view::npos || !ParseSide(text.substr(0, cut), width) ||
      !ParseSide(text.substr(cut + cutLength), height)) {
    error = "--size '" + std::string(text) +
            "' is not WIDTHxHEIGHT or WIDTH in whole pixels of 1 or more (e.g. 640x500 or 640)";
    return false;
  }
  return true;
}

bool CheckSizeLimit(int32_t width, int32_t height, std::string& error) {
  const bool sides = width <= kMaxPictureSide && height <= kMaxPictureSide;
  if (sides && int64_t{width} * height <= kMaxPicturePixels) return true;
  const std::string size =
      height > 0 ? std::to_string(width) + "x" + std::to_string(height) : std::to_string(width);
  error = size + " is over the size limit: " + kSizeLimitText;
  return false;
}

}  // namespace napcli
