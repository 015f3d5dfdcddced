// A picture's bytes as the tool reads them: from a named file or from standard input ("-"),
// read once into memory, so that the plausibility check, fltInfo and every fltLoad of one
// picture see the same bytes (standard input can be read only once).
#pragma once

#include <string>

namespace napcli {

struct PictureSource {
  std::string label;       // in messages: the path as given, or "-" for standard input
  std::string bytes;       // the whole file
  std::string filterName;  // the name handed to fltInfo: label when it ends in ".nap"
                           // (any case), otherwise kSubstituteName
};

// fltInfo identifies pictures by a ".nap" name alone; bytes the user named explicitly are
// handed over under this name instead of their own.
constexpr const char* kSubstituteName = "picture.nap";
constexpr const char* kStdinArgument = "-";
constexpr long long kMaxPictureBytes = 1LL << 30;   // what the imaging kernel would read

// True when name ends in ".nap" in any letter case.
bool HasNapName(const std::string& name);

// Reads path ("-": standard input) whole. False with the reason in words of the cause:
// "no such file or directory", "permission denied", "is a directory", "not a regular file",
// "file too large".
bool ReadPictureSource(const std::string& path, PictureSource& source, std::string& error);

}  // namespace napcli
