// The cells a DEF DRCS body's shapes set in its character's bitmap (drcs_cell_sink.h).
#include "Common/NAPDraw/drcs_cell_sink.h"

#include <cmath>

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

// The outline through count points, closed and filled, or open and stroked with halfPen
// units either side, set into d's glyph. 1.
int32_t CaptureOutline(NapContext* ctx, DrcsStore* d, const VertexEntry* points, int32_t count,
                       bool closed, bool filled, double halfPen) {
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
  auto* copy = static_cast<VertexEntry*>(NAPDRAW_ALLOC(static_cast<uint32_t>(n), sizeof(VertexEntry)));
  if (copy == nullptr) return nullptr;
  for (int32_t i = 0; i < n; ++i) copy[i] = {v[i].x, v[i].y, 0.0, 0};
  return copy;
}

int32_t CaptureVertices(NapContext* ctx, DrcsStore* d, const VertexEntry* v, int32_t n, bool closed,
                        bool filled, double halfPen) {
  VertexEntry* copy = CopyOf(v, n);
  if (copy == nullptr) return n > 0 ? kNapNoMemory : kNapOk;
  const int32_t r = CaptureOutline(ctx, d, copy, n, closed, filled, halfPen);
  NAPDRAW_FREE(copy);
  return r;
}

int32_t CaptureCurve(NapContext* ctx, DrcsStore* d, double cx, double cy, double r, double start,
                     double sweep, bool filled, double halfPen) {
  VertexEntry points[kCurvePoints + 1];
  const int32_t n = ArcPoints(cx, cy, std::fabs(r), start, sweep, points);
  const bool whole = std::fabs(sweep) >= 360.0;
  return CaptureOutline(ctx, d, points, whole ? n - 1 : n, whole || filled, filled, halfPen);
}

int32_t PutCells(void* opaque, NapContext* ctx, uint32_t type, void* record, int64_t /*work*/) {
  auto* d = static_cast<DrcsStore*>(opaque);
  switch (type) {
    case kObjectPolyline: {
      const auto* p = static_cast<const PolylineRecord*>(record);
      return CaptureVertices(ctx, d, p->vertices, p->vertexCount, false, false, HalfPen(p->pen));
    }
    case kObjectPolygon: {
      const auto* p = static_cast<const PolygonRecord*>(record);
      const bool filled = p->brush.fillStyle == kFillSolid;
      return CaptureVertices(ctx, d, p->vertices, p->vertexCount, true, filled, HalfPen(p->pen));
    }
    case kObjectRectangle: {   // a filled box, uncut (the body's unit screen has no edges)
      const auto* b = static_cast<const RectangleRecord*>(record);
      const VertexEntry corners[4] = {{b->corner1.x, b->corner1.y, 0.0, 0},
                                      {b->corner2.x, b->corner1.y, 0.0, 0},
                                      {b->corner2.x, b->corner2.y, 0.0, 0},
                                      {b->corner1.x, b->corner2.y, 0.0, 0}};
      return CaptureOutline(ctx, d, corners, 4, true, b->brush.fillStyle == kFillSolid,
                            HalfPen(b->pen));
    }
    case kObjectCircle: {
      const auto* c = static_cast<const CircleRecord*>(record);
      return CaptureCurve(ctx, d, c->center.x, c->center.y, c->radius, 0.0, 360.0,
                          c->brush.fillStyle == kFillSolid, HalfPen(c->pen));
    }
    case kObjectArc: {
      const auto* a = static_cast<const ArcRecord*>(record);
      return CaptureCurve(ctx, d, a->center.x, a->center.y, a->radius, a->startAngle,
                          a->sweepAngle, false, HalfPen(a->pen));
    }
    case kObjectFilledArc: {
      const auto* a = static_cast<const FilledArcRecord*>(record);
      return CaptureCurve(ctx, d, a->center.x, a->center.y, a->radius, a->startAngle,
                          a->sweepAngle, true, HalfPen(a->pen));
    }
    default: return kNapOk;   // lines and texts are the compatible reading's
  }
}


// A clear inside a body clears the character.
int32_t ClearCells(void* opaque, NapContext* /*ctx*/) {
  ClearRecordedGlyph(static_cast<DrcsStore*>(opaque));
  return kNapOk;
}

bool CellsFull(void* /*opaque*/, NapContext* /*ctx*/) { return false; }

}  // namespace

NapObjectSink DrcsCellSink(DrcsStore* d) { return {PutCells, ClearCells, CellsFull, d, 0, 1}; }
