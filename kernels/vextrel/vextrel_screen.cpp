// The screen options: process-wide, as the host sets them once before it paints. Each paint
// reads them once when it begins, so a paint never mixes two screens.
#include "kernels/vextrel/vextrel_screen.h"

#include <atomic>

namespace {

// stretch in bit 8, dacBits in the low byte: one word, so a reader sees both of one setting.
std::atomic<uint32_t> gScreen{8};

}  // namespace

VxScreenOptions VxCurrentScreen() {
  const uint32_t word = gScreen.load(std::memory_order_acquire);
  return {static_cast<int32_t>((word >> 8) & 1), static_cast<int32_t>(word & 0xFF)};
}

uint32_t VxThroughDac(uint32_t color, int32_t bits) {
  if (bits < 1 || bits > 7) return color;
  const uint32_t top = (1u << bits) - 1;   // the register's full scale
  uint32_t out = 0;
  for (int32_t channel = 0; channel < 3; ++channel) {
    const uint32_t level = ((color >> (8 * channel)) & 0xFF) >> (8 - bits);
    out |= ((level * 255 + top / 2) / top) << (8 * channel);
  }
  return out | (color & 0xFF000000u);
}

extern "C" {

VEXTREL_API int32_t NAP_CDECL VxScreenSet(const VxScreenOptions* options) {
  if (options == nullptr || (options->stretch != 0 && options->stretch != 1) ||
      options->dacBits < 1 || options->dacBits > 8) {
    return kVxBadArgument;
  }
  gScreen.store((static_cast<uint32_t>(options->stretch) << 8) |
                    static_cast<uint32_t>(options->dacBits),
                std::memory_order_release);
  return 1;
}

VEXTREL_API void NAP_CDECL VxScreenGet(VxScreenOptions* options) {
  if (options != nullptr) *options = VxCurrentScreen();
}

}  // extern "C"
