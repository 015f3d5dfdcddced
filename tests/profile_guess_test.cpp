// The one decision of a faithful page's profile (Common/NAPParser/profile_guess.h), which the
// filter draws by and `nap info` names: what is asked wins, else the bytes decide, each with
// its reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPParser/profile_guess.h"
#include "platform/nap_findings.h"
#include "tests/support/nap_test_support.h"

namespace {

// A Prodigy object (a header, then a presentation data segment holding NAPLPS), a page that
// opens with an 8-bit picture opcode, and one that sets the terminal up first (CAN).
const char kObject[] =
    "41 42 43 44 45 46 47 48 58 59 5A 00 08 20 00 00 01 00 51 0E 00 01 A8 C8 C8 C8 A8 C0 C0 C0 "
    "C0 C0";
const char kOpening[] = "A1 C8 A6 C0 C0 C0";
const char kOther[] = "18 21 40 40 40";

struct ProfileCase {
  const char* name;
  int32_t asked;
  const char* hex;
  int32_t profile;
  int32_t why;
};

TEST(ProfileGuess, AskedElseTheBytesDecide) {
  const ProfileCase cases[] = {
      {"a Prodigy object", kProfileGuess, kObject, kProfileProdigy, kGuessProdigyObject},
      {"a Prodigy opening", kProfileGuess, kOpening, kProfileProdigy, kGuessProdigyOpening},
      {"no sign of Prodigy", kProfileGuess, kOther, kProfilePlain, kGuessNoProdigySigns},
      {"an empty page", kProfileGuess, "", kProfilePlain, kGuessNoProdigySigns},
      {"standard asked of an object", kProfilePlain, kObject, kProfilePlain, kGuessAsked},
      {"prodigy asked of another page", kProfileProdigy, kOther, kProfileProdigy, kGuessAsked},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Hex(c.hex);
    int32_t why = -1;
    EXPECT_EQ(ProfileForPage(c.asked, bytes.data(), static_cast<uint32_t>(bytes.size()), &why),
              c.profile);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(ProfileForPage(c.asked, bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr),
              c.profile);
  }
}

TEST(ProfileGuess, OnlyTheTwoWordsAskForAProfile) {
  EXPECT_EQ(ProfileNamed("standard"), kProfilePlain);
  EXPECT_EQ(ProfileNamed("prodigy"), kProfileProdigy);
  for (const char* word : {"Prodigy", "prodigy ", "", "faithful", "guess"}) {
    EXPECT_EQ(ProfileNamed(word), kProfileGuess) << "'" << word << "'";
  }
  EXPECT_EQ(ProfileNamed(nullptr), kProfileGuess);
}

}  // namespace
