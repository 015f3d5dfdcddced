#include "cli/reading_option.h"

#include <cstdio>
#include <cstdlib>

namespace napcli {

namespace {

std::string EnvOr(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(otherwise);
}

}  // namespace

void SettleReading(const ReadingOption& option) {
  if (!option.reading.empty()) {
    setenv("NAP_READING", option.reading.c_str(), 1);
  } else if (std::getenv("NAP_READING") == nullptr) {
    setenv("NAP_READING", "faithful", 1);   // nap's own default; the filter's is compatible
  }
  if (!option.profile.empty()) setenv("NAP_PROFILE", option.profile.c_str(), 1);
  if (option.paletteBits != 0) {
    setenv("NAP_PALETTE_BITS", std::to_string(option.paletteBits).c_str(), 1);
  }
}

std::string ReadingInForce() {
  return EnvOr("NAP_READING", "") == "faithful" ? "faithful" : "compatible";
}

std::string ProfileOf(std::string_view bytes) {
  if (ReadingInForce() != "faithful") return "";
  const std::string forced = EnvOr("NAP_PROFILE", "");
  if (forced == "standard" || forced == "prodigy") return forced;
  const bool prodigy = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xA1 &&
                       static_cast<unsigned char>(bytes[1]) == 0xC8;
  return prodigy ? "prodigy" : "standard";
}

}  // namespace napcli
