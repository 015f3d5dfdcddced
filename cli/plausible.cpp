#include "cli/plausible.h"

#include <cstring>

#include "cli/findings.h"

namespace napcli {

namespace {

struct Signature {
  const char* magic;
  size_t length;
  const char* title;
};

// Leading bytes of formats that turn up renamed .nap (downloads, archives, programs).
constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", 8, "PNG"},
    {"\x7f" "ELF", 4, "an ELF program"},
    {"GIF87a", 6, "GIF"},
    {"GIF89a", 6, "GIF"},
    {"\xff\xd8\xff", 3, "JPEG"},
    {"%PDF-", 5, "PDF"},
    {"PK\x03\x04", 4, "a ZIP archive"},
    {"\x1f\x8b", 2, "gzip data"},
    {"BZh", 3, "bzip2 data"},
    {"\xfd" "7zXZ", 5, "xz data"},
    {"7z\xbc\xaf\x27\x1c", 6, "a 7-Zip archive"},
    {"Rar!\x1a\x07", 6, "a RAR archive"},
    {"MZ", 2, "a DOS or Windows program"},
    {"RIFF", 4, "a RIFF file (WebP, WAV, AVI)"},
    {"<?xml", 5, "XML"},
    {"<svg", 4, "SVG"},
    {"<!DOCTYPE", 9, "HTML"},
    {"<html", 5, "HTML"},
    {"\xef\xbb\xbf", 3, "UTF-8 text"},
    {"#!", 2, "a script"},
};

bool StartsWith(const std::string& bytes, const Signature& signature) {
  return bytes.size() >= signature.length &&
         std::memcmp(bytes.data(), signature.magic, signature.length) == 0;
}

// Printable ASCII with tabs and line ends only, and at least one line end: a NAPLPS picture
// always holds operand bytes with the high bit or control codes beyond these.
bool IsPlainText(const std::string& bytes) {
  bool lineEnd = false;
  for (unsigned char c : bytes) {
    if (c == '\n' || c == '\r') {
      lineEnd = true;
    } else if (c != '\t' && (c < 0x20 || c > 0x7e)) {
      return false;
    }
  }
  return lineEnd && bytes.size() >= 16;
}

// More than a quarter zero bytes over a file of some length: executables and raw images.
bool MostlyZeros(const std::string& bytes) {
  if (bytes.size() < 64) return false;
  size_t zeros = 0;
  for (char c : bytes) zeros += c == 0 ? 1 : 0;
  return zeros * 4 > bytes.size();
}

}  // namespace

bool LooksLikeNaplps(const std::string& bytes, std::string& whatItIs) {
  if (bytes.empty()) {
    whatItIs = "empty file";
    return false;
  }
  for (const Signature& signature : kSignatures) {
    if (StartsWith(bytes, signature)) {
      whatItIs = std::string("looks like ") + signature.title;
      return false;
    }
  }
  if (IsPlainText(bytes)) {
    whatItIs = "looks like text";
    return false;
  }
  if (MostlyZeros(bytes)) {
    whatItIs = "mostly zero bytes";
    return false;
  }
  return true;
}

bool ReadPicture(const std::string& path, bool force, PictureSource& source,
                 std::vector<std::string>& warnings, std::string& error) {
  if (!ReadPictureSource(path, source, error)) return false;
  std::string whatItIs;
  if (LooksLikeNaplps(source.bytes, whatItIs) && SampleLooksLikeNaplps(source, whatItIs)) {
    return true;
  }
  if (force) {
    warnings.push_back(std::string(kNotNaplps) + " (" + whatItIs + "), read anyway");
    return true;
  }
  error = std::string(kNotNaplps) + " (" + whatItIs + "); --force reads it anyway";
  return false;
}

}  // namespace napcli
