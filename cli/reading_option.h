// The reading of NAPLPS that `nap` asks of the filter, and the system profile of a page.
//
// The filter chooses its reading from the environment (NAP_READING, NAP_PROFILE, and the
// faithful reading's map size NAP_PALETTE_BITS) once per
// call, so nap settles both variables once, before any worker thread starts.
#pragma once

#include <string>
#include <string_view>

namespace napcli {

struct ReadingOption {
  std::string reading;   // "faithful", "compatible", or empty: NAP_READING, else faithful
  std::string profile;   // "plain" (or its old name "standard"), "prodigy", or empty:
                         // NAP_PROFILE, else the page decides
  int paletteBits = 0;   // entry bits of the faithful reading's colour map; 0: NAP_PALETTE_BITS, else 4
};

// Sets NAP_READING (and NAP_PROFILE and NAP_PALETTE_BITS when given) for the rest of the run.
// False with words when NAP_READING or NAP_PROFILE holds a value its option would refuse
// (the filter itself reads any NAP_READING but "faithful" as the compatible reading).
bool SettleReading(const ReadingOption& option, std::string& error);

// The reading in force after SettleReading: "faithful" or "compatible".
std::string ReadingInForce();

// The profile the faithful reading gives a page of these bytes: NAP_PROFILE when set, else
// "prodigy" for a page opening with the 8-bit DOMAIN of default lengths (A1 C8), a Prodigy
// object or an element recipe (Common/NAPParser/), "plain" otherwise. Empty in the compatible reading, which has no profiles.
std::string ProfileOf(std::string_view bytes);

}  // namespace napcli
