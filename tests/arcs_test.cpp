// Arc instructions and circle geometry: the geometry routines on their own, then ARC and
// SET & ARC through the handlers: three-point arcs and their sweeps, short-form circles, full
// circles, points on an axis through the centre, points on one line, too few operands, int32 wrap of the
// current point, and allocation and builder failures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Common/NAPDesc/arc_geometry.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/nap_status.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#include "tests/support/nap_test_support.h"

namespace {

constexpr double kAngleTolerance = 1e-9;

// ---- geometry ------------------------------------------------------------------------------

TEST(ArcGeometry, DegreesConstantIsTheHistoricOne) {
  EXPECT_EQ(kDegreesPerRadian, 57.29577957855229);
  EXPECT_NE(kDegreesPerRadian, 180.0 / std::numbers::pi);
  EXPECT_EQ(kDegreesPerRadian, 180.0 / 3.14159265);
}

struct CircleCase {
  const char* name;
  ArcPoint p1, p2, p3;
  double radius;   // -1: no circle
  double cx, cy;
};

const CircleCase kCircles[] = {
    {"arc of the first example", {8, 6}, {6, 8}, {-6, 8}, 10.0, 0.0, 0.0},
    {"right angle at the middle point", {0, 0}, {0, 10}, {10, 10}, 7.0710678118654755, 5, 5},
    {"bisectors cross", {0, 0}, {5, 5}, {10, 0}, 5.0, 5.0, 0.0},
    {"full circle, level diameter", {100, 100}, {110, 100}, {100, 100}, 5.0, 105, 100},
    {"full circle, upright diameter", {100, 100}, {100, 110}, {100, 100}, 5.0, 100, 105},
    {"all three points equal", {5, 5}, {5, 5}, {5, 5}, 0.0, 5, 5},
    {"slanted line", {0, 0}, {1, 1}, {2, 2}, -1.0, 0, 0},
    {"level line: every ordering unsuitable", {0, 0}, {10, 0}, {20, 0}, -1.0, 0, 0},
    {"full circle, slanted diameter: parallel chords", {0, 0}, {10, 20}, {0, 0}, -1.0, 0, 0},
};

TEST(ArcGeometry, CircleFromThreePoints) {
  for (const CircleCase& c : kCircles) {
    SCOPED_TRACE(c.name);
    const CircleFit fit = CircleFromThreePoints(c.p1, c.p2, c.p3);
    EXPECT_NEAR(fit.radius, c.radius, 1e-9);
    if (c.radius != kNoCircle) {
      EXPECT_NEAR(fit.centerX, c.cx, 1e-9);
      EXPECT_NEAR(fit.centerY, c.cy, 1e-9);
    }
  }
}

struct ChordCase {
  const char* name;
  ArcPoint f, m, l;
  int32_t unsuitable;
};

const ChordCase kChords[] = {
    {"first upright, second level", {0, 0}, {0, 10}, {10, 10}, 0},
    {"both slanted", {0, 0}, {5, 5}, {10, 0}, 0},
    {"first level", {0, 0}, {10, 0}, {10, 10}, 1},
    {"second upright", {0, 0}, {5, 5}, {5, 10}, 1},
    {"first upright, second slanted", {0, 0}, {0, 10}, {5, 15}, 1},
    {"first slanted, second level", {0, 0}, {5, 5}, {10, 5}, 1},
    {"first chord of length 0, second level", {3, 3}, {3, 3}, {9, 3}, 0},
    {"sub-tolerance x difference counts as upright", {0, 0}, {1e-10, 10}, {10, 10}, 0},
    // y differences have the wider tolerance of 1e-7.
    {"y difference under 1e-7 counts as level", {0, 0}, {5, 5e-8}, {10, 5}, 1},
};

TEST(ArcGeometry, ChordsUnsuitable) {
  for (const ChordCase& c : kChords) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChordsUnsuitable(c.f, c.m, c.l), c.unsuitable);
  }
}

TEST(ArcGeometry, CircleFromOrderedPoints) {
  const CircleFit right = CircleFromOrderedPoints({0, 0}, {0, 10}, {10, 10});
  EXPECT_DOUBLE_EQ(right.centerX, 5.0);
  EXPECT_DOUBLE_EQ(right.centerY, 5.0);
  EXPECT_DOUBLE_EQ(right.radius, std::sqrt(50.0));
  const CircleFit parallel = CircleFromOrderedPoints({0, 0}, {1, 2}, {2, 4});
  EXPECT_EQ(parallel.radius, kNoCircle);
  // The first ordering decides even when its chords are parallel: (P1, P2, P3) here.
  EXPECT_EQ(CircleFromThreePoints({0, 0}, {10, 20}, {0, 0}).radius, kNoCircle);
}

TEST(ArcGeometry, PointDistance) {
  EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5.0);
  EXPECT_DOUBLE_EQ(PointDistance({-1, -1}, {-1, -1}), 0.0);
  EXPECT_DOUBLE_EQ(PointDistance({100, 100}, {105, 110}), std::sqrt(125.0));
}

struct QuadrantCase {
  ArcPoint p;
  int32_t quadrant;
  double angleOf30;   // AngleInQuadrant with reference angle 30
};

const QuadrantCase kQuadrants[] = {
    {{11, 21}, 1, 30},   {{9, 21}, 2, 150},   {{9, 19}, 3, 210},   {{11, 19}, 4, 330},
    {{10, 21}, 0, 0},    {{11, 20}, 0, 0},    {{10, 20}, 0, 0},    {{9, 20}, 0, 0},
    {{10, 19}, 0, 0},
};

TEST(ArcGeometry, ArcQuadrantAndAngleInQuadrant) {
  NapContext ctx{};
  ArcPoints points{};
  ctx.arc = &points;
  ctx.centerX = 10;
  ctx.centerY = 20;
  for (const QuadrantCase& c : kQuadrants) {
    SCOPED_TRACE(testing::Message() << "(" << c.p.x << ", " << c.p.y << ")");
    for (int32_t i = 1; i <= 3; ++i) {
      points = {};
      points.point[i] = c.p;
      EXPECT_EQ(ArcQuadrant(&ctx, i), c.quadrant) << "point " << i;
      EXPECT_EQ(AngleInQuadrant(&ctx, i, 30.0), c.angleOf30) << "point " << i;
    }
  }
}

struct ClockwiseCase {
  double a1, a2, a3;
  int32_t clockwise;
};

const ClockwiseCase kClockwise[] = {
    {10, 20, 30, 0}, {30, 20, 10, 1}, {10, 5, 30, 1},  {10, 10, 30, 1},  {10, 30, 30, 0},
    {30, 30, 10, 1}, {30, 10, 10, 0}, {20, 50, 20, 0}, {20, 20, 20, 0},  {10, 40, 30, 1},
};

TEST(ArcGeometry, ArcRunsClockwise) {
  for (const ClockwiseCase& c : kClockwise) {
    SCOPED_TRACE(testing::Message() << c.a1 << " " << c.a2 << " " << c.a3);
    EXPECT_EQ(ArcRunsClockwise(c.a1, c.a2, c.a3), c.clockwise);
  }
}

// ---- handlers ------------------------------------------------------------------------------

enum class Kind { kNone, kCircle, kArc, kFilledArc };

struct ArcCase {
  const char* name;
  const char* hex;      // opcode (0x2C: PdiArc, 0x2E: PdiSetArc) and operands at L = 3
  int32_t startX, startY;
  int32_t fillBefore;
  int32_t result;
  uint32_t position;
  int32_t curX, curY;
  Kind kind;
  double cx, cy, radius, start, sweep;   // of the object
  int32_t fillAfter;
};

const double kRoot125 = std::sqrt(125.0);

// Operands (x, y) at L = 3: (8, 6) 40 48 46; (-2, 2) 78 78 72; (-12, 0) 78 70 60;
// (12, 0) 40 48 60; (2, -2) 47 47 56; (-16, -12) 7F 76 44; (14, 14) 40 49 76;
// (10, 10) 40 49 52; (10, -10) 47 4E 56; (10, 20) 40 4A 54; (-10, -20) 7F 75 74;
// (10, 0) 40 48 50; (-10, 0) 78 70 70; (0, 10) 40 41 42; (0, -10) 47 46 46;
// (100, 100) 49 64 64; (1, 1) 40 40 49; (1, -1) 47 47 4F; (-10, 10) 78 71 72.
const ArcCase kArcs[] = {
    {"quarter arc from the current point", "2C 78 78 72 78 70 60", 8, 6, 0, kNapOk, 6, -6, 8,
     Kind::kArc, 0, 0, 10, 36.869897688, 89.999999897, 0},
    {"the same arc in reverse", "2C 40 48 60 47 47 56", -6, 8, 0, kNapOk, 6, 8, 6, Kind::kArc,
     0, 0, 10, 126.869897585, -89.999999897, 0},
    {"intermediate point on the long way", "2C 7F 76 44 40 49 76", 8, 6, 0, kNapOk, 6, 6, 8,
     Kind::kArc, 0, 0, 10, 36.869897688, -343.739795273, 0},
    {"ARC FILLED", "2C 78 78 72 78 70 60", 8, 6, 1, kNapOk, 6, -6, 8, Kind::kFilledArc, 0, 0,
     10, 36.869897688, 89.999999897, 0},
    {"SET & ARC ignores the current point", "2E 40 48 46 78 78 72 78 70 60", 50, 50, 0, kNapOk,
     9, -6, 8, Kind::kArc, 0, 0, 10, 36.869897688, 89.999999897, 0},
    {"SET & ARC FILLED", "2E 40 48 46 78 78 72 78 70 60", 50, 50, 1, kNapOk, 9, -6, 8,
     Kind::kFilledArc, 0, 0, 10, 36.869897688, 89.999999897, 0},
    {"surplus operand bytes are left to the driver", "2C 78 78 72 78 70 60 41 41", 8, 6, 0,
     kNapOk, 6, -6, 8, Kind::kArc, 0, 0, 10, 36.869897688, 89.999999897, 0},
    // Points level with the centre or straight above or below it lie on an axis: the arc
    // still runs through all three.
    {"start point level with the centre", "2C 40 49 52 47 4E 56", 0, 0, 1, kNapOk, 6, 20, 0,
     Kind::kFilledArc, 10, 0, 10, 180, -180, 0},
    {"middle point level with the centre, end straight above it", "2C 40 49 52 78 71 72", 0,
     0, 0, kNapOk, 6, 0, 20, Kind::kArc, 0, 10, 10, 270, 180, 0},
    {"every point on an axis: the lower half", "2C 47 4E 56 40 49 52", 0, 0, 0, kNapOk, 6, 20,
     0, Kind::kArc, 10, 0, 10, 180, 180, 0},
    // Short form: the current point stays on the start point.
    {"short form circle before an opcode", "2C 40 4A 54 24", 100, 100, 0, kNapOk, 3, 100, 100,
     Kind::kCircle, 105, 110, kRoot125, 0, 0, 0},
    {"short form circle, filled", "2C 40 4A 54 24", 100, 100, 1, kNapOk, 3, 100, 100,
     Kind::kCircle, 105, 110, kRoot125, 0, 0, 0},
    {"short form circle at the end of the file", "2C 40 4A 54", 100, 100, 0, kNapOk, 3, 100,
     100, Kind::kCircle, 105, 110, kRoot125, 0, 0, 0},
    {"two bytes after d1 still make a circle", "2C 40 4A 54 41 42 24", 100, 100, 0, kNapOk, 3,
     100, 100, Kind::kCircle, 105, 110, kRoot125, 0, 0, 0},
    {"SET & ARC short form: current point on the set point", "2E 49 64 64 40 4A 54", 7, 7, 0,
     kNapOk, 6, 100, 100, Kind::kCircle, 105, 110, kRoot125, 0, 0, 0},
    // Full circles: point 3 equals point 1.
    {"full circle, level diameter", "2C 40 48 50 78 70 70", 100, 100, 0, kNapOk, 6, 100, 100,
     Kind::kCircle, 105, 100, 5, 0, 0, 0},
    {"full circle, upright diameter", "2C 40 41 42 47 46 46", 100, 100, 1, kNapOk, 6, 100, 100,
     Kind::kCircle, 100, 105, 5, 0, 0, 0},
    {"full circle, slanted diameter", "2C 40 4A 54 7F 75 74", 100, 100, 0, kNapOk, 6, 100, 100,
     Kind::kCircle, 105, 110, kRoot125, 0, 0, 0},
    {"full circle, slanted diameter, filled", "2C 40 4A 54 7F 75 74", 100, 100, 1, kNapOk, 6,
     100, 100, Kind::kCircle, 105, 110, kRoot125, 0, 0, 0},
    {"all three points equal: circle of radius 0", "2C 40 40 40 40 40 40", 5, 5, 0, kNapOk, 6,
     5, 5, Kind::kCircle, 5, 5, 0, 0, 0, 0},
    // Points on one line: no circle, no object.
    {"points on one line", "2C 40 49 52 40 49 52", 0, 0, 1, kNapIncomplete, 6, 20, 20,
     Kind::kNone, 0, 0, 0, 0, 0, 1},
    // Too few operand bytes: nothing decoded, nothing changed.
    {"ARC with two operand bytes", "2C 41 42 24", 3, 4, 1, kNapNoOperands, 0, 3, 4, Kind::kNone,
     0, 0, 0, 0, 0, 1},
    {"ARC directly followed by an opcode", "2C 24 41 42 43", 3, 4, 0, kNapNoOperands, 0, 3, 4,
     Kind::kNone, 0, 0, 0, 0, 0, 0},
    {"ARC at the end of the file", "2C", 3, 4, 1, kNapNoOperands, 0, 3, 4, Kind::kNone, 0, 0,
     0, 0, 0, 1},
    {"SET & ARC with one operand", "2E 40 48 46 24", 3, 4, 1, kNapNoOperands, 0, 3, 4,
     Kind::kNone, 0, 0, 0, 0, 0, 1},
    {"SET & ARC with five operand bytes", "2E 40 48 46 41 42", 3, 4, 0, kNapNoOperands, 0, 3, 4,
     Kind::kNone, 0, 0, 0, 0, 0, 0},
    {"SET & ARC at the end of the file", "2E", 3, 4, 0, kNapNoOperands, 0, 3, 4, Kind::kNone, 0,
     0, 0, 0, 0, 0},
    // The end point's x is 2^31: the current point wraps to -2^31.
    {"current point wraps modulo 2^32", "2C 40 40 49 47 47 4F", 2147483646, 0, 0, kNapOk, 6,
     INT32_MIN, 0, Kind::kArc, 2147483647.0, 0, 1, 180, -180, 0},
};

uint32_t TypeFor(Kind k) {
  switch (k) {
    case Kind::kCircle: return kObjectCircle;
    case Kind::kArc: return kObjectArc;
    case Kind::kFilledArc: return kObjectFilledArc;
    case Kind::kNone: break;
  }
  return 0;
}

int32_t RunArcHandler(HandlerRig& rig) {
  return rig.bytes()[0] == 0x2E ? PdiSetArc(rig.in(), rig.bytes(), rig.ctx())
                                : PdiArc(rig.in(), rig.bytes(), rig.ctx());
}

TEST(ArcHandlers, Table) {
  for (const ArcCase& c : kArcs) {
    SCOPED_TRACE(c.name);
    {
      HandlerRig rig(Hex(c.hex));
      NapContext* ctx = rig.ctx();
      ctx->currentX = c.startX;
      ctx->currentY = c.startY;
      ctx->fillNext = c.fillBefore;
      EXPECT_EQ(RunArcHandler(rig), c.result);
      EXPECT_EQ(rig.in()->readPosition, c.position);
      EXPECT_EQ(ctx->currentX, c.curX);
      EXPECT_EQ(ctx->currentY, c.curY);
      EXPECT_EQ(ctx->fillNext, c.fillAfter);
      EXPECT_EQ(ctx->arc, nullptr);
      DrawingRig& d = rig.drawing();
      if (c.kind == Kind::kNone) {
        EXPECT_EQ(d.ObjectCount(), 0);
        continue;
      }
      ASSERT_EQ(d.ObjectCount(), 1);
      ASSERT_EQ(d.TypeOf(0), TypeFor(c.kind));
      if (c.kind == Kind::kCircle) {
        const CircleRecord* r = d.Object<CircleRecord>(0);
        EXPECT_NEAR(r->center.x, c.cx, 1e-9);
        EXPECT_NEAR(r->center.y, c.cy, 1e-9);
        EXPECT_NEAR(r->radius, c.radius, 1e-9);
        EXPECT_EQ(r->brush.fillStyle, c.fillBefore == 1 ? 0u : 1u);
      } else if (c.kind == Kind::kArc) {
        const ArcRecord* r = d.Object<ArcRecord>(0);
        EXPECT_NEAR(r->center.x, c.cx, 1e-9);
        EXPECT_NEAR(r->center.y, c.cy, 1e-9);
        EXPECT_NEAR(r->radius, c.radius, 1e-9);
        EXPECT_NEAR(r->startAngle, c.start, kAngleTolerance);
        EXPECT_NEAR(r->sweepAngle, c.sweep, kAngleTolerance);
      } else {
        const FilledArcRecord* r = d.Object<FilledArcRecord>(0);
        EXPECT_NEAR(r->center.x, c.cx, 1e-9);
        EXPECT_NEAR(r->center.y, c.cy, 1e-9);
        EXPECT_NEAR(r->radius, c.radius, 1e-9);
        EXPECT_NEAR(r->startAngle, c.start, kAngleTolerance);
        EXPECT_NEAR(r->sweepAngle, c.sweep, kAngleTolerance);
        EXPECT_EQ(r->brush.fillStyle, 0u);
      }
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// The three-point form leaves its geometry in the drawing state; the sweep is not exactly 90
// because of the degrees constant.
TEST(ArcHandlers, ThreePointGeometryInTheDrawingState) {
  HandlerRig rig(Hex("2C 78 78 72 78 70 60"));
  rig.ctx()->currentX = 8;
  rig.ctx()->currentY = 6;
  ASSERT_EQ(PdiArc(rig.in(), rig.bytes(), rig.ctx()), kNapOk);
  EXPECT_NEAR(rig.ctx()->centerX, 0.0, 1e-12);
  EXPECT_NEAR(rig.ctx()->centerY, 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(rig.ctx()->radius, 10.0);
  EXPECT_NEAR(rig.ctx()->startAngle, 36.869897688, kAngleTolerance);
  EXPECT_NEAR(rig.ctx()->sweepAngle, 89.999999897, kAngleTolerance);
  EXPECT_LT(rig.ctx()->sweepAngle, 90.0 - 1e-8);
}

// Points on one line give no centre, so the centre of the previous arc stays.
TEST(ArcHandlers, PointsOnOneLineUseNoCentre) {
  HandlerRig rig(Hex("2C 40 49 52 40 49 52"));
  rig.ctx()->centerX = 77;
  rig.ctx()->centerY = 88;
  EXPECT_EQ(PdiArc(rig.in(), rig.bytes(), rig.ctx()), kNapIncomplete);
  EXPECT_EQ(rig.ctx()->radius, kNoCircle);
  EXPECT_EQ(rig.ctx()->centerX, 77.0);
  EXPECT_EQ(rig.ctx()->centerY, 88.0);
}

// Without a whole operand for each of the start point and d1 nothing is allocated at all.
TEST(ArcHandlers, TooFewOperandsAllocateNothing) {
  for (const char* hex : {"2C 41 42 24", "2C", "2E 40 48 46 41 42", "2E 24"}) {
    SCOPED_TRACE(hex);
    HandlerRig rig(Hex(hex));
    CvLedgerResetCounts();
    EXPECT_EQ(RunArcHandler(rig), kNapNoOperands);
    EXPECT_EQ(CvLedgerAllocationCount(), 0);
  }
}

TEST(ArcHandlers, ArcPointsAllocationFailureChangesNothing) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  for (const char* hex : {"2C 78 78 72 78 70 60", "2E 40 48 46 78 78 72 78 70 60"}) {
    SCOPED_TRACE(hex);
    {
      HandlerRig rig(Hex(hex));
      rig.ctx()->currentX = 8;
      rig.ctx()->currentY = 6;
      rig.ctx()->fillNext = 1;
      CvFailAllocationAt(1);
      EXPECT_EQ(RunArcHandler(rig), kNapNoMemory);
      CvFailAllocationAt(0);
      EXPECT_EQ(rig.in()->readPosition, 0u);
      EXPECT_EQ(rig.ctx()->currentX, 8);
      EXPECT_EQ(rig.ctx()->currentY, 6);
      EXPECT_EQ(rig.ctx()->fillNext, 1);
      EXPECT_EQ(rig.ctx()->arc, nullptr);
      EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

TEST(ArcHandlers, BuilderFailureIsReturnedAndArcPointsFreed) {
  for (const char* hex : {"2C 78 78 72 78 70 60", "2C 40 4A 54"}) {
    SCOPED_TRACE(hex);
    {
      HandlerRig rig(Hex(hex));
      rig.ctx()->currentX = 8;
      rig.ctx()->currentY = 6;
      VxForceResult(kVxOpObjectAdd, 1, -7);
      EXPECT_EQ(PdiArc(rig.in(), rig.bytes(), rig.ctx()), -7);
      VxForceResult(0, 0, 0);
      EXPECT_EQ(rig.ctx()->arc, nullptr);
      EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
}

// Through the driver: an ARC FILLED whose start point is level with the centre is drawn and
// takes the fill, so the rectangle after it is outlined; ARC and SET & ARC without enough
// operands leave the POINT SET ABS after them to the driver.
TEST(ArcHandlers, ThroughTheDriver) {
  {
    ParseRig rig(Hex("24 40 40 40 2D 40 49 52 47 4E 56 30 40 48 48"));
    ASSERT_EQ(rig.drawing().ObjectCount(), 2);
    EXPECT_EQ(rig.drawing().TypeOf(0), kObjectFilledArc);
    ASSERT_EQ(rig.drawing().TypeOf(1), kObjectRectangle);
    EXPECT_EQ(rig.drawing().Object<RectangleRecord>(1)->brush.fillStyle, 1u);
    EXPECT_EQ(rig.ctx()->fillNext, 0);
  }
  for (const char* hex : {"2C 24 40 41 42", "2E 40 48 46 24 40 41 42", "2D 41 24 40 41 42"}) {
    SCOPED_TRACE(hex);
    {
      ParseRig rig(Hex(hex));
      EXPECT_EQ(rig.drawing().ObjectCount(), 0);
      EXPECT_EQ(rig.ctx()->currentX, 0);
      EXPECT_EQ(rig.ctx()->currentY, 10);
    }
    EXPECT_TRUE(NoLiveBlocks());
  }
  {
    // SET & ARC FILLED as the last byte: the byte after it reads as 0x40, not 0x7A, so the
    // fill flag is set; the handler then finds no operands.
    ParseRig rig(Hex("2F"));
    EXPECT_EQ(rig.drawing().ObjectCount(), 0);
    EXPECT_EQ(rig.ctx()->fillNext, 1);
  }
  {
    // A circle then an arc, each in its place in the drawing.
    ParseRig rig(Hex("24 49 64 64 2C 40 4A 54 24 40 48 46 2C 78 78 72 78 70 60"));
    ASSERT_EQ(rig.drawing().ObjectCount(), 2);
    EXPECT_EQ(rig.drawing().TypeOf(0), kObjectCircle);
    EXPECT_EQ(rig.drawing().TypeOf(1), kObjectArc);
    EXPECT_EQ(rig.ctx()->currentX, -6);
    EXPECT_EQ(rig.ctx()->currentY, 8);
  }
  EXPECT_TRUE(NoLiveBlocks());
}

// Every prefix of every fixture of the table loads through the driver without a leak.
TEST(ArcHandlers, EveryPrefixOfEachFixture) {
  for (const ArcCase& c : kArcs) {
    const std::vector<uint8_t> whole = Hex(c.hex);
    for (size_t n = 0; n <= whole.size(); ++n) {
      SCOPED_TRACE(testing::Message() << c.name << ", first " << n << " bytes");
      {
        ParseRig rig(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_EQ(rig.result(), kNapOk);
        EXPECT_EQ(rig.ctx()->arc, nullptr);
      }
      ASSERT_TRUE(NoLiveBlocks());
    }
  }
}

}  // namespace
