// The --size argument: "WxH" (also "W×H" and "WXH"), two whole numbers of 1 or more, or "W"
// alone (height 0: the picture's own aspect at that width).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace napcli {

// False with words for the user when text is not such a size. Values up to 2^31 - 1 pass;
// CheckSizeLimit tells whether a picture of that size can be made.
bool ParseSize(std::string_view text, int32_t& width, int32_t& height, std::string& error);

// The largest picture: the imaging kernel's bitmaps hold 32767 pixels a side and 1 GiB of
// 4-byte pixels, 268435456 pixels (16384 x 16384, or 32767 x 8192); every output keeps to it.
constexpr int32_t kMaxPictureSide = 32767;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 28;
// The limit in words, for help texts and messages.
constexpr const char* kSizeLimitText =
    "at most 32767 pixels a side and 268435456 pixels in all (16384x16384, 32767x8192)";

// True when a picture of width x height (height 0: not known yet) keeps to the limit; else
// false with "WxH is over the size limit: ..." in error.
bool CheckSizeLimit(int32_t width, int32_t height, std::string& error);

}  // namespace napcli
