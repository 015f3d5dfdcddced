#include "cli/reading_option.h"

#include <cstdio>
#include <cstdlib>

#include "Common/NAPParser/element_recipe.h"
#include "Common/NAPParser/prodigy_object.h"
#include "Common/NAPParser/prodigy_page.h"

namespace napcli {

namespace {

std::string EnvOr(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string(otherwise);
}

// The filter's own tests (Common/NAPParser/prodigy_object.h, element_recipe.h, prodigy_page.h),
// compiled into nap as well.
bool IsProdigyObject(std::string_view bytes) {
  if (bytes.size() > UINT32_MAX) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<uint32_t>(bytes.size());
  PresentationSpans spans{};
  return FindPresentationData(data, length, &spans) == 1 ||
         FindRecipeDrawing(data, length, &spans) == 1;
}

}  // namespace

namespace {

// A variable that, when set, must hold one of two words, as its option does.
bool CheckChoice(const char* name, const char* option, const char* first, const char* second,
                 std::string& error) {
  const char* value = std::getenv(name);
  if (value == nullptr || std::string(value) == first || std::string(value) == second) {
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
       !CheckChoice("NAP_PROFILE", "--profile", "standard", "prodigy", error))) {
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
  const std::string forced = EnvOr("NAP_PROFILE", "");
  if (forced == "standard" || forced == "prodigy") return forced;
  const bool page = bytes.size() <= UINT32_MAX &&
                    OpensAsProdigyPage(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       static_cast<uint32_t>(bytes.size())) == 1;
  return page || IsProdigyObject(bytes) ? "prodigy" : "standard";
}

}  // namespace napcli
