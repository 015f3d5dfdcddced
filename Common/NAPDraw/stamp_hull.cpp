// The hulls of stamped pels (stamp_hull.h). The quick form follows the parallelogram's sides
// round and puts the segment's two directions in among them by angle (the hull of a shape
// moved along a segment): six corners, or four where the segment runs along a side.
#include "Common/NAPDraw/stamp_hull.h"

namespace {

double Cross(const HullPoint& o, const HullPoint& a, const HullPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double CrossOf(const HullPoint& e, const HullPoint& d) { return e.x * d.y - e.y * d.x; }

bool Less(const HullPoint& a, const HullPoint& b) {
  return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// The eight corners in the order the stamping builders list them.
void Corners(HullPoint a, HullPoint b, HullPoint u, HullPoint v, HullPoint* c) {
  const HullPoint ends[2] = {a, b};
  for (int32_t i = 0; i < 2; ++i) {
    const HullPoint p = ends[i];
    c[4 * i] = p;
    c[4 * i + 1] = {p.x + u.x, p.y + u.y};
    c[4 * i + 2] = {p.x + v.x, p.y + v.y};
    c[4 * i + 3] = {p.x + u.x + v.x, p.y + u.y + v.y};
  }
}

// The k points of in, counter-clockwise already, from the least one on, into out.
int32_t FromLeast(const HullPoint* in, int32_t k, HullPoint* out) {
  int32_t least = 0;
  for (int32_t i = 1; i < k; ++i) {
    if (Less(in[i], in[least])) least = i;
  }
  for (int32_t i = 0, from = least; i < k; ++i, from = from + 1 < k ? from + 1 : 0) {
    out[i] = in[from];   // point by point: a copy of so few is cheaper than a block copy
  }
  return k;
}

}  // namespace

int32_t ConvexHull(HullPoint* p, int32_t n, HullPoint* out) {
  // Insertion sort: for so few points it is cheaper than std::sort, and the order is the
  // same (points that compare equal are equal).
  for (int32_t i = 1; i < n; ++i) {
    const HullPoint v = p[i];
    int32_t j = i;
    for (; j > 0 && Less(v, p[j - 1]); --j) p[j] = p[j - 1];
    p[j] = v;
  }
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {   // lower chain
    while (k >= 2 && Cross(out[k - 2], out[k - 1], p[i]) <= 0) --k;
    out[k++] = p[i];
  }
  for (int32_t i = n - 2, lower = k + 1; i >= 0; --i) {   // upper chain
    while (k >= lower && Cross(out[k - 2], out[k - 1], p[i]) <= 0) --k;
    out[k++] = p[i];
  }
  return k > 1 ? k - 1 : k;   // the last point repeats the first
}

int32_t StampHull(HullPoint a, HullPoint b, HullPoint u, HullPoint v, HullPoint* out) {
  if (u.x == 0 && u.y == 0 && v.x == 0 && v.y == 0) {   // a pel of one point: the segment
    const bool aFirst = !Less(b, a);
    out[0] = aFirst ? a : b;
    out[1] = aFirst ? b : a;
    return 2;
  }
  const double turn = CrossOf(u, v);
  const HullPoint d = {b.x - a.x, b.y - a.y};
  // The parallelogram's sides counter-clockwise: first, second, -first, -second.
  const HullPoint first = turn > 0 ? u : v;
  const HullPoint second = turn > 0 ? v : u;
  const double s0 = CrossOf(first, d);    // the sides -first and -second give -s0 and -s1
  const double s1 = CrossOf(second, d);
  if (turn == 0 || (d.x == 0 && d.y == 0) || (s0 == 0 && s1 == 0)) {
    HullPoint c[8];   // a flat pel, no segment, or rounding: the long way
    Corners(a, b, u, v, c);
    return ConvexHull(c, 8, out);
  }
  // Side j of the parallelogram that the segment's direction follows (along it, or between it
  // and side j + 1).
  int32_t j = 0;
  if (s0 == 0) {
    j = first.x * d.x + first.y * d.y > 0 ? 0 : 2;
  } else if (s1 == 0) {
    j = second.x * d.x + second.y * d.y > 0 ? 1 : 3;
  } else {
    j = s0 > 0 ? (s1 < 0 ? 0 : 1) : (s1 > 0 ? 2 : 3);
  }
  const bool along = s0 == 0 || s1 == 0;
  // The corners counter-clockwise, as offsets 0, u, u + v, v or 0, v, u + v, u of an end.
  const int32_t at[4] = {0, turn > 0 ? 1 : 2, 3, turn > 0 ? 2 : 1};
  auto corner = [&u, &v](HullPoint p, int32_t k) {
    switch (k) {
      case 0: return p;
      case 1: return HullPoint{p.x + u.x, p.y + u.y};
      case 2: return HullPoint{p.x + v.x, p.y + v.y};
      default: return HullPoint{p.x + u.x + v.x, p.y + u.y + v.y};
    }
  };
  HullPoint ring[6];
  int32_t k = 0;
  if (along) {   // one longer parallelogram
    ring[k++] = corner(a, at[j]);
  } else {       // the pel's corner before side j + 1 is at both ends
    ring[k++] = corner(a, at[(j + 1) % 4]);
  }
  ring[k++] = corner(b, at[(j + 1) % 4]);
  ring[k++] = corner(b, at[(j + 2) % 4]);
  if (!along) ring[k++] = corner(b, at[(j + 3) % 4]);
  ring[k++] = corner(a, at[(j + 3) % 4]);
  if (!along) ring[k++] = corner(a, at[j]);
  return FromLeast(ring, k, out);
}
