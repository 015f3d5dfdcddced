// The JSON Lines form of a drawing's objects (`nap objects`) and the small JSON pieces that
// `nap info --json` shares with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace napcli {

// Shortest round-trip form (std::to_chars); "null" for NaN and infinities, which JSON lacks.
void AppendJsonNumber(std::string& out, double value);
// A quoted JSON string of UTF-8 text; ", \ and U+0000-U+001F escaped, bytes that are not
// UTF-8 replaced by U+FFFD.
void AppendJsonString(std::string& out, std::string_view utf8);
// A quoted JSON string of 16-bit text up to its terminating 0, written as UTF-8.
void AppendJsonString16(std::string& out, const char16_t* text);

// Kind name of an object type ("line", ..., "text"), or nullptr for a type we do not know.
const char* ObjectKindName(uint32_t objectType);

// "#rrggbb" of a colour word (blue << 16) | (green << 8) | red.
std::string ColorWordHex(uint32_t word);
// Names of a pen's line style (0 solid, 1 dash, 2 dot, 3 dash-dot) and a brush's fill (0 solid,
// 1 none); "style-N" / "fill-N" for values outside them.
std::string LineStyleName(int32_t style);
std::string FillName(uint32_t fill);

// One object record (as stored by the vector kernel) as one JSON object, without the line
// end; with file, a leading "file" key naming the picture it came from. False, and nothing
// appended, for an object type outside the eight kinds.
bool AppendObjectJson(std::string& out, const void* record, const std::string* file = nullptr);

}  // namespace napcli
