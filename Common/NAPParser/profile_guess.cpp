// ProfileForPage and ProfileNamed (profile_guess.h).
#include "Common/NAPParser/profile_guess.h"

#include <cstring>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPParser/element_recipe.h"
#include "Common/NAPParser/prodigy_object.h"
#include "Common/NAPParser/prodigy_page.h"
#include "platform/nap_findings.h"

namespace {

int32_t Guessed(const uint8_t* bytes, uint32_t length) {
  PresentationSpans spans{};
  if (FindPresentationData(bytes, length, &spans) == 1 ||
      FindRecipeDrawing(bytes, length, &spans) == 1) {
    return kGuessProdigyObject;
  }
  return OpensAsProdigyPage(bytes, length) == 1 ? kGuessProdigyOpening : kGuessNoProdigySigns;
}

}  // namespace

int32_t ProfileNamed(const char* word) {
  if (word == nullptr) return kProfileGuess;
  if (std::strcmp(word, "prodigy") == 0) return kProfileProdigy;
  if (std::strcmp(word, "plain") == 0) return kProfilePlain;
  if (std::strcmp(word, "standard") == 0) return kProfilePlain;   // its old name
  return kProfileGuess;
}

int32_t ProfileForPage(int32_t asked, const uint8_t* bytes, uint32_t length, int32_t* why) {
  const int32_t reason = asked == kProfileGuess ? Guessed(bytes, length) : kGuessAsked;
  if (why != nullptr) *why = reason;
  if (asked != kProfileGuess) return asked;
  return reason == kGuessNoProdigySigns ? kProfilePlain : kProfileProdigy;
}
