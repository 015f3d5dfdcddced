// The system profile a faithful page is drawn for: the one asked for, else the one its bytes
// show. The filter decides with it, and nap with the same routine, so that `nap info` names
// the profile the filter chose.
#pragma once

#include <cstdint>

// The profile a word names: "plain" (or its old name "standard") kProfilePlain,
// "prodigy" kProfileProdigy, anything else (or null) kProfileGuess.
[[nodiscard]] int32_t ProfileNamed(const char* word);

// kProfileProdigy or kProfilePlain for the page bytes[0, length) when asked is one of
// kProfile* (nap_context.h). kProfileGuess decides from the bytes: a Prodigy object, an
// element recipe (prodigy_object.h, element_recipe.h) or a page that opens as Prodigy's pages
// do (prodigy_page.h) is Prodigy's, any other plain. *why, when why is not null, is
// kGuessAsked or the kGuess* reason that decided (platform/nap_findings.h).
[[nodiscard]] int32_t ProfileForPage(int32_t asked, const uint8_t* bytes, uint32_t length,
                                     int32_t* why);
