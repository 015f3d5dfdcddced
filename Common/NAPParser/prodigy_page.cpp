#include "Common/NAPParser/prodigy_page.h"

namespace {

constexpr uint8_t kNsr = 0x1F;

bool IsPositionByte(uint8_t b) { return b >= 0x40 && b <= 0x7F; }
bool IsEightBitOpcode(uint8_t b) { return b >= 0xA0 && b <= 0xBF; }

}  // namespace

int32_t OpensAsProdigyPage(const uint8_t* bytes, uint32_t length) {
  uint32_t at = 0;
  if (at < length && bytes[at] == kNsr) {
    ++at;
    if (length - at >= 2 && IsPositionByte(bytes[at]) && IsPositionByte(bytes[at + 1])) at += 2;
  }
  return at < length && IsEightBitOpcode(bytes[at]) ? 1 : 0;
}
