// The --size argument: "WxH" (also "W×H" and "WXH"), two whole numbers of 1 or more, or "W"
// alone (height 0: the picture's own aspect at that width).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace napcli {

// False with words for the user when text is not such a size. Values up to 2^31 - 1 pass;
// the imaging kernel itself refuses what it cannot allocate.
bool ParseSize(std::string_view text, int32_t& width, int32_t& height, std::string& error);

}  // namespace napcli
