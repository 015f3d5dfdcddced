// The eight object builders: every record byte as stored by our vector kernel, the fill rule,
// the vertex copy, and the failures of ObjectInit, ObjectAdd and the vertex allocation.
//
// Our kernel's ObjectInit leaves the zero-filled record as it is, so the expected record is a
// zero-filled one with exactly the named fields written; any other byte a builder wrote shows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#include "tests/support/nap_test_support.h"

namespace {

constexpr uint32_t kColour = 0x331122;   // blue 0x33, green 0x11, red 0x22

// A drawing state with a recognisable pen and colour.
void Style(NapContext* ctx) {
  ctx->green = 0x11;
  ctx->red = 0x22;
  ctx->blue = 0x33;
  ctx->penWidth = 3;
  ctx->penWidthMode = 1;
  ctx->lineStyle = 1;
}

template <class R>
R Zeroed() {
  R r;
  std::memset(&r, 0, sizeof r);
  return r;
}

template <class T>
T At(const void* record, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
  return v;
}

template <class R>
::testing::AssertionResult SameBytes(const R* got, const R& want) {
  if (got == nullptr) return ::testing::AssertionFailure() << "no object stored";
  const auto* g = reinterpret_cast<const unsigned char*>(got);
  const auto* w = reinterpret_cast<const unsigned char*>(&want);
  for (size_t i = 0; i < sizeof(R); ++i) {
    if (g[i] != w[i]) {
      return ::testing::AssertionFailure()
             << "byte " << i << ": got 0x" << std::hex << int{g[i]} << ", want 0x" << int{w[i]};
    }
  }
  return ::testing::AssertionSuccess();
}

PenBlock WantPen(int32_t lineStyle) {
  PenBlock pen = Zeroed<PenBlock>();
  pen.blockSize = 64;
  pen.lineStyle = lineStyle;
  pen.width = 3;
  pen.widthMode = 1;
  pen.color = kColour;
  return pen;
}

BrushBlock WantBrush(bool filled) {
  BrushBlock brush = Zeroed<BrushBlock>();
  brush.blockSize = 176;
  brush.fillStyle = filled ? 0 : 1;
  if (filled) brush.color = kColour;
  return brush;
}

VertexEntry Vertex(double x, double y) {
  VertexEntry v = Zeroed<VertexEntry>();
  v.x = x;
  v.y = y;
  return v;
}

VertexEntry gThreePoints[3];
const char16_t kText[] = u"Hi";

void UseThreePoints(NapContext* ctx) {
  gThreePoints[0] = Vertex(100, 200);
  gThreePoints[1] = Vertex(101, 201);
  gThreePoints[2] = Vertex(102, 202);
  ctx->points = gThreePoints;
  ctx->pointCount = 3;
}

TEST(Builders, LineRecord) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  rig.ctx()->fillNext = 1;
  ASSERT_EQ(AddLineObject(rig.ctx(), 1, 2, 3, 4), kNapOk);
  ASSERT_EQ(rig.drawing().ObjectCount(), 1);
  LineRecord want = Zeroed<LineRecord>();
  want.header.recordSize = 152;
  want.header.objectType = 2;
  want.start = Vertex(1, 2);
  want.end = Vertex(3, 4);
  want.pen = WantPen(1);
  const auto* got = rig.drawing().Object<LineRecord>(0);
  EXPECT_TRUE(SameBytes(got, want));
  EXPECT_EQ(At<uint32_t>(got, 0), 152u);
  EXPECT_EQ(At<uint32_t>(got, 4), 2u);
  EXPECT_EQ(At<double>(got, 32), 1.0);
  EXPECT_EQ(At<double>(got, 40), 2.0);
  EXPECT_EQ(At<double>(got, 60), 3.0);
  EXPECT_EQ(At<double>(got, 68), 4.0);
  EXPECT_EQ(At<uint32_t>(got, 88), 64u);
  EXPECT_EQ(At<uint32_t>(got, 88 + 16), kColour);
  EXPECT_EQ(rig.ctx()->fillNext, 1);
}

TEST(Builders, RectangleRecord) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  ASSERT_EQ(AddRectangleObject(rig.ctx(), -5, 6, 7, -8), kNapOk);
  RectangleRecord want = Zeroed<RectangleRecord>();
  want.header.recordSize = 328;
  want.header.objectType = 3;
  want.corner1 = Vertex(-5, 6);
  want.corner2 = Vertex(7, -8);
  want.pen = WantPen(1);
  want.brush = WantBrush(false);
  const auto* got = rig.drawing().Object<RectangleRecord>(0);
  EXPECT_TRUE(SameBytes(got, want));
  EXPECT_EQ(At<uint32_t>(got, 152), 176u);
  EXPECT_EQ(At<uint32_t>(got, 152 + 8), 1u);
  EXPECT_EQ(At<uint32_t>(got, 152 + 12), 0u);   // brush colour not written
}

TEST(Builders, ExtremeCornersConvertExactly) {
  HandlerRig rig(Hex(""));
  ASSERT_EQ(AddLineObject(rig.ctx(), INT32_MIN, INT32_MAX, -1, 0), kNapOk);
  const auto* got = rig.drawing().Object<LineRecord>(0);
  EXPECT_EQ(double{got->start.x}, -2147483648.0);
  EXPECT_EQ(double{got->start.y}, 2147483647.0);
  EXPECT_EQ(double{got->end.x}, -1.0);
}

TEST(Builders, PolylineRecordAndVertexCopy) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  UseThreePoints(rig.ctx());
  const int64_t live = CvLedgerLiveBlocks();
  CvLedgerResetCounts();
  ASSERT_EQ(AddPolylineObject(rig.ctx()), kNapOk);
  EXPECT_EQ(CvLedgerAllocationCount(), IfCounted(1));   // one fresh vertex array...
  EXPECT_EQ(CvLedgerLiveBlocks(), live);                // ...freed after ObjectAdd
  const auto* got = rig.drawing().Object<PolylineRecord>(0);
  ASSERT_NE(got, nullptr);
  PolylineRecord want = Zeroed<PolylineRecord>();
  want.header.recordSize = sizeof(PolylineRecord);
  want.header.objectType = 4;
  want.vertices = got->vertices;   // re-aimed at the kernel's copy
  want.vertexCount = 3;
  want.pen = WantPen(1);
  EXPECT_TRUE(SameBytes(got, want));
  ASSERT_NE(got->vertices, nullptr);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const VertexEntry w = {100.0 + i, 200.0 + i, 0.0, 0};
    EXPECT_EQ(std::memcmp(&got->vertices[i], &w, sizeof w), 0);
  }
  EXPECT_EQ(rig.ctx()->points, gThreePoints);   // the caller's list is left alone
  EXPECT_EQ(rig.ctx()->pointCount, 3);
}

TEST(Builders, PolygonRecord) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  UseThreePoints(rig.ctx());
  rig.ctx()->fillNext = 1;
  ASSERT_EQ(AddPolygonObject(rig.ctx()), kNapOk);
  const auto* got = rig.drawing().Object<PolygonRecord>(0);
  ASSERT_NE(got, nullptr);
  PolygonRecord want = Zeroed<PolygonRecord>();
  want.header.recordSize = sizeof(PolygonRecord);
  want.header.objectType = 6;
  want.vertices = got->vertices;
  want.vertexCount = 3;
  want.pen = WantPen(1);
  want.brush = WantBrush(true);
  want.word280 = 1;
  EXPECT_TRUE(SameBytes(got, want));
  EXPECT_EQ(double{got->vertices[2].x}, 102.0);
  EXPECT_EQ(double{got->vertices[2].z}, 0.0);
  EXPECT_EQ(rig.ctx()->fillNext, 0);
}

TEST(Builders, CircleRecord) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  ASSERT_EQ(AddCircleObject(rig.ctx(), 5.5, -6.0, 7.25), kNapOk);
  CircleRecord want = Zeroed<CircleRecord>();
  want.header.recordSize = 308;
  want.header.objectType = 8;
  want.center = Vertex(5.5, -6.0);
  want.pen = WantPen(1);
  want.brush = WantBrush(false);
  want.radius = 7.25;
  const auto* got = rig.drawing().Object<CircleRecord>(0);
  EXPECT_TRUE(SameBytes(got, want));
  EXPECT_EQ(At<double>(got, 300), 7.25);
  EXPECT_EQ(At<uint32_t>(got, 60), 64u);
  EXPECT_EQ(At<uint32_t>(got, 124), 176u);
}

void UseArc(NapContext* ctx) {
  ctx->centerX = 1.5;
  ctx->centerY = -2.5;
  ctx->radius = 3.5;
  ctx->startAngle = 45.0;
  ctx->sweepAngle = -90.0;
}

TEST(Builders, ArcRecord) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  UseArc(rig.ctx());
  rig.ctx()->fillNext = 1;
  ASSERT_EQ(AddArcObject(rig.ctx()), kNapOk);
  ArcRecord want = Zeroed<ArcRecord>();
  want.header.recordSize = 148;
  want.header.objectType = 9;
  want.center = Vertex(1.5, -2.5);
  want.pen = WantPen(1);
  want.radius = 3.5;
  want.startAngle = 45.0;
  want.sweepAngle = -90.0;
  const auto* got = rig.drawing().Object<ArcRecord>(0);
  EXPECT_TRUE(SameBytes(got, want));
  EXPECT_EQ(At<double>(got, 124), 3.5);
  EXPECT_EQ(At<double>(got, 132), 45.0);
  EXPECT_EQ(At<double>(got, 140), -90.0);
  EXPECT_EQ(rig.ctx()->fillNext, 1);
}

TEST(Builders, FilledArcRecord) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  UseArc(rig.ctx());
  rig.ctx()->fillNext = 7;   // any value: a filled arc always fills and always clears it
  ASSERT_EQ(AddFilledArcObject(rig.ctx()), kNapOk);
  FilledArcRecord want = Zeroed<FilledArcRecord>();
  want.header.recordSize = 324;
  want.header.objectType = 12;
  want.center = Vertex(1.5, -2.5);
  want.pen = WantPen(1);
  want.brush = WantBrush(true);
  want.radius = 3.5;
  want.startAngle = 45.0;
  want.sweepAngle = -90.0;
  const auto* got = rig.drawing().Object<FilledArcRecord>(0);
  EXPECT_TRUE(SameBytes(got, want));
  EXPECT_EQ(At<double>(got, 300), 3.5);
  EXPECT_EQ(At<double>(got, 308), 45.0);
  EXPECT_EQ(At<double>(got, 316), -90.0);
  EXPECT_EQ(rig.ctx()->fillNext, 0);
}

TEST(Builders, TextRecord) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  rig.ctx()->lineStyle = 3;   // the text pen is style 2 whatever TEXTURE set
  rig.ctx()->currentX = 7;
  rig.ctx()->currentY = 9;
  rig.ctx()->text->charHeight = 12.25;
  rig.ctx()->text->alignment = 4;
  rig.ctx()->fillNext = 1;
  ASSERT_EQ(AddTextObject(rig.ctx(), kText), kNapOk);
  const auto* got = rig.drawing().Object<TextRecord>(0);
  ASSERT_NE(got, nullptr);
  TextRecord want = Zeroed<TextRecord>();
  want.header.recordSize = sizeof(TextRecord);
  want.header.objectType = 14;
  want.position = Vertex(7.0, 21.25);
  want.text = got->text;   // re-aimed at the kernel's copy
  want.alignment = 4;
  want.charHeight = 12.25;
  want.word76 = 0.0;
  want.pen = WantPen(2);
  want.brush = WantBrush(true);
  EXPECT_TRUE(SameBytes(got, want));
  EXPECT_EQ(std::u16string(got->text), u"Hi");
  EXPECT_EQ(rig.ctx()->fillNext, 1);
  EXPECT_EQ(rig.ctx()->currentX, 7);   // moving the point is the caller's work
  EXPECT_EQ(rig.ctx()->currentY, 9);
}

TEST(Builders, ColourWordTakesTheLowByteOfEachComponent) {
  struct Case {
    int32_t red, green, blue;
    uint32_t word;
  };
  const Case kCases[] = {{0x1FF, 0x100, -1, 0xFF00FFu}, {0x22, 0x11, 0x33, kColour}};
  HandlerRig rig(Hex(""));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(i);
    rig.ctx()->red = c.red;
    rig.ctx()->green = c.green;
    rig.ctx()->blue = c.blue;
    ASSERT_EQ(AddLineObject(rig.ctx(), 0, 0, 1, 1), kNapOk);
    LineRecord line;   // packed: copied out before reading
    std::memcpy(&line, rig.drawing().Object<LineRecord>(static_cast<int32_t>(i)), sizeof line);
    EXPECT_EQ(line.pen.color, c.word);
  }
}

// Every builder behind one signature, with where its pen and brush sit.
enum class Fill { kNoBrush, kConsumesOne, kAlwaysAndClears, kAlwaysAndKeeps };

struct Kind {
  const char* name;
  uint32_t type;
  int32_t (*add)(NapContext* ctx);
  size_t penAt, brushAt;   // brushAt 0: no brush
  Fill fill;
  bool copiesVertices;
};

const Kind kKinds[] = {
    {"line", 2, [](NapContext* c) { return AddLineObject(c, 1, 2, 3, 4); },
     offsetof(LineRecord, pen), 0, Fill::kNoBrush, false},
    {"rectangle", 3, [](NapContext* c) { return AddRectangleObject(c, 1, 2, 3, 4); },
     offsetof(RectangleRecord, pen), offsetof(RectangleRecord, brush), Fill::kConsumesOne, false},
    {"polyline", 4, [](NapContext* c) { UseThreePoints(c); return AddPolylineObject(c); },
     offsetof(PolylineRecord, pen), 0, Fill::kNoBrush, true},
    {"polygon", 6, [](NapContext* c) { UseThreePoints(c); return AddPolygonObject(c); },
     offsetof(PolygonRecord, pen), offsetof(PolygonRecord, brush), Fill::kConsumesOne, true},
    {"circle", 8, [](NapContext* c) { return AddCircleObject(c, 1, 2, 3); },
     offsetof(CircleRecord, pen), offsetof(CircleRecord, brush), Fill::kConsumesOne, false},
    {"arc", 9, [](NapContext* c) { UseArc(c); return AddArcObject(c); },
     offsetof(ArcRecord, pen), 0, Fill::kNoBrush, false},
    {"filled arc", 12, [](NapContext* c) { UseArc(c); return AddFilledArcObject(c); },
     offsetof(FilledArcRecord, pen), offsetof(FilledArcRecord, brush), Fill::kAlwaysAndClears,
     false},
    {"text", 14, [](NapContext* c) { return AddTextObject(c, kText); },
     offsetof(TextRecord, pen), offsetof(TextRecord, brush), Fill::kAlwaysAndKeeps, false},
};

// fillNext after a builder that got as far as its fill step.
int32_t FillNextAfter(Fill fill, int32_t before) {
  switch (fill) {
    case Fill::kConsumesOne: return before == 1 ? 0 : before;
    case Fill::kAlwaysAndClears: return 0;
    default: return before;
  }
}

TEST(Builders, FillRuleOfEveryKind) {
  for (const Kind& k : kKinds) {
    for (const int32_t before : {0, 1, 2, -1}) {
      SCOPED_TRACE(std::string(k.name) + " fillNext " + std::to_string(before));
      HandlerRig rig(Hex(""));
      Style(rig.ctx());
      rig.ctx()->fillNext = before;
      ASSERT_EQ(k.add(rig.ctx()), kNapOk);
      ASSERT_EQ(rig.drawing().ObjectCount(), 1);
      EXPECT_EQ(rig.drawing().TypeOf(0), k.type);
      const void* rec = rig.drawing().Object<ObjectHeader>(0);
      EXPECT_EQ(At<uint32_t>(rec, k.penAt + 16), kColour);
      EXPECT_EQ(rig.ctx()->fillNext, FillNextAfter(k.fill, before));
      if (k.fill == Fill::kNoBrush) continue;
      const bool filled = k.fill != Fill::kConsumesOne || before == 1;
      EXPECT_EQ(At<uint32_t>(rec, k.brushAt + 8), filled ? 0u : 1u);
      EXPECT_EQ(At<uint32_t>(rec, k.brushAt + 12), filled ? kColour : 0u);
    }
  }
}

TEST(Builders, TypeTravelsAsObjectAddArgument) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    HandlerRig rig(Hex(""));
    VxCallLogEnable(1);
    ASSERT_EQ(k.add(rig.ctx()), kNapOk);
    char log[512] = {};
    VxCallLogRead(log, sizeof log);
    VxCallLogEnable(0);
    const std::string want = "ObjectInit() -> 1\nObjectAdd(0, " + std::to_string(k.type) +
                             ", 0) -> 1\n";
    EXPECT_EQ(std::string(log), want);
  }
}

TEST(Builders, ObjectInitRefusesTheRecord) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    HandlerRig rig(Hex(""));
    rig.ctx()->fillNext = 1;
    CvLedgerResetCounts();
    VxForceResult(kVxOpObjectInit, 1, 0);
    EXPECT_EQ(k.add(rig.ctx()), 0);
    VxForceResult(0, 0, 0);
    EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    EXPECT_EQ(rig.ctx()->fillNext, 1);
    EXPECT_EQ(CvLedgerAllocationCount(), 0);   // no vertex copy either
  }
}

TEST(Builders, ObjectAddFailsAndItsResultPassesUp) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    HandlerRig rig(Hex(""));
    rig.ctx()->fillNext = 1;
    const int64_t live = CvLedgerLiveBlocks();
    VxForceResult(kVxOpObjectAdd, 1, -7);
    EXPECT_EQ(k.add(rig.ctx()), -7);
    VxForceResult(0, 0, 0);
    EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    EXPECT_EQ(CvLedgerLiveBlocks(), live);   // the vertex copy is freed all the same
    EXPECT_EQ(rig.ctx()->fillNext, FillNextAfter(k.fill, 1));
  }
}

TEST(Builders, VertexCopyCannotBeAllocated) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  for (const Kind& k : kKinds) {
    if (!k.copiesVertices) continue;
    SCOPED_TRACE(k.name);
    HandlerRig rig(Hex(""));
    rig.ctx()->fillNext = 1;
    const int64_t live = CvLedgerLiveBlocks();
    VxCallLogEnable(1);
    CvFailAllocationAt(1);
    EXPECT_EQ(k.add(rig.ctx()), kNapNoMemory);
    CvFailAllocationAt(0);
    char log[512] = {};
    VxCallLogRead(log, sizeof log);
    VxCallLogEnable(0);
    EXPECT_EQ(std::string(log), "ObjectInit() -> 1\n");   // ObjectAdd is never called
    EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    EXPECT_EQ(CvLedgerLiveBlocks(), live);
    // A polygon consumed the flag before the allocation; a polyline never reads it.
    EXPECT_EQ(rig.ctx()->fillNext, FillNextAfter(k.fill, 1));
  }
}

TEST(Builders, FilledRectangleThenOutlinedOne) {
  HandlerRig rig(Hex(""));
  Style(rig.ctx());
  rig.ctx()->fillNext = 1;
  ASSERT_EQ(AddRectangleObject(rig.ctx(), 0, 0, 1, 1), kNapOk);
  EXPECT_EQ(rig.ctx()->fillNext, 0);
  ASSERT_EQ(AddRectangleObject(rig.ctx(), 0, 0, 1, 1), kNapOk);
  EXPECT_EQ(rig.drawing().Object<RectangleRecord>(0)->brush.fillStyle, 0u);
  EXPECT_EQ(rig.drawing().Object<RectangleRecord>(1)->brush.fillStyle, 1u);
  EXPECT_EQ(rig.drawing().Object<RectangleRecord>(1)->brush.color, 0u);
  EXPECT_EQ(rig.ctx()->fillNext, 0);
}

TEST(Builders, LinesKeepTheFlagForTheNextPolygon) {
  HandlerRig rig(Hex(""));
  rig.ctx()->fillNext = 1;
  ASSERT_EQ(AddLineObject(rig.ctx(), 0, 0, 1, 1), kNapOk);
  UseThreePoints(rig.ctx());
  ASSERT_EQ(AddPolylineObject(rig.ctx()), kNapOk);
  EXPECT_EQ(rig.ctx()->fillNext, 1);
  ASSERT_EQ(AddPolygonObject(rig.ctx()), kNapOk);
  EXPECT_EQ(rig.drawing().Object<PolygonRecord>(2)->brush.fillStyle, 0u);
  EXPECT_EQ(rig.ctx()->fillNext, 0);
}

TEST(Builders, NothingLeftLive) { EXPECT_TRUE(NoLiveBlocks()); }

}  // namespace
