// Shapes of a DEF DRCS body set as cells of the character's bitmap, and a DRCS character drawn
// at its field (drcs_capture.h).
#include "Common/NAPDraw/drcs_capture.h"

#include <cmath>

#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/draw_memory.h"
#include "Common/nap_status.h"
#include "platform/even_odd.h"
#include "platform/object_records.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kCurvePoints = 48;   // points of a circle or arc set into a bitmap

double SegmentDistance(double px, double py, const VertexEntry& a, const VertexEntry& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const double ex = a.x + t * dx - px;
  const double ey = a.y + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

double NearestEdge(const VertexEntry* p, int32_t n, bool closed, double x, double y) {
  if (n == 1) return SegmentDistance(x, y, p[0], p[0]);
  double best = INFINITY;
  const int32_t edges = closed && n > 2 ? n : n - 1;
  for (int32_t i = 0; i < edges; ++i) {
    const double d = SegmentDistance(x, y, p[i], p[(i + 1) % n]);
    if (d < best) best = d;
  }
  return best;
}

// The points of the arc of radius r about (cx, cy) from start degrees through sweep, into
// out (room for kCurvePoints + 1); the number of points.
int32_t ArcPoints(double cx, double cy, double r, double start, double sweep, VertexEntry* out) {
  for (int32_t i = 0; i <= kCurvePoints; ++i) {
    const double a = (start + sweep * i / kCurvePoints) * kPi / 180.0;
    out[i] = {cx + r * std::cos(a), cy + r * std::sin(a), 0.0, 0};
  }
  return kCurvePoints + 1;
}

double HalfPen(const PenBlock& pen) { return pen.width > 0 ? pen.width / 2.0 : 0.0; }

// Copies the record's vertices (packed) to a block of their own: null when none or no memory.
VertexEntry* CopyOf(const VertexEntry* v, int32_t n) {
  if (v == nullptr || n <= 0) return nullptr;
  auto* copy = static_cast<VertexEntry*>(DRAW_ALLOC(static_cast<uint32_t>(n), sizeof(VertexEntry)));
  if (copy == nullptr) return nullptr;
  for (int32_t i = 0; i < n; ++i) copy[i] = {v[i].x, v[i].y, 0.0, 0};
  return copy;
}

int32_t CaptureVertices(NapContext* ctx, const VertexEntry* v, int32_t n, bool closed,
                        bool filled, double halfPen) {
  VertexEntry* copy = CopyOf(v, n);
  if (copy == nullptr) return n > 0 ? kNapNoMemory : kNapOk;
  const int32_t r = CaptureDrcsOutline(ctx, copy, n, closed, filled, halfPen);
  DRAW_FREE(copy);
  return r;
}

int32_t CaptureCurve(NapContext* ctx, double cx, double cy, double r, double start,
                     double sweep, bool filled, double halfPen) {
  VertexEntry points[kCurvePoints + 1];
  const int32_t n = ArcPoints(cx, cy, std::fabs(r), start, sweep, points);
  const bool whole = std::fabs(sweep) >= 360.0;
  return CaptureDrcsOutline(ctx, points, whole ? n - 1 : n, whole || filled, filled, halfPen);
}

// True when row holds exactly the run of cells c0..c1-1 (no set cell touching either end).
bool HoldsRun(uint64_t row, int32_t c0, int32_t c1) {
  const uint64_t run = (c1 - c0 >= 64 ? ~uint64_t{0} : ((uint64_t{1} << (c1 - c0)) - 1)) << c0;
  if ((row & run) != run) return false;
  if (c0 > 0 && ((row >> (c0 - 1)) & 1) != 0) return false;
  return c1 >= 64 || ((row >> c1) & 1) == 0;
}

// A block wholly beyond the display is passed over before any object work: a character of
// a few bytes may hold thousands of blocks. Inside a bitmap being recorded the display's
// bounds do not hold.
bool PartBeyondDisplay(const NapContext* ctx, const GlyphField& f, double u0, double v0,
                       double u1, double v1) {
  if (DrcsRecording(ctx)) return false;
  const double us[2] = {u0, u1};
  const double vs[2] = {v0, v1};
  double x0 = INFINITY;
  double y0 = INFINITY;
  double x1 = -INFINITY;
  double y1 = -INFINITY;
  for (const double u : us) {
    for (const double v : vs) {
      const double x = f.x + u * f.ux + v * f.vx;
      const double y = f.y + u * f.uy + v * f.vy;
      x0 = std::fmin(x0, x);
      y0 = std::fmin(y0, y);
      x1 = std::fmax(x1, x);
      y1 = std::fmax(y1, y);
    }
  }
  return BeyondDisplay(ctx, x0, y0, x1, y1);
}

// The load's object allowance is spent: nothing more is drawn, the bound is named.
bool AllowanceSpent(NapContext* ctx) {
  const StandardState* s = ctx->standard;
  if (s == nullptr || s->objectsLeft > 0 || DrcsRecording(ctx)) return false;
  (void)TakeObjectAllowance(ctx);   // false: it notes the bound
  return true;
}

}  // namespace

int32_t CaptureDrcsBox(NapContext* ctx, double x1, double y1, double x2, double y2) {
  const VertexEntry corners[4] = {{x1, y1, 0.0, 0}, {x2, y1, 0.0, 0}, {x2, y2, 0.0, 0},
                                  {x1, y2, 0.0, 0}};
  return CaptureDrcsOutline(ctx, corners, 4, true, true, 0.0);
}

int32_t CaptureDrcsOutline(NapContext* ctx, const VertexEntry* points, int32_t count,
                           bool closed, bool filled, double halfPen) {
  DrcsStore* d = ctx->standard != nullptr ? ctx->standard->drcs : nullptr;
  if (d == nullptr || count <= 0) return kNapOk;
  double cw = 0;
  double ch = 0;
  CellSize(d, &cw, &ch);
  const double reach = std::fmax(halfPen, 0.5 * std::fmin(cw, ch));
  double x0 = points[0].x;
  double x1 = x0;
  double y0 = points[0].y;
  double y1 = y0;
  for (int32_t i = 1; i < count; ++i) {
    x0 = std::fmin(x0, points[i].x);
    x1 = std::fmax(x1, points[i].x);
    y0 = std::fmin(y0, points[i].y);
    y1 = std::fmax(y1, points[i].y);
  }
  CellSpan s{};
  if (!CellsOf(d, x0 - reach, y0 - reach, x1 + reach, y1 + reach, &s)) return kNapOk;
  const int64_t cells = int64_t{s.c1 - s.c0} * (s.r1 - s.r0);
  if (!ChargeDrcsCells(ctx, cells * count)) return kNapOk;   // the bound is named
  const bool area = filled && count >= 3;
  for (int32_t r = s.r0; r < s.r1; ++r) {
    for (int32_t c = s.c0; c < s.c1; ++c) {
      double x = 0;
      double y = 0;
      CellCentre(d, c, r, &x, &y);
      if ((area && InsideEvenOdd(points, count, x, y)) ||
          NearestEdge(points, count, closed, x, y) < reach) {
        SetDrcsCell(d, c, r);
      }
    }
  }
  return kNapOk;
}

int32_t CaptureDrcsRecord(NapContext* ctx, uint32_t type, const void* record) {
  switch (type) {
    case kObjectPolyline: {
      const auto* p = static_cast<const PolylineRecord*>(record);
      return CaptureVertices(ctx, p->vertices, p->vertexCount, false, false, HalfPen(p->pen));
    }
    case kObjectPolygon: {
      const auto* p = static_cast<const PolygonRecord*>(record);
      const bool filled = p->brush.fillStyle == kFillSolid;
      return CaptureVertices(ctx, p->vertices, p->vertexCount, true, filled, HalfPen(p->pen));
    }
    case kObjectCircle: {
      const auto* c = static_cast<const CircleRecord*>(record);
      return CaptureCurve(ctx, c->center.x, c->center.y, c->radius, 0.0, 360.0,
                          c->brush.fillStyle == kFillSolid, HalfPen(c->pen));
    }
    case kObjectArc: {
      const auto* a = static_cast<const ArcRecord*>(record);
      return CaptureCurve(ctx, a->center.x, a->center.y, a->radius, a->startAngle,
                          a->sweepAngle, false, HalfPen(a->pen));
    }
    case kObjectFilledArc: {
      const auto* a = static_cast<const FilledArcRecord*>(record);
      return CaptureCurve(ctx, a->center.x, a->center.y, a->radius, a->startAngle,
                          a->sweepAngle, true, HalfPen(a->pen));
    }
    default: return kNapOk;   // lines, rectangles and texts are the compatible reading's
  }
}

int32_t AddDrcsCharacter(NapContext* ctx, const GlyphField& f, const DrcsGlyph& g,
                         StandardColor ink) {
  if (LearningMap(ctx) || PartBeyondDisplay(ctx, f, 0, 0, 1, 1)) return kNapOk;
  int32_t result = kNapOk;
  for (int32_t r = 0; r < g.rowCount; ++r) {
    const uint64_t row = g.rows[r];
    for (int32_t c = 0; c < g.columns;) {
      if (((row >> c) & 1) == 0) {
        ++c;
        continue;
      }
      int32_t end = c;
      while (end < g.columns && ((row >> end) & 1) != 0) ++end;
      if (!ChargeDrcsRuns(ctx, 1)) return result;   // the bound is named
      // A block starts on the lowest row of its run; the rows above with the same run join it.
      if (r == 0 || !HoldsRun(g.rows[r - 1], c, end)) {
        if (AllowanceSpent(ctx)) return result;
        int32_t top = r + 1;
        while (top < g.rowCount && HoldsRun(g.rows[top], c, end)) ++top;
        const double u0 = double(c) / g.columns;
        const double v0 = double(r) / g.rowCount;
        const double u1 = double(end) / g.columns;
        const double v1 = double(top) / g.rowCount;
        if (!PartBeyondDisplay(ctx, f, u0, v0, u1, v1)) {
          const int32_t added = AddFieldPart(ctx, f, u0, v0, u1, v1, ink);
          if (added != kNapOk) result = added;
        }
      }
      c = end;
    }
  }
  return result;
}
