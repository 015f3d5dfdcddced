// Text runs: every byte value as the byte after a character (terminator or character), the
// character mapping, CR LF counting, the (k + 1) advance, the end of the file inside a run,
// int32 wrap of the advance, growth by one character per character, and failures.
#include <gtest/gtest.h>

#include <string>

#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#include "tests/support/nap_test_support.h"

namespace {

std::u16string TextOf(const DrawingRig& d, int32_t i) {
  const TextRecord* r = d.Object<TextRecord>(i);
  return r->text == nullptr ? u"<null>" : std::u16string(r->text);
}

struct TextCase {
  const char* name;
  const char* hex;        // the byte that starts the run first
  double charWidth;
  double charHeight;
  int32_t result;
  uint32_t position;      // readPosition afterwards: the last character taken
  const char16_t* text;   // the object's string, or nullptr for no object
  int32_t dx, dy;         // moves of the current point
};

const TextCase kRuns[] = {
    {"three characters: advance of k + 1 widths", "0F 41 42 43 0E", 8, 10, kNapOk, 3, u"ABC",
     32, 0},
    {"one character", "0F 41 0E", 8, 10, kNapOk, 1, u"A", 16, 0},
    {"empty run", "0F 0E", 8, 10, kNapOk, 0, nullptr, 0, 0},
    {"empty run before an 8-bit opcode", "0F A4 40 40 40", 8, 10, kNapOk, 0, nullptr, 0, 0},
    {"HT starts a run and is not part of it", "09 41 0E", 8, 10, kNapOk, 1, u"A", 16, 0},
    {"8-bit SI starts a run", "8F 41 0E", 8, 10, kNapOk, 1, u"A", 16, 0},
    {"HT inside a run is a space", "0F 41 09 42 0E", 8, 10, kNapOk, 3, u"A B", 32, 0},
    {"8-bit HT inside a run is a space", "0F 41 89 42 0E", 8, 10, kNapOk, 3, u"A B", 32, 0},
    {"7-bit opcodes are characters", "0F 24 30 39 3F 20 0E", 8, 10, kNapOk, 5, u"$09? ", 48, 0},
    {"high bytes map to U+0080-U+00FF", "0F E9 AF 80 FF 0E", 8, 10, kNapOk, 4,
     u"\u00E9\u00AF\u0080\u00FF", 40, 0},
    {"C0 bytes other than SO and SUB are stored", "0F 07 1F 41 0E", 8, 10, kNapOk, 3,
     u"\u0007\u001FA", 32, 0},
    {"CR LF: one line down", "0F 41 0D 0A 42 0E", 8, 10, kNapOk, 4, u"A\r\nB", 0, -20},
    {"two CR LF pairs", "0F 41 0D 0A 42 0D 0A 43 0E", 8, 10, kNapOk, 7, u"A\r\nB\r\nC", 0,
     -30},
    {"LF CR is no line break", "0F 41 0A 0D 42 0E", 8, 10, kNapOk, 4, u"A\n\rB", 40, 0},
    {"LF first in the run does not count", "0F 0A 41 0E", 8, 10, kNapOk, 2, u"\nA", 24, 0},
    {"CR HT LF does not count", "0F 0D 09 0A 0E", 8, 10, kNapOk, 3, u"\r \n", 32, 0},
    {"CR CR LF counts once", "0F 0D 0D 0A 0E", 8, 10, kNapOk, 3, u"\r\r\n", 0, -20},
    {"CR LF at the start of the run", "0F 0D 0A 0E", 8, 10, kNapOk, 2, u"\r\n", 0, -20},
    {"no TEXT yet: the point stays", "0F 41 42 0E", 0, 0, kNapOk, 2, u"AB", 0, 0},
    {"field 12 x 7", "0F 41 42 43 44 0E", 7, 12, kNapOk, 4, u"ABCD", 35, 0},
    {"ended by SUB", "0F 41 1A 42", 8, 10, kNapOk, 1, u"A", 16, 0},
    {"ended by 0xD5", "0F 41 D5 42", 8, 10, kNapOk, 1, u"A", 16, 0},
    {"ended by 0xA4", "0F 41 A4 40 40 40", 8, 10, kNapOk, 1, u"A", 16, 0},
    {"ended by 0x8F", "0F 41 8F 42 0E", 8, 10, kNapOk, 1, u"A", 16, 0},
    {"ended by 0x9B", "0F 41 9B 42", 8, 10, kNapOk, 1, u"A", 16, 0},
    // The file ends inside the run: nothing is added; the position rests on the last byte.
    {"file ends inside the run", "0F 41 42", 8, 10, kNapIncomplete, 2, nullptr, 0, 0},
    {"file ends right after SI", "0F", 8, 10, kNapIncomplete, 0, nullptr, 0, 0},
    {"file ends after CR LF", "0F 41 0D 0A", 8, 10, kNapIncomplete, 3, nullptr, 0, 0},
};

TEST(CollectText, Runs) {
  for (const TextCase& c : kRuns) {
    SCOPED_TRACE(c.name);
    {
      HandlerRig rig(Hex(c.hex));
      NapContext* ctx = rig.ctx();
      ctx->text->charWidth = c.charWidth;
      ctx->text->charHeight = c.charHeight;
      ctx->currentX = 100;
      ctx->currentY = 200;
      EXPECT_EQ(CollectText(rig.in(), rig.bytes(), ctx), c.result);
      EXPECT_EQ(rig.in()->readPosition, c.position);
      EXPECT_EQ(ctx->currentX, 100 + c.dx);
      EXPECT_EQ(ctx->currentY, 200 + c.dy);
      if (c.text == nullptr) {
        EXPECT_EQ(rig.drawing().ObjectCount(), 0);
      } else {
        ASSERT_EQ(rig.drawing().ObjectCount(), 1);
        ASSERT_EQ(rig.drawing().TypeOf(0), kObjectText);
        EXPECT_EQ(TextOf(rig.drawing(), 0), std::u16string(c.text));
        // The object sits at the current point before the move.
        const TextRecord* r = rig.drawing().Object<TextRecord>(0);
        EXPECT_EQ(r->position.x, 100.0);
        EXPECT_EQ(r->position.y, 200.0 + c.charHeight);
      }
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// Every byte value after one character: either it ends the run (and is not taken) or it is
// taken as a character, mapped.
TEST(CollectText, EveryByteEndsTheRunOrIsACharacter) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << b);
    const bool ends = b == 0x0E || b == 0x1A || b == 0xD5 || b == 0x8E || b == 0x8F ||
                      b == 0x9A || b == 0x9B || (b >= 0xA0 && b <= 0xBF && b != 0xAF);
    std::vector<uint8_t> bytes = {0x0F, 0x41, static_cast<uint8_t>(b), 0x0E};
    {
      HandlerRig rig(bytes);
      EXPECT_EQ(CollectText(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
      EXPECT_EQ(rig.in()->readPosition, ends ? 1u : 2u);
      ASSERT_EQ(rig.drawing().ObjectCount(), 1);
      const char16_t* text = rig.drawing().Object<TextRecord>(0)->text;
      EXPECT_EQ(text[0], u'A');
      if (ends) {
        EXPECT_EQ(text[1], u'\0');
      } else {
        const char16_t want = (b == 0x09 || b == 0x89) ? u' ' : static_cast<char16_t>(b);
        EXPECT_EQ(text[1], want);
        // After a NUL the kernel's copy has already ended.
        if (b != 0) {
          EXPECT_EQ(text[2], u'\0');
        }
      }
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// NUL is taken like any byte that does not end the run: it counts for the advance, though the
// string handed over then ends there for its readers.
TEST(CollectText, NulIsTakenAsACharacter) {
  {
    HandlerRig rig(Hex("0F 00 41 00 0E"));
    rig.ctx()->text->charWidth = 8;
    ASSERT_EQ(CollectText(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.in()->readPosition, 3u);
    EXPECT_EQ(rig.ctx()->currentX, 32);
    ASSERT_EQ(rig.drawing().ObjectCount(), 1);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// The advance is formed through int64 and wraps modulo 2^32 when it leaves the int32 range.
TEST(CollectText, AdvanceWrapsModulo2To32) {
  {
    HandlerRig rig(Hex("0F 41 42 43 0E"));
    rig.ctx()->text->charWidth = 8;
    rig.ctx()->currentX = INT32_MAX - 5;
    ASSERT_EQ(CollectText(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->currentX, INT32_MIN + 26);
  }
  {
    HandlerRig rig(Hex("0F 41 0D 0A 0E"));
    rig.ctx()->text->charHeight = 16;
    rig.ctx()->currentY = INT32_MIN + 5;
    ASSERT_EQ(CollectText(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->currentY, INT32_MAX - 26);
  }
  {
    // A field far beyond int32: (k + 1) x width = 3 x 2^32 + 3 wraps to 3.
    HandlerRig rig(Hex("0F 41 42 0E"));
    rig.ctx()->text->charWidth = 4294967297.0;
    rig.ctx()->currentX = 10;
    ASSERT_EQ(CollectText(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->currentX, 13);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// One allocation for the string, then one resize for each character taken.
TEST(CollectText, GrowsByOneCharacterPerCharacter) {
  CvSetResizePattern(1);   // a grown tail is 0xA5, so a missing terminator would show
  for (int32_t k = 0; k <= 5; ++k) {
    SCOPED_TRACE(testing::Message() << k << " characters");
    std::vector<uint8_t> bytes = {0x0F};
    for (int32_t i = 0; i < k; ++i) bytes.push_back(static_cast<uint8_t>(0x61 + i));
    bytes.push_back(0x0E);
    {
      HandlerRig rig(bytes);
      CvLedgerResetCounts();
      VxForceResult(kVxOpObjectAdd, 1, -7);   // keep the builder out of the count
      const int32_t r = CollectText(rig.in(), rig.bytes(), rig.ctx());
      VxForceResult(0, 0, 0);
      EXPECT_EQ(r, k == 0 ? kNapOk : -7);
      EXPECT_EQ(CvLedgerAllocationCount(), IfCounted(1 + k));
    }
    {
      HandlerRig rig(bytes);
      ASSERT_EQ(CollectText(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
      if (k > 0) {
        EXPECT_EQ(TextOf(rig.drawing(), 0), std::u16string(u"abcde").substr(0, k));
      }
    }
  }
  CvSetResizePattern(0);
  EXPECT_TRUE(NoLiveBlocks());
}

// Failing the first allocation or the growth for any character: -1, no object, the current
// point stays, and readPosition rests on the last character stored before the failure.
TEST(CollectText, AllocationFailureSweep) {
  const std::vector<uint8_t> bytes = Hex("0F 41 42 0D 0A 43 0E");
  for (int64_t k = 1;; ++k) {
    SCOPED_TRACE(testing::Message() << "failing allocation " << k);
    bool hit = false;
    {
      HandlerRig rig(bytes);
      rig.ctx()->text->charHeight = 10;
      CvLedgerResetCounts();
      CvFailAllocationAt(k);
      const int32_t r = CollectText(rig.in(), rig.bytes(), rig.ctx());
      hit = CvLedgerAllocationCount() >= k;
      CvFailAllocationAt(0);
      if (hit) {
        EXPECT_EQ(r, kNapNoMemory);
        EXPECT_EQ(rig.in()->readPosition, static_cast<uint32_t>(k > 1 ? k - 2 : 0));
        EXPECT_EQ(rig.drawing().ObjectCount(), 0);
        EXPECT_EQ(rig.ctx()->currentY, 0);
      } else {
        EXPECT_EQ(r, kNapOk);
        EXPECT_EQ(rig.ctx()->currentY, -20);
      }
    }
    EXPECT_TRUE(NoLiveBlocks());
    if (!hit) break;
    ASSERT_LT(k, 20);
  }
}

TEST(CollectText, BuilderFailureIsReturnedAndThePointStays) {
  {
    HandlerRig rig(Hex("0F 41 42 0E"));
    rig.ctx()->text->charWidth = 8;
    VxForceResult(kVxOpObjectAdd, 1, -7);
    EXPECT_EQ(CollectText(rig.in(), rig.bytes(), rig.ctx()), -7);
    VxForceResult(0, 0, 0);
    EXPECT_EQ(rig.ctx()->currentX, 0);
    EXPECT_EQ(rig.in()->readPosition, 2u);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// Through the driver: the byte that ends a run is dispatched next.
TEST(CollectText, ThroughTheDriver) {
  {
    // Ended by 0xA4: the text first, then POINT SET ABS (8-bit operands) moves the point.
    ParseRig rig(Hex("0F 41 42 A4 C0 C8 C6"));
    ASSERT_EQ(rig.drawing().ObjectCount(), 1);
    EXPECT_EQ(TextOf(rig.drawing(), 0), u"AB");
    EXPECT_EQ(rig.ctx()->currentX, 8);
    EXPECT_EQ(rig.ctx()->currentY, 6);
  }
  {
    // Ended by 0x8F, which starts the next run.
    ParseRig rig(Hex("0F 41 8F 42 0E"));
    ASSERT_EQ(rig.drawing().ObjectCount(), 2);
    EXPECT_EQ(TextOf(rig.drawing(), 0), u"A");
    EXPECT_EQ(TextOf(rig.drawing(), 1), u"B");
  }
  {
    // A run still open at the end of the file adds nothing.
    ParseRig rig(Hex("24 40 48 46 0F 41 42"));
    EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    EXPECT_EQ(rig.ctx()->currentX, 8);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// Every prefix of every fixture of the table loads through the driver without a leak; a
// prefix that cuts a run short adds no text for it.
TEST(CollectText, EveryPrefixOfEachFixture) {
  for (const TextCase& c : kRuns) {
    const std::vector<uint8_t> whole = Hex(c.hex);
    for (size_t n = 0; n <= whole.size(); ++n) {
      SCOPED_TRACE(testing::Message() << c.name << ", first " << n << " bytes");
      {
        ParseRig rig(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_EQ(rig.result(), kNapOk);
        if (c.text != nullptr) {
          // The run ends at position + 1: cut before it, the run meets the end of the file.
          const size_t end = c.position + 1;
          EXPECT_EQ(rig.drawing().ObjectCount() > 0, n > end);
        }
      }
      ASSERT_TRUE(NoLiveBlocks());
    }
  }
}

}  // namespace
