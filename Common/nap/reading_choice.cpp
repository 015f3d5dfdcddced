// The reading of a call, chosen by the host's environment: a host opts in to the faithful
// reading without any change to the records it hands over.
//
// This is the one place where the filter reads the environment. It is read once per call of
// an entry point, before the parse, so a call never sees two readings.
#include "Common/nap/reading_choice.h"

#include "Common/NAPParser/profile_guess.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Is(const char* value, const char* word) {
  return value != nullptr && std::strcmp(value, word) == 0;
}

int32_t PaletteBits(const char* value) {
  if (value != nullptr && value[0] >= '4' && value[0] <= '8' && value[1] == '\0') {
    return value[0] - '0';
  }
  return kMapEntryBits;
}

}  // namespace

void ChooseReading(NapContext* ctx) {
  ctx->reading = Is(std::getenv("NAP_READING"), "faithful") ? kReadingFaithful
                                                             : kReadingCompatible;
  ctx->profile = ProfileNamed(std::getenv("NAP_PROFILE"));
  ctx->mapBits = PaletteBits(std::getenv("NAP_PALETTE_BITS"));
}
