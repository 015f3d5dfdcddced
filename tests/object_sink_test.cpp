// The object sink (Common/NAPDesc/object_sink.h) as a seam: a parse handed a sink of its own
// gives every object of its drawing to it, the count sink counts what the drawing adds, a DEF
// DRCS body's shapes go to the character's cells and the sink in force comes back after the
// body, and the scroll tee hands every record on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/scroll_tee.h"
#include "Common/NAPDraw/count_sink.h"
#include "Common/NAPParser/parse_nap.h"
#include "Common/nap/reading_choice.h"
#include "Common/nap_status.h"
#include "platform/object_records.h"
#include "tests/support/nap_test_support.h"

namespace {

// A sink that notes each record's kind and hands it to the drawing.
struct Recorder {
  std::vector<uint32_t> types;
  int32_t clears = 0;
};

int32_t PutRecorded(void* opaque, NapContext* ctx, uint32_t type, void* record, int64_t work) {
  static_cast<Recorder*>(opaque)->types.push_back(type);
  return kDrawingSink.put(kDrawingSink.opaque, ctx, type, record, work);
}

int32_t ClearRecorded(void* opaque, NapContext* ctx) {
  ++static_cast<Recorder*>(opaque)->clears;
  return kDrawingSink.clear(kDrawingSink.opaque, ctx);
}

bool RecorderFull(void* /*opaque*/, NapContext* ctx) {
  return kDrawingSink.full(kDrawingSink.opaque, ctx);
}

NapObjectSink RecordingSink(Recorder* r) {
  return {PutRecorded, ClearRecorded, RecorderFull, r, 1, 1};
}

// ParseNap over the bytes in a reading, with sink in force from the start (null: the
// drawing's). The drawing's object count, and whether the same sink was in force after.
struct Parsed {
  int32_t result = 0;
  int32_t drawn = 0;
  bool sinkBack = false;
};

Parsed ParseInto(const std::string& hex, const char* reading, NapObjectSink* sink) {
  const ReadingScope scope(reading);
  DrawingRig drawing;
  auto* ctx = static_cast<NapContext*>(BlockAlloc(kNapContextBytes, 1, __LINE__, u"tests"));
  EXPECT_NE(ctx, nullptr);
  Parsed p;
  if (ctx == nullptr) return p;
  ChooseReading(ctx);
  ctx->drawing = drawing.get();
  ctx->objects = sink;
  {
    MemoryFile file(Hex(hex));
    p.result = ParseNap(file.handle(), ctx);
  }
  p.drawn = drawing.ObjectCount();
  p.sinkBack = ctx->objects == sink;
  if (ctx->colorMap != nullptr) (void)BlockFree(ctx->colorMap, __LINE__, u"tests");
  (void)BlockFree(ctx, __LINE__, u"tests");
  return p;
}

// A line, a filled rectangle, a polygon and a text run: objects of several builders in both
// readings (the faithful reading draws the text as strokes).
const char kMixed[] =
    "0E 3C 7F 7F 7F 29 40 40 40 50 50 50 31 40 40 40 48 48 48 "
    "37 40 40 40 46 40 40 40 46 40 0F \"Hi\" 0E";

// The faithful fixtures of faithful_sets_test.cpp: a field of 1/16 and a pel of 1/8, a DEF
// DRCS body drawing a filled rectangle over the character's lower left quarter, then the
// drawing point at (512, 512) and the character shown from G2.
const std::string kSetUp = "0E 21 48 40 64 40 22 40 40 40 52 40 ";
const std::string kDefineQuarter = " 1B 43 21 33 40 40 40 52 40 40 1B 45 ";
const std::string kShowAt512 = " 24 49 40 40 1B 2A 7B 0F 19 21 0E ";

// A text area and scroll mode on; a '-', a line feed on the last row (the area scrolls and
// the '-' is drawn again a row up) and another '-' (faithful_text_layout_test.cpp).
const char kScrolling[] = "0E 38 49 40 40 40 62 44 0F 1B 57 2D 0A 2D 0E";

TEST(ObjectSink, EveryObjectOfTheDrawingGoesThroughTheSinkInForce) {
  for (const char* reading : {"compatible", "faithful"}) {
    SCOPED_TRACE(reading);
    Recorder r;
    NapObjectSink sink = RecordingSink(&r);
    const Parsed p = ParseInto(kMixed, reading, &sink);
    ASSERT_EQ(p.result, kNapOk);
    EXPECT_GT(p.drawn, 3);
    EXPECT_EQ(static_cast<int32_t>(r.types.size()), p.drawn);
    EXPECT_TRUE(p.sinkBack);
  }
}

TEST(ObjectSink, TheCountSinkCountsWhatTheDrawingAdds) {
  for (const std::string& hex : {std::string(kMixed), kSetUp + kDefineQuarter + kShowAt512,
                                 std::string(kScrolling)}) {
    for (const char* reading : {"compatible", "faithful"}) {
      SCOPED_TRACE(std::string(reading) + ": " + hex);
      const Parsed drawn = ParseInto(hex, reading, nullptr);
      ObjectCount counted{};
      counted.enoughBoxes = INT64_MAX;
      NapObjectSink count = CountSink(&counted, true);
      const Parsed p = ParseInto(hex, reading, &count);
      ASSERT_EQ(p.result, kNapOk);
      EXPECT_EQ(p.drawn, 0);   // the count adds nothing
      EXPECT_EQ(counted.objects, drawn.drawn);
      EXPECT_TRUE(p.sinkBack);
    }
  }
}

TEST(ObjectSink, ADrcsBodyDrawsIntoItsCellsAndTheSinkInForceComesBack) {
  // Without the character shown the body adds nothing anywhere; shown, its cells are one
  // filled part of the field, given to the sink that was in force before the body.
  struct Case {
    const char* name;
    std::string hex;
    int32_t objects;
  };
  const Case cases[] = {
      {"the body alone", kSetUp + kDefineQuarter, 0},
      // Colour mode 2 and cross-hatching: the fill's background polygons are drawn as plain
      // polygons, and they too are the body's (they once landed on the display).
      {"a body's hatched fill in mode 2, its background too",
       kSetUp + " 1B 43 21 3E 44 70 23 58 33 40 40 40 52 40 40 1B 45 ", 0},
      {"the body, then its character", kSetUp + kDefineQuarter + kShowAt512, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    NapObjectSink sink = RecordingSink(&r);
    const Parsed p = ParseInto(c.hex, "faithful", &sink);
    ASSERT_EQ(p.result, kNapOk);
    EXPECT_EQ(p.drawn, c.objects);
    ASSERT_EQ(static_cast<int32_t>(r.types.size()), c.objects);
    for (const uint32_t type : r.types) EXPECT_EQ(type, kObjectPolygon);
    EXPECT_TRUE(p.sinkBack);
  }
}

TEST(ObjectSink, TheScrollTeeHandsEveryRecordOnAndGivesTheSinkBack) {
  Recorder r;
  NapObjectSink sink = RecordingSink(&r);
  const Parsed p = ParseInto(kScrolling, "faithful", &sink);
  ASSERT_EQ(p.result, kNapOk);
  // The first '-', the area cleared, the first '-' again a row up, the second '-'.
  EXPECT_EQ(p.drawn, 4);
  EXPECT_EQ(r.types, (std::vector<uint32_t>{kObjectPolygon, kObjectRectangle, kObjectPolygon,
                                            kObjectPolygon}));
  EXPECT_TRUE(p.sinkBack);
}

TEST(ObjectSink, AScrollTeeOverNoKeptCharacterLeavesTheSinkAlone) {
  HandlerRig rig(Hex("40"));
  Recorder r;
  NapObjectSink sink = RecordingSink(&r);
  rig.ctx()->objects = &sink;
  ScrollTee tee{};
  OpenScrollTee(&tee, rig.ctx());   // no faithful state: nothing is kept
  EXPECT_EQ(rig.ctx()->objects, &sink);
  CloseScrollTee(&tee, rig.ctx());
  EXPECT_EQ(rig.ctx()->objects, &sink);
}

}  // namespace
