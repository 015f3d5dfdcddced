// 8-bit coded files: picture instructions 0xA0-0xBF with operands 0xC0-0xFF and captions as
// plain GL bytes. The driver decides the coding from the bytes it meets; 7-bit files and files
// that meet an SO first keep the 7-bit reading byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "Common/NAPParser/parse_nap.h"
#include "Common/nap_status.h"
#include "tests/support/nap_test_support.h"

namespace {

struct Case {
  const char* name;
  const char* hex;
  const char* dump;   // the drawing, one line per object
};

// Pens are black unless the case sets a colour; the dump prints the colour word.
const Case kCases[] = {
    {"a caption with commas, digits and a full stop is one text object",
     "BE F4 \"BUSINESS NEWS, 1-800.\" 9A",
     "text (0,0) h0 align0 \"BUSINESS NEWS, 1-800.\" pen #00FF70 w1 m1 s2\n"},
    {"an 8-bit LINE REL counts only its C0-FF operands; the GL bytes after it are text",
     "A9 C0 C8 C0 \"ABC\" 9A",
     "polyline 2 (0,0) (8,0) pen #000000 w1 m1 s0\n"
     "text (8,0) h0 align0 \"ABC\" pen #000000 w1 m1 s2\n"},
    {"0x3C after SELECT COLOR is the character <, not SET COLOR", "BE F4 \"<AB\" 9A",
     "text (0,0) h0 align0 \"<AB\" pen #00FF70 w1 m1 s2\n"},
    {"0xAF 0x7A is passed over and 0x7A starts the text", "A4 C0 C0 C0 AF 7A 41 9A",
     "text (0,0) h0 align0 \"zA\" pen #000000 w1 m1 s2\n"},
    {"a caption at the very end of the file is kept", "A4 C0 C0 C0 \"END\"",
     "text (0,0) h0 align0 \"END\" pen #000000 w1 m1 s2\n"},
    {"an ESC sequence ends the run and is passed over", "A4 C0 C0 C0 \"AB\" 1B 28 42 \"CD\" 9A",
     "text (0,0) h0 align0 \"AB\" pen #000000 w1 m1 s2\n"
     "text (0,0) h0 align0 \"CD\" pen #000000 w1 m1 s2\n"},
    {"an ESC with intermediates but no final byte", "A4 C0 C0 C0 1B 21 21", ""},
    {"C1 controls end a GL run and are not text", "A4 C0 C0 C0 \"AB\" 86 C6 \"C\"",
     "text (0,0) h0 align0 \"AB\" pen #000000 w1 m1 s2\n"
     "text (0,0) h0 align0 \"C\" pen #000000 w1 m1 s2\n"},
    {"a defining SELECT COLOR takes 0xBC", "BE C5 BC FF FF FF BE C5 A4 C0 C0 C0 \"W\"",
     "text (0,0) h0 align0 \"W\" pen #FFFFFF w1 m1 s2\n"},
    {"SI-started runs keep their rules but ESC ends them", "A4 C0 C0 C0 0F \"AB\" 1B 7E \"C\"",
     "text (0,0) h0 align0 \"AB\" pen #000000 w1 m1 s2\n"
     "text (0,0) h0 align0 \"C\" pen #000000 w1 m1 s2\n"},
    {"SI-started run in an 8-bit file: the end of the file still drops it",
     "A4 C0 C0 C0 0F \"AB\"", ""},
    {"a 7-bit file reads as before: SI text SO, then a 7-bit ARC", "0F \"A,B\" 0E 2C 40 40 40",
     "text (0,0) h0 align0 \"A,B\" pen #000000 w1 m1 s2\n"
     "circle c(0,0) r0 pen #000000 w1 m1 s0 brush none\n"},
    {"SO before the first 8-bit opcode keeps the 7-bit reading", "0E A4 C0 C0 C0 30 41 41 41",
     "rect (0,0)-(0,73) pen #000000 w1 m1 s0 brush none\n"},
    {"0xAF 0x7A does not switch to the 8-bit reading", "AF 7A 30 41 41 41",
     "rect (0,0)-(0,73) pen #000000 w1 m1 s0 brush none\n"},
    {"an SO in an 8-bit file switches back to the 7-bit reading for good",
     "A4 C0 C0 C0 0E 30 41 41 41 A4 C0 C0 C0 30 41 41 41",
     "rect (0,0)-(0,73) pen #000000 w1 m1 s0 brush none\n"
     "rect (0,0)-(0,73) pen #000000 w1 m1 s0 brush none\n"},
};

TEST(EightBit, Streams) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      ParseRig rig(Hex(c.hex));
      EXPECT_EQ(rig.result(), kNapOk);
      EXPECT_EQ(rig.drawing().Dump(), c.dump);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST(EightBit, CaptionBytesChangeNoDrawingState) {
  // "!" would be DOMAIN and "," an ARC in the 7-bit reading.
  ParseRig rig(Hex("A4 C0 C0 C0 \"Hi! 1, 2.\" 9A A4 C0 C0 C0"));
  EXPECT_EQ(rig.ctx()->multiValueLength, 3);
  EXPECT_EQ(rig.ctx()->singleValueLength, 1);
  EXPECT_EQ(rig.ctx()->penWidth, 1);
  ASSERT_EQ(rig.drawing().ObjectCount(), 1);
  EXPECT_EQ(rig.drawing().TypeOf(0), kObjectText);
}

TEST(EightBit, GlRunGrowsOneCharacterAtATime) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  // Allocations of the parse: input record, text attributes, byte block, then the run's string
  // and one growth for each character, the first (A) included. A failure drops the characters
  // taken so far; the walk resumes after the last one taken, where a new run begins.
  const std::vector<uint8_t> bytes = Hex("A4 C0 C0 C0 \"ABC\" 9A");
  const struct {
    int64_t failAt;
    const char* text;
  } kFailures[] = {{4, "BC"}, {5, "BC"}, {6, "BC"}, {7, "C"}, {8, "ABC"}};
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.failAt);
    DrawingRig drawing;
    MemoryFile file(bytes);
    auto* ctx = static_cast<NapContext*>(BlockAlloc(kNapContextBytes, 1, __LINE__, u"tests"));
    ctx->drawing = drawing.get();
    CvFailAllocationAt(c.failAt);
    EXPECT_EQ(ParseNap(file.handle(), ctx), kNapOk);
    CvFailAllocationAt(0);
    ASSERT_EQ(drawing.ObjectCount(), 1);
    EXPECT_EQ(drawing.Dump(),
              "text (0,0) h0 align0 \"" + std::string(c.text) + "\" pen #000000 w1 m1 s2\n");
    (void)BlockFree(ctx, __LINE__, u"tests");
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST(EightBit, TextAdvanceCountsTheFirstCharacter) {
  // TEXT with a character field of 8 x 10, then a caption of three characters: x moves by
  // (3 + 1) x 8.
  ParseRig rig(Hex("A2 C0 C0 C0 C9 C2 A4 C0 C0 C0 \"ABC\" 9A"));
  ASSERT_EQ(rig.drawing().ObjectCount(), 1);
  EXPECT_EQ(rig.ctx()->currentX, 32);
}

}  // namespace
