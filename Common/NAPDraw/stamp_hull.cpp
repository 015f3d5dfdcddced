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
  for (int32_t i = 0; i < k; ++i) out[i] = in[(least + i) % k];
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
  HullPoint c[8];
  Corners(a, b, u, v, c);
  if (u.x == 0 && u.y == 0 && v.x == 0 && v.y == 0) {   // a pel of one point: the segment
    const bool aFirst = !Less(b, a);
    out[0] = aFirst ? a : b;
    out[1] = aFirst ? b : a;
    return 2;
  }
  const double turn = CrossOf(u, v);
  const HullPoint d = {b.x - a.x, b.y - a.y};
  if (turn == 0 || (d.x == 0 && d.y == 0)) return ConvexHull(c, 8, out);
  // The parallelogram's corners counter-clockwise (indices into c, a's end) and its sides.
  const int32_t at[4] = {0, turn > 0 ? 1 : 2, 3, turn > 0 ? 2 : 1};
  const HullPoint first = turn > 0 ? u : v;
  const HullPoint second = turn > 0 ? v : u;
  const HullPoint side[4] = {first, second, {-first.x, -first.y}, {-second.x, -second.y}};
  double s[4];
  for (int32_t i = 0; i < 4; ++i) s[i] = CrossOf(side[i], d);
  HullPoint ring[6];
  int32_t k = 0;
  for (int32_t j = 0; j < 4; ++j) {
    const int32_t next = (j + 1) % 4;
    if (s[j] == 0 && side[j].x * d.x + side[j].y * d.y > 0) {   // along side j
      ring[0] = c[at[j]];
      ring[1] = c[4 + at[next]];
      ring[2] = c[4 + at[(j + 2) % 4]];
      ring[3] = c[at[(j + 3) % 4]];
      k = 4;
      break;
    }
    if (s[j] > 0 && s[next] < 0) {   // between sides j and j + 1
      ring[0] = c[at[next]];
      ring[1] = c[4 + at[next]];
      ring[2] = c[4 + at[(j + 2) % 4]];
      ring[3] = c[4 + at[(j + 3) % 4]];
      ring[4] = c[at[(j + 3) % 4]];
      ring[5] = c[at[j]];
      k = 6;
      break;
    }
  }
  if (k == 0) return ConvexHull(c, 8, out);   // no side found: rounding; the long way
  return FromLeast(ring, k, out);
}
