// Whether a file's bytes can be a NAPLPS picture. Every byte value means something in NAPLPS,
// so nothing proves a file is one; but an empty file, the signature of another format (PNG,
// ELF, ZIP, ...), plain text with line ends, or a file that is mostly zero bytes is not a
// picture anyone drew, and drawing it gives a black page or garbage.
#pragma once

#include <string>
#include <vector>

#include "cli/picture_source.h"

namespace napcli {

// True when the bytes may be NAPLPS; otherwise false with what they look like ("empty file",
// "looks like PNG", "looks like text", "mostly zero bytes").
bool LooksLikeNaplps(const std::string& bytes, std::string& whatItIs);

// Reads path and checks it: false with the reason in error, which for an implausible file is
// "not a NAPLPS picture (WHAT); --force reads it anyway". force: the check only notes its
// finding in warnings and the read goes on.
bool ReadPicture(const std::string& path, bool force, PictureSource& source,
                 std::vector<std::string>& warnings, std::string& error);

// The start of error for an implausible picture (to tell it from other failures).
constexpr const char* kNotNaplps = "not a NAPLPS picture";

}  // namespace napcli
