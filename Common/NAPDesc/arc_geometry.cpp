// Circle and angle geometry of the arc instructions (see arc_geometry.h).
#include "Common/NAPDesc/arc_geometry.h"

#include <cmath>

namespace {

struct Chords {
  double dx1, dy1;   // first chord, first to middle
  double dx2, dy2;   // second chord, middle to last
};

Chords ChordsOf(const ArcPoint& f, const ArcPoint& m, const ArcPoint& l) {
  return {m.x - f.x, m.y - f.y, l.x - m.x, l.y - m.y};
}

// The chords meet at a right angle in the middle point: the first upright, the second level.
bool RightAngleAtMiddle(const Chords& c) {
  return std::fabs(c.dx1) <= kChordToleranceX && std::fabs(c.dy2) <= kChordToleranceX;
}

}  // namespace

double PointDistance(const ArcPoint& p, const ArcPoint& q) {
  const double dx = p.x - q.x;
  const double dy = p.y - q.y;
  return std::sqrt(dx * dx + dy * dy);
}

int32_t ChordsUnsuitable(const ArcPoint& f, const ArcPoint& m, const ArcPoint& l) {
  const Chords c = ChordsOf(f, m, l);
  if (RightAngleAtMiddle(c)) return 0;
  if (std::fabs(c.dy1) > kChordToleranceY && std::fabs(c.dy2) > kChordToleranceY &&
      std::fabs(c.dx1) > kChordToleranceX && std::fabs(c.dx2) > kChordToleranceX) {
    return 0;
  }
  return 1;
}

CircleFit CircleFromOrderedPoints(const ArcPoint& f, const ArcPoint& m, const ArcPoint& l) {
  const Chords c = ChordsOf(f, m, l);
  ArcPoint centre{};
  if (RightAngleAtMiddle(c)) {
    centre = {(m.x + l.x) * 0.5, (f.y + m.y) * 0.5};
  } else {
    // Not a right angle, so (accepted by ChordsUnsuitable) neither chord is level or upright:
    // both slopes exist and are not 0.
    const double m1 = c.dy1 / c.dx1;
    const double m2 = c.dy2 / c.dx2;
    if (std::fabs(m1 - m2) <= kSlopeTolerance) return {kNoCircle, 0.0, 0.0};
    centre.x = (m1 * m2 * (f.y - l.y) + m2 * (f.x + m.x) - m1 * (m.x + l.x)) / (2.0 * (m2 - m1));
    centre.y = (f.y + m.y) * 0.5 - (centre.x - (f.x + m.x) * 0.5) / m1;
  }
  return {PointDistance(f, centre), centre.x, centre.y};
}

CircleFit CircleFromThreePoints(const ArcPoint& p1, const ArcPoint& p2, const ArcPoint& p3) {
  const ArcPoint* const orders[6][3] = {{&p1, &p2, &p3}, {&p1, &p3, &p2}, {&p2, &p1, &p3},
                                        {&p2, &p3, &p1}, {&p3, &p2, &p1}, {&p3, &p1, &p2}};
  for (const auto& o : orders) {
    if (ChordsUnsuitable(*o[0], *o[1], *o[2]) == 0) {
      // The first suitable ordering decides, even when its chords turn out parallel.
      return CircleFromOrderedPoints(*o[0], *o[1], *o[2]);
    }
  }
  return {kNoCircle, 0.0, 0.0};
}

int32_t ArcQuadrant(const NapContext* ctx, int32_t i) {
  const ArcPoint& p = ctx->arc->point[i];
  const double cx = ctx->centerX;
  const double cy = ctx->centerY;
  if (p.x > cx && p.y > cy) return 1;
  if (p.x < cx && p.y > cy) return 2;
  if (p.x < cx && p.y < cy) return 3;
  if (p.x > cx && p.y < cy) return 4;
  return 0;
}

double AngleInQuadrant(const NapContext* ctx, int32_t i, double a) {
  switch (ArcQuadrant(ctx, i)) {
    case 1: return a;
    case 2: return 180.0 - a;
    case 3: return a + 180.0;
    case 4: return 360.0 - a;
    default: return 0.0;
  }
}

int32_t ArcRunsClockwise(double a1, double a2, double a3) {
  if (a1 < a3) return (a1 < a2 && a2 <= a3) ? 0 : 1;
  return (a3 < a2 && a2 <= a1) ? 1 : 0;
}
