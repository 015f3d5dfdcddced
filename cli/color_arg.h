// The --background argument: "#rrggbb", "rrggbb", "#rgb", or black / white / gray.
#pragma once

#include <cstdint>
#include <string>

namespace napcli {

// word receives (blue << 16) | (green << 8) | red, the drawing's colour word. False with words
// for the user when text is no such colour.
bool ParseColor(const std::string& text, uint32_t& word, std::string& error);

}  // namespace napcli
