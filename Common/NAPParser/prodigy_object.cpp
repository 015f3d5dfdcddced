// FindPresentationData: the header and segment walk of a Prodigy object (prodigy_object.h).
// Every length is tested against what is left of the block before it is used.
#include "Common/NAPParser/prodigy_object.h"

namespace {

constexpr uint32_t kNameBytes = 11;         // 8-character name, 3-character extension
constexpr uint32_t kTypeOffset = 12;        // the object's type
constexpr uint32_t kSegmentMinimum = kObjectHeaderBytes + kSegmentHeaderBytes;

// Page format, page template, page element, program and window objects.
bool TypeIsKnown(uint8_t type) {
  return type == 0x00 || type == 0x04 || type == 0x08 || type == 0x0C || type == 0x0E;
}

bool NameIsPrintable(const uint8_t* bytes) {
  for (uint32_t i = 0; i < kNameBytes; ++i) {
    if (bytes[i] < 0x20 || bytes[i] > 0x7E) return false;
  }
  return true;
}

void ClearSpans(PresentationSpans* spans) {
  spans->count = 0;
  spans->total = 0;
  for (int32_t i = 0; i < kPresentationSpansMax; ++i) {
    spans->start[i] = 0;
    spans->length[i] = 0;
  }
}

// A presentation data segment from start to end (end - start >= 3): its coding byte, when the
// segment holds one, says NAPLPS; the NAPLPS is the rest of the segment.
void NoteSpan(const uint8_t* bytes, uint32_t start, uint32_t end, PresentationSpans* spans) {
  const uint32_t coding = start + kSegmentHeaderBytes;
  if (coding >= end || bytes[coding] != kPresentationNaplps) return;
  if (spans->count >= kPresentationSpansMax) return;
  spans->start[spans->count] = coding + 1;
  spans->length[spans->count] = end - (coding + 1);
  spans->total += end - (coding + 1);
  ++spans->count;
}

int32_t NotAnObject(PresentationSpans* spans) {
  ClearSpans(spans);
  return 0;
}

// In a file cut short the walk cannot end where the header says, so the object must show
// itself otherwise: its first segment is presentation data of NAPLPS coding, whole.
bool OpensWithWholePresentation(const uint8_t* bytes, uint32_t length) {
  const uint32_t first = kObjectHeaderBytes;
  if (length - first < kSegmentHeaderBytes + 1 || bytes[first] != kPresentationDataSegment) {
    return false;
  }
  const uint32_t segment = Word16(bytes, first + 1);
  return segment > kSegmentHeaderBytes && segment <= length - first &&
         bytes[first + kSegmentHeaderBytes] == kPresentationNaplps;
}

}  // namespace

int32_t FindPresentationData(const uint8_t* bytes, uint32_t length, PresentationSpans* spans) {
  ClearSpans(spans);
  if (length < kSegmentMinimum || !NameIsPrintable(bytes) || !TypeIsKnown(bytes[kTypeOffset])) {
    return 0;
  }
  const uint32_t declared = Word16(bytes, kObjectLengthOffset);
  if (declared < kSegmentMinimum) return 0;
  const bool cut = declared > length;   // the file ends inside the object
  if (cut && !OpensWithWholePresentation(bytes, length)) return 0;
  const uint32_t end = cut ? length : declared;
  uint32_t pos = kObjectHeaderBytes;
  while (pos < end) {
    if (kSegmentHeaderBytes > end - pos) {
      if (cut) break;   // the file ends inside a segment's header
      return NotAnObject(spans);
    }
    const uint32_t segment = Word16(bytes, pos + 1);
    if (segment < kSegmentHeaderBytes) return NotAnObject(spans);
    if (segment > end - pos && !cut) return NotAnObject(spans);
    const uint32_t next = segment > end - pos ? end : pos + segment;
    if (bytes[pos] == kPresentationDataSegment) NoteSpan(bytes, pos, next, spans);
    pos = next;
  }
  return 1;
}
