// Prodigy objects: the files of Prodigy's reception system wrap their NAPLPS in an object. An
// object opens with an 18-byte header (an 8-character name and a 3-character extension, a
// sequence byte, a type byte, the object's length in bytes as 16 bits low byte first, then
// version and set-size bytes) and continues as segments, each a type byte and its own length
// (16 bits, low byte first, the three header bytes included). A presentation data segment
// (type 0x51) brings the page's NAPLPS after one byte that says how the data is coded; the
// others (field definitions, program calls, custom text, keyword navigation) are the system's
// records, not pictures, and their bytes would read as NAPLPS controls and text.
//
// Pure byte walks on a block already in memory: no allocation, no read outside [0, length).
#pragma once

#include <cstdint>

constexpr uint32_t kObjectHeaderBytes = 18;
constexpr uint32_t kObjectLengthOffset = 13;   // the object's declared length, a Word16
constexpr uint32_t kSegmentHeaderBytes = 3;
constexpr uint8_t kPresentationDataSegment = 0x51;
constexpr uint8_t kPresentationNaplps = 0x01;   // the presentation data's coding byte for NAPLPS
constexpr int32_t kPresentationSpansMax = 64;   // spans taken; more are left undrawn

// The 16-bit length at pos, low byte first, as objects, segments and element recipes give
// theirs; the caller has made sure both bytes lie in the block.
[[nodiscard]] inline uint32_t Word16(const uint8_t* bytes, uint32_t pos) {
  return uint32_t{bytes[pos]} | (uint32_t{bytes[pos + 1]} << 8);
}

// The NAPLPS of an object: where each presentation data segment's NAPLPS lies in the file.
struct PresentationSpans {
  uint32_t start[kPresentationSpansMax];    // offset of the first NAPLPS byte in the file
  uint32_t length[kPresentationSpansMax];   // NAPLPS bytes from start, within the file
  int32_t count;                            // spans filled, 0 to kPresentationSpansMax
  uint32_t total;                           // sum of the lengths (at most the file's length)
};

// 1 when bytes[0, length) hold a Prodigy object: a printable 11-character name, an object type
// of the system's (0x00, 0x04, 0x08, 0x0C, 0x0E), a declared length past the header, and
// segments that follow one another from byte 18 to the declared length exactly. In a file cut
// short, the first segment must be whole presentation data of NAPLPS coding, and the walk
// ends at the file's end, the last segment cut with it.
// spans then lists the NAPLPS of its presentation data segments of NAPLPS coding, in file
// order (count may be 0). 0 for anything else, spans then empty.
[[nodiscard]] int32_t FindPresentationData(const uint8_t* bytes, uint32_t length,
                                           PresentationSpans* spans);
