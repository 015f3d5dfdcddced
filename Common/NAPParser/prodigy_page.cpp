#include "Common/NAPParser/prodigy_page.h"

#include "Common/NAPParser/prodigy_object.h"
#include "Common/nap_bytes.h"

namespace {

constexpr uint8_t kNsr = 0x1F;
// How far into a page the header of a presentation data segment may begin: within what an
// object header would have held.
constexpr uint32_t kSegmentSearchBytes = kObjectHeaderBytes;

bool IsPositionByte(uint8_t b) { return b >= 0x40 && b <= 0x7F; }
bool IsEightBitOpcode(uint8_t b) { return b >= 0xA0 && b <= 0xBF; }
bool IsSevenBitOperand(uint8_t b) { return b >= 0x40 && b <= 0x7F; }

constexpr uint8_t kSelectColor = 0x3E;
constexpr uint8_t kSetColor = 0x3C;

// At at: SO, then a palette load in the 7-bit form: SELECT COLOR with its operand and SET COLOR.
bool OpensWithSevenBitPaletteLoad(const uint8_t* bytes, uint32_t length, uint32_t at) {
  if (length - at < 4 || bytes[at] != kShiftOut || bytes[at + 1] != kSelectColor) return false;
  at += 2;
  if (!IsSevenBitOperand(bytes[at])) return false;
  while (at < length && IsSevenBitOperand(bytes[at])) ++at;
  return at < length && bytes[at] == kSetColor;
}

// The page's NAPLPS from at opens as Prodigy's pages do (after an optional NSR and position).
bool OpensWithContent(const uint8_t* bytes, uint32_t length, uint32_t at) {
  if (at < length && bytes[at] == kNsr) {
    ++at;
    if (length - at >= 2 && IsPositionByte(bytes[at]) && IsPositionByte(bytes[at + 1])) at += 2;
  }
  if (at >= length) return false;
  return IsEightBitOpcode(bytes[at]) || OpensWithSevenBitPaletteLoad(bytes, length, at);
}

// Where the NAPLPS of a presentation data segment whose header lies in the first bytes begins,
// or 0 when there is none: a segment of type 0x51 whose length (its header included) fits the
// file, with the coding byte of NAPLPS.
uint32_t SegmentNaplpsStart(const uint8_t* bytes, uint32_t length) {
  for (uint32_t at = 0; at < kSegmentSearchBytes && length - at > kSegmentHeaderBytes + 1;
       ++at) {
    if (bytes[at] != kPresentationDataSegment) continue;
    const uint32_t segment = Word16(bytes, at + 1);
    if (segment > kSegmentHeaderBytes && segment <= length - at &&
        bytes[at + kSegmentHeaderBytes] == kPresentationNaplps) {
      return at + kSegmentHeaderBytes + 1;
    }
  }
  return 0;
}

}  // namespace

int32_t OpensAsProdigyPage(const uint8_t* bytes, uint32_t length) {
  if (OpensWithContent(bytes, length, 0)) return 1;
  const uint32_t naplps = SegmentNaplpsStart(bytes, length);
  return naplps != 0 && OpensWithContent(bytes, length, naplps) ? 1 : 0;
}
