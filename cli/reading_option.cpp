#include "cli/reading_option.h"

#include <cstdio>
#include <cstdlib>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPParser/profile_guess.h"

namespace napcli {

namespace {

std::string EnvOr(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(otherwise);
}

// A variable that, when set, must hold one of two words (or the first's old name), as its
// option does.
bool CheckChoice(const char* name, const char* option, const char* first, const char* second,
                 std::string& error, const char* oldFirst = nullptr) {
  const char* value = std::getenv(name);
  if (value == nullptr || std::string(value) == first || std::string(value) == second ||
      (oldFirst != nullptr && std::string(value) == oldFirst)) {
    return true;
  }
  error = std::string(name) + "='" + value + "' is not " + first + " or " + second +
          " (as " + option + " takes it); unset it or give " + option;
  return false;
}

}  // namespace

bool SettleReading(const ReadingOption& option, std::string& error) {
  // A variable the option replaces is not checked: --reading compatible mends a bad one.
  if ((option.reading.empty() &&
       !CheckChoice("NAP_READING", "--reading", "faithful", "compatible", error)) ||
      (option.profile.empty() &&
       !CheckChoice("NAP_PROFILE", "--profile", "plain", "prodigy", error, "standard"))) {
    return false;
  }
  if (!option.reading.empty()) {
    setenv("NAP_READING", option.reading.c_str(), 1);
  } else if (std::getenv("NAP_READING") == nullptr) {
    setenv("NAP_READING", "faithful", 1);   // nap's own default; the filter's is compatible
  }
  if (!option.profile.empty()) setenv("NAP_PROFILE", option.profile.c_str(), 1);
  if (option.paletteBits != 0) {
    setenv("NAP_PALETTE_BITS", std::to_string(option.paletteBits).c_str(), 1);
  }
  return true;
}

std::string ReadingInForce() {
  return EnvOr("NAP_READING", "") == "faithful" ? "faithful" : "compatible";
}

std::string ProfileOf(std::string_view bytes) {
  if (ReadingInForce() != "faithful") return "";
  // The filter's own decision (Common/NAPParser/profile_guess.h), compiled into nap as well.
  const bool fits = bytes.size() <= UINT32_MAX;
  const int32_t profile =
      ProfileForPage(ProfileNamed(std::getenv("NAP_PROFILE")),
                     reinterpret_cast<const uint8_t*>(bytes.data()),
                     fits ? static_cast<uint32_t>(bytes.size()) : 0, nullptr);
  return profile == kProfileProdigy ? "prodigy" : "plain";
}

}  // namespace napcli
