// Prodigy objects in the faithful reading: the header and segment walk finds the presentation
// data's NAPLPS and nothing else, a load draws exactly what that NAPLPS draws (a record's 0x0C
// clears nothing, its bytes show as no text), and cut or malformed headers are read safely.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/NAPParser/prodigy_object.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

// Name ABCDEFGH, extension XYZ, sequence 0, type 08 (page element), length 32; a presentation
// data segment (51, 8 bytes, coding 01) holding a POINT; a record (04, 6 bytes) with a 0x0C.
constexpr const char* kObject =
    "41 42 43 44 45 46 47 48 58 59 5A 00 08 20 00 00 01 00 "
    "51 08 00 01 26 48 48 48 "
    "04 06 00 0C 41 42";
constexpr const char* kObjectNaplps = "26 48 48 48";
constexpr uint32_t kFirstSegmentEnd = 26;   // a cut file keeps the object from here on

constexpr const char* kHeader = "41 42 43 44 45 46 47 48 58 59 5A 00 08 ";

struct FindCase {
  const char* name;
  std::string hex;
  int32_t result;
  int32_t count;
  uint32_t start0, length0;   // the first span
  uint32_t total;
};

const FindCase kFind[] = {
    {"header, presentation data, a record with 0x0C", kObject, 1, 1, 22, 4, 4},
    {"two presentation data segments make one stream",
     std::string(kHeader) + "20 00 00 01 00 51 07 00 01 26 48 48 51 07 00 01 27 41 41", 1, 2, 22,
     3, 6},
    {"presentation data of another coding is not NAPLPS",
     std::string(kHeader) + "1A 00 00 01 00 51 08 00 02 26 48 48 48", 1, 0, 0, 0, 0},
    {"an object without presentation data", std::string(kHeader) + "18 00 00 01 00 04 06 00 0C 41 42",
     1, 0, 0, 0, 0},
    {"bytes after the declared length are not the object's",
     std::string(kHeader) + "1A 00 00 01 00 51 08 00 01 26 48 48 48 04 06 00 0C 41 42", 1, 1, 22,
     4, 4},
    {"declared length past the file's end, the last record cut",
     std::string(kHeader) + "40 00 00 01 00 51 08 00 01 26 48 48 48 04 30 00 0C 41 42", 1, 1, 22,
     4, 4},
    {"declared length past the file's end, presentation data cut",
     std::string(kHeader) + "40 00 00 01 00 51 30 00 01 26 48 48 48", 0, 0, 0, 0, 0},
    {"a record past the declared length",
     std::string(kHeader) + "1F 00 00 01 00 51 08 00 01 26 48 48 48 04 06 00 0C 41 42", 0, 0, 0,
     0, 0},
    {"a segment shorter than its own header",
     std::string(kHeader) + "20 00 00 01 00 51 02 00 01 26 48 48 48 04 06 00 0C 41 42", 0, 0, 0,
     0, 0},
    {"a declared length shorter than a header and a segment",
     std::string(kHeader) + "10 00 00 01 00 51 08 00 01 26 48 48 48 04 06 00 0C 41 42", 0, 0, 0,
     0, 0},
    {"an unprintable name",
     "01 42 43 44 45 46 47 48 58 59 5A 00 08 20 00 00 01 00 51 08 00 01 26 48 48 48 04 06 00 0C "
     "41 42",
     0, 0, 0, 0, 0},
    {"an object type the system does not have",
     "41 42 43 44 45 46 47 48 58 59 5A 00 09 20 00 00 01 00 51 08 00 01 26 48 48 48 04 06 00 0C "
     "41 42",
     0, 0, 0, 0, 0},
    // Printable from its first byte: a 7-bit page reads like a name and a huge length.
    {"a 7-bit page of hatched polygons",
     "23 58 37 40 40 40 40 70 50 40 45 40 78 61 7A 37 40 40 40 40 70 50 40 45 40 78 61 7A", 0, 0, 0,
     0, 0},
    {"an 8-bit page opening with DOMAIN", "A1 C8 C0 C0 C9 A4 C0 C0 C0 A9 C8 C8 C8 A9 C8 C8 C8 A6 C8 C8 C8 C8",
     0, 0, 0, 0, 0},
};

// Two hex digits of a byte.
std::string Hex2(uint32_t b) {
  const char* digits = "0123456789ABCDEF";
  return std::string{digits[(b >> 4) & 0xF], digits[b & 0xF]};
}

// The bytes in a block of exactly their size, so a read past the end is caught by ASan.
std::unique_ptr<uint8_t[]> ExactCopy(const std::vector<uint8_t>& bytes) {
  auto block = std::make_unique<uint8_t[]>(bytes.size() > 0 ? bytes.size() : 1);
  for (size_t i = 0; i < bytes.size(); ++i) block[i] = bytes[i];
  return block;
}

TEST(ProdigyObject, FindsThePresentationData) {
  for (const FindCase& c : kFind) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Hex(c.hex);
    const auto block = ExactCopy(bytes);
    PresentationSpans spans{};
    EXPECT_EQ(FindPresentationData(block.get(), uint32_t(bytes.size()), &spans), c.result);
    EXPECT_EQ(spans.count, c.count);
    EXPECT_EQ(spans.total, c.total);
    if (c.count > 0) {
      EXPECT_EQ(spans.start[0], c.start0);
      EXPECT_EQ(spans.length[0], c.length0);
    }
  }
}

TEST(ProdigyObject, TakesAtMostTheSpanLimit) {
  std::string hex = kHeader;
  const int32_t segments = kPresentationSpansMax + 3;
  const uint32_t length = 18 + 5 * segments;
  hex += Hex2(length & 0xFF) + " " + Hex2(length >> 8) + " 00 01 00";
  for (int32_t i = 0; i < segments; ++i) hex += " 51 05 00 01 26";
  const std::vector<uint8_t> bytes = Hex(hex);
  PresentationSpans spans{};
  EXPECT_EQ(FindPresentationData(bytes.data(), uint32_t(bytes.size()), &spans), 1);
  EXPECT_EQ(spans.count, kPresentationSpansMax);
  EXPECT_EQ(spans.total, uint32_t(kPresentationSpansMax));
}

// Every prefix of the object: a header cut anywhere, segments cut anywhere.
TEST(ProdigyObject, EveryPrefixIsReadInBounds) {
  const std::vector<uint8_t> whole = Hex(kObject);
  for (size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(testing::Message() << n << " bytes");
    const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(n));
    const auto block = ExactCopy(prefix);
    PresentationSpans spans{};
    const int32_t found = FindPresentationData(block.get(), uint32_t(n), &spans);
    EXPECT_EQ(found, n >= kFirstSegmentEnd ? 1 : 0);
    EXPECT_EQ(spans.count, found);
  }
}

std::string FaithfulDump(const std::vector<uint8_t>& bytes, const char* profile) {
  const ReadingScope faithful("faithful", profile);
  const LoadOutcome out = RunLoad(Entry::kVector, bytes);
  EXPECT_EQ(out.result, 1);
  return out.dump;
}

// The object draws what its NAPLPS draws in the Prodigy profile: its record's 0x0C clears
// nothing and its record's bytes show as no text.
TEST(ProdigyObject, LoadDrawsOnlyThePresentationData) {
  const std::string naplps = FaithfulDump(Hex(kObjectNaplps), "prodigy");
  ASSERT_NE(naplps, "");
  EXPECT_EQ(FaithfulDump(Hex(kObject), nullptr), naplps) << "the profile guessed from the header";
  EXPECT_EQ(FaithfulDump(Hex(kObject), "prodigy"), naplps);
  // The plain profile reads every byte, the record's screen clear and text too.
  EXPECT_NE(FaithfulDump(Hex(kObject), "plain"), FaithfulDump(Hex(kObjectNaplps), "plain"));
  EXPECT_TRUE(NoLiveBlocks());
}

TEST(ProdigyObject, EveryPrefixLoads) {
  const std::vector<uint8_t> whole = Hex(kObject);
  const ReadingScope faithful("faithful");
  for (size_t n = 1; n <= whole.size(); ++n) {
    SCOPED_TRACE(testing::Message() << n << " bytes");
    const std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(n));
    EXPECT_EQ(RunLoad(Entry::kVector, prefix).result, 1);
    EXPECT_EQ(RunLoad(Entry::kInfo, prefix).result, 1);
    EXPECT_TRUE(NoLiveBlocks());
  }
}

}  // namespace
