// The size and colour arguments of nap: --size WxH or W, --background.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "cli/color_arg.h"
#include "cli/size_arg.h"

namespace {

// Two table-driven tests feed argument text to ParseSize and ParseColor and compare the verdict
// first, then the parsed values on success or a fragment of the error on refusal. Rows are
// independent of each other.
struct SizeCase {
  const char* text;
  bool ok;
  int32_t width, height;   // height 0: width only
};

TEST(CliSize, ParsesSizesAndWidths) {
  // The third row spells the multiplication sign in UTF-8, split from "500" because 5 would extend
  // the hex escape. The largest int32_t is accepted, and a longer number is refused rather than
  // wrapped.
  const SizeCase cases[] = {
      {"640x500", true, 640, 500}, {"640X500", true, 640, 500}, {"640\xC3\x97" "500", true, 640, 500},
      {"640", true, 640, 0},       {"1", true, 1, 0},           {"2147483647", true, 2147483647, 0},
      {"0", false, 0, 0},          {"-5", false, 0, 0},         {"640x", false, 0, 0},
      {"x500", false, 0, 0},       {"", false, 0, 0},           {" 640", false, 0, 0},
      {"640 ", false, 0, 0},       {"6e2", false, 0, 0},        {"99999999999", false, 0, 0},
      {"10x10x10", false, 0, 0},   {"+640", false, 0, 0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.text);
    // No accepted row expects -1, so an output left unwritten shows up, including the height 0 of
    // a lone width.
    int32_t width = -1;
    int32_t height = -1;
    std::string error;
    ASSERT_EQ(napcli::ParseSize(c.text, width, height, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    } else {
      EXPECT_NE(error.find("is not WIDTHxHEIGHT or WIDTH"), std::string::npos) << error;
    }
  }
}

struct ColorCase {
  const char* text;
  bool ok;
  // Red sits in the low byte, so "123456" reads back as 0x563412. Short forms double each digit:
  // "#f80" is ff, 88, 00, hence 0x0088FF.
  uint32_t word;   // (blue << 16) | (green << 8) | red
};

TEST(CliSize, ParsesBackgroundColours) {
  const ColorCase cases[] = {
      {"#ff0000", true, 0x0000FF}, {"#00ff00", true, 0x00FF00}, {"#0000ff", true, 0xFF0000},
      {"123456", true, 0x563412},  {"#ABCDEF", true, 0xEFCDAB}, {"#fff", true, 0xFFFFFF},
      {"#f80", true, 0x0088FF},    {"white", true, 0xFFFFFF},   {"black", true, 0},
      {"gray", true, 0x808080},    {"#12345", false, 0},        {"#gg0000", false, 0},
      {"", false, 0},              {"red", false, 0},           {"#1234567", false, 0},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Has bits above the 24 colour bits, so it cannot equal an expected word.
    uint32_t word = 0xDEADBEEF;
    std::string error;
    ASSERT_EQ(napcli::ParseColor(c.text, word, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(word, c.word);
    }
    if (!c.ok) {
      EXPECT_NE(error.find("is not a colour"), std::string::npos);
    }
  }
}

}  // namespace
