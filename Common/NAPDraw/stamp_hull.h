// The convex hull of a few points, and its quick form for a pel stamped along a segment: the
// hull of the pel's corners at both ends (a parallelogram moved from a to b), which every
// stamped line and pen stroke of the faithful reading takes, several hundred thousand times a
// corpus. Both give the same points in the same order: counter-clockwise from the least
// (x, then y), no point on a straight side.
#pragma once

#include <cstdint>

struct HullPoint {
  double x;
  double y;
};

// The convex hull of the n <= 8 points p (sorted in place) into out (room for 2n); the number
// of hull points. A degenerate hull keeps its two ends (two equal points when all are one).
int32_t ConvexHull(HullPoint* p, int32_t n, HullPoint* out);

// The hull of the eight corners a, a + u, a + v, a + u + v and the same from b, into out
// (room for 16); the number of hull points. Equal to ConvexHull of those corners; worked out
// directly where the parallelogram has area and the segment crosses no side's direction
// exactly, or the pel is a single point.
int32_t StampHull(HullPoint a, HullPoint b, HullPoint u, HullPoint v, HullPoint* out);
