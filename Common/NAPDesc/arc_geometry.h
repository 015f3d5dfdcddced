// Circle and angle geometry of the arc instructions: the circle through three points, and the
// start angle and direction of an arc from the points of the drawing state's ArcPoints.
//
// Everything here is plain double arithmetic; nothing is allocated and nothing is rounded to
// integers. Angles are degrees from the positive x direction towards the positive y direction.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

// Degrees per radian as the arcs have always been measured: 180 / 3.14159265, a little more
// than 180 / pi. Every angle is formed with it, so sweeps of a quarter circle come out just
// under 90.
constexpr double kDegreesPerRadian = 57.29577957855229;

// Tolerances of the chord tests: x differences and the right-angle test, and y differences.
constexpr double kChordToleranceX = 1e-9;
constexpr double kChordToleranceY = 1e-7;
constexpr double kSlopeTolerance = 1e-9;

// A circle found through three points: radius -1 when none was found, and then the centre is
// not given (the fields are 0 and mean nothing).
struct CircleFit {
  double radius;
  double centerX;
  double centerY;
};

constexpr double kNoCircle = -1.0;

// Distance between p and q.
[[nodiscard]] double PointDistance(const ArcPoint& p, const ArcPoint& q);

// 0 when the ordered triple (first f, middle m, last l) can go to CircleFromOrderedPoints:
// the first chord upright and the second level, or both chords neither level nor upright.
// 1 otherwise.
[[nodiscard]] int32_t ChordsUnsuitable(const ArcPoint& f, const ArcPoint& m, const ArcPoint& l);

// The circle through an ordered triple that ChordsUnsuitable accepts: the crossing of the two
// chords' perpendicular bisectors. Radius -1 when the chords have equal slopes.
[[nodiscard]] CircleFit CircleFromOrderedPoints(const ArcPoint& f, const ArcPoint& m,
                                                const ArcPoint& l);

// The circle through p1, p2, p3 from the first suitable of six orderings; radius -1 when every
// ordering is unsuitable or the first suitable one has chords of equal slope.
[[nodiscard]] CircleFit CircleFromThreePoints(const ArcPoint& p1, const ArcPoint& p2,
                                              const ArcPoint& p3);

// Quadrant of point i (1..3) of ctx->arc about (centerX, centerY): 1 right and above, 2 left
// and above, 3 left and below, 4 right and below; 0 on the horizontal or vertical line through
// the centre (strict comparisons).
[[nodiscard]] int32_t ArcQuadrant(const NapContext* ctx, int32_t i);

// The angle 0..360 of point i from its reference angle a (0..90) by its quadrant; 0 exactly for
// a point without a quadrant.
[[nodiscard]] double AngleInQuadrant(const NapContext* ctx, int32_t i, double a);

// 1 when the way from a1 to a3 that passes a2 runs towards smaller angles, 0 when it runs
// towards greater ones.
[[nodiscard]] int32_t ArcRunsClockwise(double a1, double a2, double a3);
