// The point, line, rectangle and polygon handlers, both families: points, current point,
// read position and fillNext, called directly (readPosition on the opcode) and through whole
// streams; the end-of-file rule over every cut of a mixed stream; int32 wrap.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"
#include "kernels/corvane/corvane_host.h"
#include "tests/support/nap_test_support.h"

namespace {

// One multi-value operand (x, y) of len bytes as hex: two's complement 3·len-bit fields, the
// base-8 digits of x in bits 5-3 and of y in bits 2-0, most significant byte first.
std::string Op(int64_t x, int64_t y, int32_t len = 3) {
  const uint64_t mask = (uint64_t{1} << (3 * len)) - 1;
  const uint64_t ux = static_cast<uint64_t>(x) & mask;
  const uint64_t uy = static_cast<uint64_t>(y) & mask;
  std::string hex;
  for (int32_t i = 0; i < len; ++i) {
    const int shift = 3 * (len - 1 - i);
    const unsigned b = 0x40u | (((ux >> shift) & 7u) << 3) | ((uy >> shift) & 7u);
    static const char kDigits[] = "0123456789ABCDEF";
    hex += ' ';
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

TEST(Lines, OperandEncoderOfThisTest) {
  EXPECT_EQ(Op(64, 0), " 48 40 40");
  EXPECT_EQ(Op(8, 10), " 40 49 42");
  EXPECT_EQ(Op(-1, -1), " 7F 7F 7F");
  EXPECT_EQ(Op(-1, 3, 1), " 7B");
}

using Handler = int32_t (*)(NapInput*, const uint8_t*, NapContext*);
using Points = std::vector<std::pair<double, double>>;

struct HandlerCase {
  const char* name;
  Handler handler;
  std::string hex;        // opcode first
  int32_t x0, y0;         // current point before
  int32_t result;
  uint32_t readPosition;  // after the handler
  int32_t x, y;           // current point after
  uint32_t type;          // object added, 0 for none
  Points points;          // its vertices, or the two points of a line or rectangle
};

const HandlerCase kHandlerCases[] = {
    {"LINE REL", PdiLineRel, "29" + Op(3, 0) + Op(0, 4), 10, 10, kNapOk, 6, 13, 14,
     kObjectPolyline, {{10, 10}, {13, 10}, {13, 14}}},
    {"LINE ABS", PdiLineAbs, "28" + Op(3, 0) + Op(0, 4), 10, 10, kNapOk, 6, 0, 4,
     kObjectPolyline, {{10, 10}, {3, 0}, {0, 4}}},
    {"POLY", PdiPoly, "34" + Op(5, 0) + Op(0, 5), 1, 1, kNapOk, 6, 1, 1, kObjectPolygon,
     {{1, 1}, {6, 1}, {6, 6}}},
    {"SET & POLY", PdiSetPoly, "36" + Op(2, 2) + Op(5, 0) + Op(0, 5), 9, 9, kNapOk, 9, 2, 2,
     kObjectPolygon, {{2, 2}, {7, 2}, {7, 7}}},
    {"SET & POLY of its set point alone", PdiSetPoly, "37" + Op(2, 2), 9, 9, kNapOk, 3, 2, 2,
     kObjectPolygon, {{2, 2}}},
    {"POINT SET REL", PdiPointSetRel, "25" + Op(5, 5) + Op(1, 1) + Op(1, 1), 40, 40, kNapOk, 9,
     7, 7, 0, {}},
    {"POINT SET REL, one operand", PdiPointSetRel, "27" + Op(-5, 6), 40, 40, kNapOk, 3, -5, 6,
     0, {}},
    {"LINE REL, seven operand bytes", PdiLineRel, "29" + Op(3, 0) + Op(0, 4) + " 41", 10, 10,
     kNapOk, 6, 13, 14, kObjectPolyline, {{10, 10}, {13, 10}, {13, 14}}},
    {"LINE REL, negative steps", PdiLineRel, "A9" + Op(-256, 255), 0, 0, kNapOk, 3, -256, 255,
     kObjectPolyline, {{0, 0}, {-256, 255}}},
    {"LINE ABS, two operand bytes: one-entry list", PdiLineAbs, "28 41 41", 10, 10, kNapOk, 0,
     10, 10, kObjectPolyline, {{10, 10}}},
    {"LINE REL, one operand byte: one-entry list", PdiLineRel, "29 41 24", 10, 10, kNapOk, 0, 10,
     10, kObjectPolyline, {{10, 10}}},
    {"POLY, two operand bytes: one-entry list", PdiPoly, "35 41 41", 10, 10, kNapOk, 0, 10, 10,
     kObjectPolygon, {{10, 10}}},
    {"RECT", PdiRect, "30" + Op(4, 3), 10, 10, kNapOk, 3, 14, 10, kObjectRectangle,
     {{10, 10}, {14, 13}}},
    {"RECT, surplus operand", PdiRect, "31" + Op(4, 3) + Op(9, 9), 10, 10, kNapOk, 3, 14, 10,
     kObjectRectangle, {{10, 10}, {14, 13}}},
    {"SET & RECT", PdiSetRect, "32" + Op(1, 1) + Op(4, 3), 10, 10, kNapOk, 6, 5, 1,
     kObjectRectangle, {{1, 1}, {5, 4}}},
    {"SET & RECT, negative size", PdiSetRect, "33" + Op(1, 1) + Op(-4, -3), 10, 10, kNapOk, 6,
     -3, 1, kObjectRectangle, {{1, 1}, {-3, -2}}},
    {"SET & LINE REL, three operands", PdiSetLineRel, "2B" + Op(0, 0) + Op(5, 5) + Op(1, 1), 9,
     9, kNapOk, 6, 5, 5, kObjectLine, {{0, 0}, {5, 5}}},
    {"SET & LINE ABS", PdiSetLineAbs, "2A" + Op(1, 2) + Op(3, 4) + Op(9, 9), 9, 9, kNapOk, 6, 3,
     4, kObjectLine, {{1, 2}, {3, 4}}},
    {"POINT SET ABS", PdiPointSetAbs, "24" + Op(-3, 7), 1, 1, kNapOk, 3, -3, 7, 0, {}},
    {"POINT ABS, surplus operand", PdiPointSetAbs, "26" + Op(1, 1) + Op(2, 2), 9, 9, kNapOk, 3,
     1, 1, 0, {}},
    {"8-bit operand bytes", PdiPointSetAbs, "A4 C9 D2 DB", 0, 0, kNapOk, 3, 83, 83, 0, {}},
};

// The records are 4-byte packed, so their doubles are copied out before they are compared.
Points VerticesOf(const VertexEntry* v, int32_t count) {
  Points p;
  for (int32_t i = 0; i < count; ++i) p.emplace_back(double{v[i].x}, double{v[i].y});
  return p;
}

Points PointsOf(const DrawingRig& d) {
  switch (d.TypeOf(0)) {
    case kObjectPolyline: {
      const auto* r = d.Object<PolylineRecord>(0);
      return VerticesOf(r->vertices, r->vertexCount);
    }
    case kObjectPolygon: {
      const auto* r = d.Object<PolygonRecord>(0);
      return VerticesOf(r->vertices, r->vertexCount);
    }
    case kObjectLine: {
      const auto* r = d.Object<LineRecord>(0);
      return {{double{r->start.x}, double{r->start.y}}, {double{r->end.x}, double{r->end.y}}};
    }
    case kObjectRectangle: {
      const auto* r = d.Object<RectangleRecord>(0);
      return {{double{r->corner1.x}, double{r->corner1.y}},
              {double{r->corner2.x}, double{r->corner2.y}}};
    }
    default:
      return {};
  }
}

void RunHandlerCase(const HandlerCase& c) {
  HandlerRig rig(Hex(c.hex));
  rig.ctx()->currentX = c.x0;
  rig.ctx()->currentY = c.y0;
  const int64_t live = CvLedgerLiveBlocks();
  EXPECT_EQ(c.handler(rig.in(), rig.bytes(), rig.ctx()), c.result);
  EXPECT_EQ(rig.in()->readPosition, c.readPosition);
  EXPECT_EQ(rig.ctx()->currentX, c.x);
  EXPECT_EQ(rig.ctx()->currentY, c.y);
  EXPECT_EQ(CvLedgerLiveBlocks(), live);   // the point list never outlives the instruction
  if (c.type == 0) {
    EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    return;
  }
  ASSERT_EQ(rig.drawing().ObjectCount(), 1);
  EXPECT_EQ(rig.drawing().TypeOf(0), c.type);
  EXPECT_EQ(PointsOf(rig.drawing()), c.points);
}

TEST(Lines, HandlerPointsAndCurrentPoint) {
  for (const HandlerCase& c : kHandlerCases) {
    SCOPED_TRACE(c.name);
    RunHandlerCase(c);
  }
}

// Long point lists at every operand length, with signs and magnitudes that vary from one
// operand to the next: each family's list, the current point, the read position and what
// the last decode leaves in the drawing state (deltaX/deltaY and their signs).
TEST(Lines, LongPointListsAtEveryOperandLength) {
  struct Family {
    const char* name;
    Handler handler;
    uint8_t opcode;
    bool fromCurrentPoint, runningSum;
  };
  const Family kFamilies[] = {
      {"LINE REL", PdiLineRel, 0x29, true, true},
      {"LINE ABS", PdiLineAbs, 0x28, true, false},
      {"SET & POLY", PdiSetPoly, 0x37, false, true},
  };
  constexpr int32_t kOperands = 37;
  for (const Family& f : kFamilies) {
    for (int32_t len = 1; len <= 8; ++len) {
      SCOPED_TRACE(std::string(f.name) + " at L=" + std::to_string(len));
      const int64_t half = int64_t{1} << (3 * len - 1);
      std::string hex = {"0123456789ABCDEF"[f.opcode >> 4], "0123456789ABCDEF"[f.opcode & 15]};
      std::vector<std::pair<int64_t, int64_t>> ops;
      for (int32_t i = 0; i < kOperands; ++i) {
        const int64_t x = (i * 7919 + 3) % (2 * half) - half;
        const int64_t y = half - 1 - (i * 104729 + 11) % (2 * half);
        ops.emplace_back(x, y);
        hex += Op(x, y, len);
      }
      hex += " 24";   // the next opcode ends the run
      HandlerRig rig(Hex(hex));
      rig.ctx()->multiValueLength = len;
      rig.ctx()->currentX = 100;
      rig.ctx()->currentY = -200;
      ASSERT_EQ(f.handler(rig.in(), rig.bytes(), rig.ctx()), kNapOk);

      Points want;
      if (f.fromCurrentPoint) want.emplace_back(100, -200);
      for (const auto& [x, y] : ops) {
        if (f.runningSum && !want.empty()) {
          want.emplace_back(want.back().first + static_cast<double>(x),
                            want.back().second + static_cast<double>(y));
        } else {
          want.emplace_back(static_cast<double>(x), static_cast<double>(y));
        }
      }
      ASSERT_EQ(rig.drawing().ObjectCount(), 1);
      EXPECT_EQ(PointsOf(rig.drawing()), want);
      EXPECT_EQ(rig.in()->readPosition, static_cast<uint32_t>(kOperands * len));
      EXPECT_EQ(rig.ctx()->deltaX, ops.back().first);
      EXPECT_EQ(rig.ctx()->deltaY, ops.back().second);
      EXPECT_EQ(rig.ctx()->xNegative, ops.back().first < 0 ? 1 : 0);
      EXPECT_EQ(rig.ctx()->yNegative, ops.back().second < 0 ? 1 : 0);
    }
  }
}

struct Named {
  const char* name;
  Handler handler;
  uint8_t opcode;
};

const Named kAllHandlers[] = {
    {"POINT SET ABS", PdiPointSetAbs, 0x24}, {"POINT SET REL", PdiPointSetRel, 0x25},
    {"LINE ABS", PdiLineAbs, 0x28},          {"LINE REL", PdiLineRel, 0x29},
    {"SET & LINE ABS", PdiSetLineAbs, 0x2A}, {"SET & LINE REL", PdiSetLineRel, 0x2B},
    {"RECT", PdiRect, 0x31},                 {"SET & RECT", PdiSetRect, 0x33},
    {"POLY", PdiPoly, 0x35},                 {"SET & POLY", PdiSetPoly, 0x37},
};

// -506 with nothing changed: no allocation, no object, current point, read position and the
// fill flag as they were.
void ExpectRefused(Handler handler, const std::vector<uint8_t>& bytes) {
  HandlerRig rig(bytes);
  rig.ctx()->currentX = 5;
  rig.ctx()->currentY = 6;
  rig.ctx()->fillNext = 1;
  CvLedgerResetCounts();
  EXPECT_EQ(handler(rig.in(), rig.bytes(), rig.ctx()), kNapNoOperands);
  EXPECT_EQ(CvLedgerAllocationCount(), 0);
  EXPECT_EQ(rig.drawing().ObjectCount(), 0);
  EXPECT_EQ(rig.ctx()->currentX, 5);
  EXPECT_EQ(rig.ctx()->currentY, 6);
  EXPECT_EQ(rig.in()->readPosition, 0u);
  EXPECT_EQ(rig.ctx()->fillNext, 1);
}

TEST(Lines, NoOperandBytes) {
  for (const Named& h : kAllHandlers) {
    for (const char* tail : {"", " 24 41 41 41", " 09 41 41 41", " AF 41 41 41"}) {
      SCOPED_TRACE(std::string(h.name) + " then" + tail);
      std::vector<uint8_t> bytes = {h.opcode};
      for (uint8_t b : Hex(tail)) bytes.push_back(b);
      ExpectRefused(h.handler, bytes);
    }
  }
}

// SET & POLY and POINT SET REL with fewer bytes than one operand: taken as no operands.
TEST(Lines, SetPointWithoutAWholeOperand) {
  for (const char* hex : {"36 41 42", "37 41 42 24 41 41 41", "25 41", "27 41 42", "A5 C1 C2"}) {
    SCOPED_TRACE(hex);
    const std::vector<uint8_t> bytes = Hex(hex);
    ExpectRefused(bytes[0] == 0x36 || bytes[0] == 0x37 ? PdiSetPoly : PdiPointSetRel, bytes);
  }
}

// The fixed family with fewer than k whole operands takes none, so the next opcode survives.
TEST(Lines, FixedFamilyWithoutEnoughOperands) {
  const std::string one = Op(1, 1);
  const struct { const char* name; Handler handler; std::string hex; } kCases[] = {
      {"POINT SET ABS, two bytes", PdiPointSetAbs, "24 41 42 24 41 41 41"},
      {"RECT, one byte", PdiRect, "30 41 24 41 41 41"},
      {"RECT at the end of the file", PdiRect, "31 41 41"},
      {"SET & LINE ABS, one operand", PdiSetLineAbs, "2A" + one + " 24 41 41 41"},
      {"SET & LINE REL, one operand and two bytes", PdiSetLineRel, "2B" + one + " 41 41"},
      {"SET & RECT, one operand", PdiSetRect, "32" + one},
      {"SET & RECT, five bytes then an opcode", PdiSetRect, "33" + one + " 41 41 30" + one},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.handler, Hex(c.hex));
  }
}

TEST(Lines, HandlersLeaveTheFillFlagToTheBuilder) {
  struct Case { const char* name; Handler handler; std::string hex; int32_t after; };
  const Case kCases[] = {
      {"RECT consumes it", PdiRect, "31" + Op(4, 3), 0},
      {"POLY consumes it", PdiPoly, "35" + Op(4, 3), 0},
      {"SET & POLY consumes it", PdiSetPoly, "37" + Op(4, 3), 0},
      {"LINE REL keeps it", PdiLineRel, "29" + Op(4, 3), 1},
      {"SET & LINE ABS keeps it", PdiSetLineAbs, "2A" + Op(4, 3) + Op(1, 1), 1},
      {"POINT SET ABS keeps it", PdiPointSetAbs, "24" + Op(4, 3), 1},
      {"POLY without operands keeps it", PdiPoly, "35", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HandlerRig rig(Hex(c.hex));
    rig.ctx()->fillNext = 1;
    (void)c.handler(rig.in(), rig.bytes(), rig.ctx());   // the flag is what is looked at
    EXPECT_EQ(rig.ctx()->fillNext, c.after);
  }
}

TEST(Lines, PointListCannotBeAllocated) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  for (const Named& h : kAllHandlers) {
    if (h.handler == PdiPointSetAbs || h.handler == PdiSetLineAbs ||
        h.handler == PdiSetLineRel || h.handler == PdiRect || h.handler == PdiSetRect) {
      continue;   // the fixed family allocates nothing
    }
    SCOPED_TRACE(h.name);
    std::vector<uint8_t> bytes = Hex(Op(1, 1) + Op(2, 2));
    bytes.insert(bytes.begin(), h.opcode);
    HandlerRig r(bytes);
    r.ctx()->currentX = 5;
    r.ctx()->fillNext = 1;
    CvFailAllocationAt(1);
    EXPECT_EQ(h.handler(r.in(), r.bytes(), r.ctx()), kNapNoMemory);
    CvFailAllocationAt(0);
    EXPECT_EQ(r.ctx()->currentX, 5);
    EXPECT_EQ(r.ctx()->fillNext, 1);
    EXPECT_EQ(r.in()->readPosition, 0u);
    EXPECT_EQ(r.drawing().ObjectCount(), 0);
  }
}

TEST(Lines, BuilderFailureStillMovesThePointAndFreesTheList) {
  HandlerRig rig(Hex("29" + Op(3, 0)));
  const int64_t live = CvLedgerLiveBlocks();
  VxForceResult(kVxOpObjectAdd, 1, -7);
  EXPECT_EQ(PdiLineRel(rig.in(), rig.bytes(), rig.ctx()), -7);
  VxForceResult(0, 0, 0);
  EXPECT_EQ(rig.ctx()->currentX, 3);
  EXPECT_EQ(CvLedgerLiveBlocks(), live);
}

// Current point and int32 corners wrap modulo 2^32; point lists stay unreduced doubles.
TEST(Lines, Int32Wrap) {
  constexpr int32_t kMax = INT32_MAX;
  constexpr int32_t kMin = INT32_MIN;
  const HandlerCase kCases[] = {
      {"RECT past both ends", PdiRect, "30" + Op(1, -1), kMax, kMin, kNapOk, 3, kMin, kMin,
       kObjectRectangle, {{kMax, kMin}, {kMin, kMax}}},
      {"LINE REL past the top", PdiLineRel, "29" + Op(1, -1), kMax, kMin, kNapOk, 3, kMin, kMax,
       kObjectPolyline, {{kMax, kMin}, {2147483648.0, -2147483649.0}}},
      {"POLY past the top: the point stays", PdiPoly, "34" + Op(1, 0), kMax, 0, kNapOk, 3, kMax,
       0, kObjectPolygon, {{kMax, 0}, {2147483648.0, 0}}},
  };
  for (const HandlerCase& c : kCases) {
    SCOPED_TRACE(c.name);
    RunHandlerCase(c);
  }
}

TEST(Lines, Int32WrapOfLongRunningSums) {
  // 257 steps of 2^23 - 1 at multiValueLength 8 sum to 2155871999, past INT32_MAX.
  std::string steps;
  for (int i = 0; i < 257; ++i) steps += Op(8388607, -8388607, 8);
  constexpr double kSum = 257.0 * 8388607.0;
  {
    SCOPED_TRACE("POINT SET REL");
    HandlerRig rig(Hex("25" + Op(0, 0, 8) + steps));
    rig.ctx()->multiValueLength = 8;
    EXPECT_EQ(PdiPointSetRel(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->currentX, -2139095297);
    EXPECT_EQ(rig.ctx()->currentY, 2139095297);
    EXPECT_EQ(rig.in()->readPosition, 258u * 8u);
  }
  {
    SCOPED_TRACE("LINE REL");
    HandlerRig rig(Hex("29" + steps));
    rig.ctx()->multiValueLength = 8;
    EXPECT_EQ(PdiLineRel(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
    EXPECT_EQ(rig.ctx()->currentX, -2139095297);
    const auto* line = rig.drawing().Object<PolylineRecord>(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->vertexCount, 258);
    EXPECT_EQ(double{line->vertices[257].x}, kSum);
    EXPECT_EQ(double{line->vertices[257].y}, -kSum);
  }
}

// Whole streams: what the drawing holds and where the current point ends.
struct StreamCase {
  const char* name;
  std::string hex;
  std::string dump;
  int32_t x, y;
};

const StreamCase kStreamCases[] = {
    {"POINT SET ABS consumes its operand, dispatch resumes", "24 41 42 43 24 49 52 5B", "", 83,
     83},
    {"POLY FILLED without operands fills the next rectangle", "35 30" + Op(4, 3),
     "rect (0,0)-(4,3) pen #000000 w1 m1 s0 brush #000000\n", 4, 0},
    {"RECT FILLED, then RECT OUTLINED", "31" + Op(1, 1) + " 30" + Op(1, 1),
     "rect (0,0)-(1,1) pen #000000 w1 m1 s0 brush #000000\n"
     "rect (1,0)-(2,1) pen #000000 w1 m1 s0 brush none\n",
     2, 0},
    {"8-bit opcodes and operands", "B3 C0 C0 C9 C8 C0 C0 A9 C0 C0 C1",
     "rect (1,1)-(65,1) pen #000000 w1 m1 s0 brush #000000\n"
     "polyline 2 (65,1) (65,2) pen #000000 w1 m1 s0\n",
     65, 2},
    {"surplus operand bytes are passed over", "2A" + Op(1, 1) + Op(2, 2) + Op(3, 3) + " 24" +
     Op(7, 7), "line (1,1)-(2,2) pen #000000 w1 m1 s0\n", 7, 7},
    {"LINE ABS directly followed by an opcode", "28 24" + Op(7, 7), "", 7, 7},
    {"TEXTURE and DOMAIN reach the pen", "23 42 21 48 40 40 58 2A" + Op(0, 0) + Op(1, 1),
     "line (0,0)-(1,1) pen #000000 w4 m1 s1\n", 1, 1},
};

TEST(Lines, Streams) {
  for (const StreamCase& c : kStreamCases) {
    SCOPED_TRACE(c.name);
    {
      ParseRig rig(Hex(c.hex));
      EXPECT_EQ(rig.result(), kNapOk);
      EXPECT_EQ(rig.drawing().Dump(), c.dump);
      EXPECT_EQ(rig.ctx()->currentX, c.x);
      EXPECT_EQ(rig.ctx()->currentY, c.y);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// No instruction swallows the next: each opcode written bare, or with a partial operand,
// before a POINT SET ABS that must still place the point at (83, 83).
TEST(Lines, NoInstructionSwallowsTheNext) {
  const struct { uint8_t opcode; int32_t objectsBare, objectsPartial; } kCases[] = {
      {0x24, 0, 0}, {0x26, 0, 0}, {0xA4, 0, 0}, {0xA6, 0, 0},   // POINT SET ABS, POINT ABS
      {0x25, 0, 0}, {0x27, 0, 0}, {0xA5, 0, 0}, {0xA7, 0, 0},   // POINT SET REL, POINT REL
      {0x28, 0, 1}, {0x29, 0, 1}, {0xA8, 0, 1}, {0xA9, 0, 1},   // LINE ABS, LINE REL
      {0x2A, 0, 0}, {0x2B, 0, 0}, {0xAA, 0, 0}, {0xAB, 0, 0},   // SET & LINE ABS/REL
      {0x30, 0, 0}, {0x31, 0, 0}, {0xB0, 0, 0}, {0xB1, 0, 0},   // RECT
      {0x32, 0, 0}, {0x33, 0, 0}, {0xB2, 0, 0}, {0xB3, 0, 0},   // SET & RECT
      {0x34, 0, 1}, {0x35, 0, 1}, {0xB4, 0, 1}, {0xB5, 0, 1},   // POLY (one-entry list)
      {0x36, 0, 0}, {0x37, 0, 0}, {0xB6, 0, 0}, {0xB7, 0, 0},   // SET & POLY
      {0x38, 0, 0}, {0xB8, 0, 0},                               // FIELD
  };
  for (const auto& c : kCases) {
    for (const bool partial : {false, true}) {
      SCOPED_TRACE(std::to_string(c.opcode) + (partial ? " with two operand bytes" : " bare"));
      // An 8-bit opcode makes the file 8-bit coded: its operands and the POINT that follows
      // are written in the 8-bit set too (GL bytes would be text there).
      const bool eightBit = c.opcode >= 0xA0;
      std::vector<uint8_t> bytes = {c.opcode};
      const uint8_t operand = eightBit ? 0xC1 : 0x41;
      if (partial) {
        bytes.push_back(operand);
        bytes.push_back(operand);
      }
      for (uint8_t b : Hex(eightBit ? "A4 C9 D2 DB" : "24 49 52 5B")) bytes.push_back(b);
      {
        ParseRig rig(bytes);
        EXPECT_EQ(rig.drawing().ObjectCount(), partial ? c.objectsPartial : c.objectsBare);
        EXPECT_EQ(rig.ctx()->currentX, 83);
        EXPECT_EQ(rig.ctx()->currentY, 83);
      }
      EXPECT_TRUE(NoLiveBlocks());
    }
  }
}

// Every cut of a stream that uses every instruction of this module, DOMAIN, TEXT and RESET among
// them, so each of them also stands as the last and the second-last byte: the parse succeeds,
// reads nothing beyond the end (checked by the sanitizer builds) and leaves no block behind.
TEST(Lines, EveryCutOfAMixedStream) {
  const std::vector<uint8_t> full = Hex(
      "21 48 40 40 58 23 41 20 41 22 44 40 40 49 42 38 40 40 40 48 66 62 24 49 52 5B"
      " 25 41 41 41 42 42 42 28 41 41 41 29 42 42 42 41 41 41 2A 41 41 41 42 42 42"
      " 2B 41 41 41 42 42 42 31 43 43 43 33 41 41 41 42 42 42 35 41 41 41 48 48 48"
      " 37 41 41 41 48 40 40 40 48 40 21 48 48 22 4C");
  for (size_t len = 0; len <= full.size(); ++len) {
    SCOPED_TRACE(len);
    {
      ParseRig rig(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(len)));
      if (len > 0) {
        EXPECT_EQ(rig.result(), kNapOk);
      }
      if (len == full.size()) {
        EXPECT_EQ(rig.drawing().ObjectCount(), 8);   // 2 polylines, lines, rects, polygons
        EXPECT_EQ(rig.ctx()->penWidth, 86);          // the short pel operand at the end
      }
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

}  // namespace
