// The faithful reading's words (Common/NAPDesc/faithful_text_sink.h), through whole vector
// loads of small inline streams into a drawing that listens: each character's Unicode (G0,
// G2's symbols and its accents composed onto the next letter, mosaic and DRCS markers, JIS
// bytes), its field and place, the clears; and that listening changes no object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

LoadOutcome Listen(const char* reading, const std::string& hex, bool listen = true) {
  const ReadingScope scope(reading);
  LoadOptions options;
  options.listenForText = listen;
  LoadOutcome out = RunLoad(Entry::kVector, Hex(hex), options);
  EXPECT_EQ(out.result, 1);
  return out;
}

std::vector<const TextEventRecord*> Characters(const LoadOutcome& out) {
  std::vector<const TextEventRecord*> chars;
  for (const TextEventRecord& r : out.texts) {
    if (r.kind == kTextEventCharacter) chars.push_back(&r);
  }
  return chars;
}

struct CharacterCase {
  const char* what;
  const char* hex;
  uint32_t codepoint;   // of the last character reported
  uint32_t mark;
  int32_t set;
};

TEST(TextSink, EachSetDecodesToUnicode) {
  const CharacterCase cases[] = {
      {"G0 ASCII", "0F \"Hi\"", 'i', 0, kTextSetPrimary},
      {"G2 acute onto e", "0F \"caf\" 19 42 \"e\"", 0x00E9, 0, kTextSetPrimary},
      {"G2 diaeresis onto u", "0F 19 48 \"u\"", 0x00FC, 0, kTextSetPrimary},
      {"G2 cedilla onto C", "0F 19 4B \"C\"", 0x00C7, 0, kTextSetPrimary},
      {"G2 caron onto q: no letter, a mark", "0F 19 4F \"q\"", 'q', 0x030C, kTextSetPrimary},
      {"G2 acute alone on a space", "0F 19 42 \" \"", 0x00B4, 0, kTextSetPrimary},
      {"G2 pound", "0F 19 23", 0x00A3, 0, kTextSetSupplementary},
      {"G2 degree", "0F 19 30", 0x00B0, 0, kTextSetSupplementary},
      {"G2 sharp s", "0F 19 7B", 0x00DF, 0, kTextSetSupplementary},
      {"mosaic top left cell", "0F 1D 21", 0x1FB00, 0, kTextSetMosaic},
      {"mosaic all cells", "0F 1D 7F", 0x2588, 0, kTextSetMosaic},
      {"mosaic left column", "0F 1D 35", 0x258C, 0, kTextSetMosaic},
      {"DRCS, undefined: a marker still", "0F 1B 2B 7B 1D \"A\"", 0xFFFC, 0, kTextSetDrcs},
      {"an unknown designation keeps G0 as it was", "0F 1B 28 21 40 \"A\"", 'A', 0, kTextSetPrimary},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadOutcome out = Listen("faithful", c.hex);
    const auto chars = Characters(out);
    ASSERT_FALSE(chars.empty());
    EXPECT_EQ(chars.back()->codepoint, c.codepoint);
    EXPECT_EQ(chars.back()->mark, c.mark);
    EXPECT_EQ(chars.back()->set, c.set);
  }
}

TEST(TextSink, AnAccentTakesNoPlaceOfItsOwn) {
  const LoadOutcome out = Listen("faithful", "0F \"caf\" 19 42 \"e!\"");
  const auto chars = Characters(out);
  ASSERT_EQ(chars.size(), 5u);   // c a f é !
  EXPECT_EQ(chars[3]->codepoint, 0x00E9u);
  EXPECT_DOUBLE_EQ(chars[3]->x - chars[2]->x, chars[2]->x - chars[1]->x);
}

TEST(TextSink, JisBytesAreReportedAsJis) {
  // ESC $ + @ puts JIS C 6226 into G3, LS3 invokes it: 0x23 0x49 codes a full-width I, drawn
  // in one field and reported once with both bytes.
  const LoadOutcome out = Listen("faithful", "0F 1B 24 2B 40 1B 6F 23 49");
  const auto chars = Characters(out);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0]->set, kTextSetJis);
  EXPECT_EQ(chars[0]->code, 0x2349);
  // Another multi-byte set is drawn alike but is no JIS.
  const LoadOutcome otherOut = Listen("faithful", "0F 1B 24 2B 41 1B 6F 23 49");
  const auto other = Characters(otherOut);
  ASSERT_EQ(other.size(), 2u);
  EXPECT_EQ(other[0]->set, kTextSetOther);
}

TEST(TextSink, PlaceFieldPathAndColour) {
  const LoadOutcome out = Listen("faithful", "0F \"AB\"");
  const auto chars = Characters(out);
  ASSERT_EQ(chars.size(), 2u);
  const TextEventRecord& a = *chars[0];
  EXPECT_EQ(a.recordSize, kTextEventRecordBytes);
  EXPECT_DOUBLE_EQ(a.width, 2048.0 / 40);   // the power-up field
  EXPECT_DOUBLE_EQ(a.height, 2048.0 * 5 / 128);
  EXPECT_DOUBLE_EQ(chars[1]->x - a.x, a.width);
  EXPECT_DOUBLE_EQ(a.box[0], a.x);
  EXPECT_DOUBLE_EQ(a.box[2] - a.box[0], a.width);
  EXPECT_DOUBLE_EQ(a.box[3] - a.box[1], a.height);
  EXPECT_GE(a.box[3], 1500.0);   // the first row, at the top of the display
  EXPECT_EQ(a.path, 0);
  EXPECT_EQ(a.rotation, 0);
  EXPECT_EQ(a.color, 0xFFFFFFu);   // white at power-up
  EXPECT_GT(chars[1]->objects, a.objects);   // A's strokes came before B's
}

TEST(TextSink, ClearsAndScrollsAreReported) {
  struct Case {
    const char* what;
    const char* hex;
    int32_t kind;
  };
  const Case cases[] = {
      {"CS", "0F \"A\" 0C \"B\"", kTextEventClear},
      {"RESET's screen bits", "0F \"A\" 0E 20 48 40 0F \"B\"", kTextEventClear},
      // SCROLL ON, then line feeds past the last row.
      {"a scroll", "0F 1B 57 \"A\" 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A \"B\"",
       kTextEventScroll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadOutcome out = Listen("faithful", c.hex);
    bool found = false;
    for (const TextEventRecord& r : out.texts) found = found || r.kind == c.kind;
    EXPECT_TRUE(found);
    ASSERT_GE(out.texts.size(), 3u);
    EXPECT_EQ(out.texts.front().codepoint, 'A');
    EXPECT_EQ(out.texts.back().codepoint, 'B');
  }
}

TEST(TextSink, ADrcsBodyDrawsIntoItsBitmapNotOnTheScreen) {
  // DEF DRCS of 0x21 whose body writes an X, END, then a Y on the screen.
  const LoadOutcome out = Listen("faithful", "0E 1B 43 21 0F \"X\" 0E 1B 45 0F \"Y\"");
  const auto chars = Characters(out);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0]->codepoint, 'Y');
}

TEST(TextSink, NobodyListeningNothingKeptAndTheObjectsAlike) {
  const char* streams[] = {
      "0F \"caf\" 19 42 \"e\" 1D 21 0C \"B\"",
      "0F 1B 57 \"A\" 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A 0A \"B\"",
      "0F 1B 24 2B 40 1B 6F 23 49",
  };
  for (const char* hex : streams) {
    SCOPED_TRACE(hex);
    const LoadOutcome heard = Listen("faithful", hex);
    const LoadOutcome unheard = Listen("faithful", hex, false);
    EXPECT_FALSE(heard.texts.empty());
    EXPECT_TRUE(unheard.texts.empty());
    EXPECT_EQ(heard.dump, unheard.dump);
  }
  // The compatible reading has text objects of its own and reports nothing.
  EXPECT_TRUE(Listen("compatible", "0F \"Hi\"").texts.empty());
}

}  // namespace
