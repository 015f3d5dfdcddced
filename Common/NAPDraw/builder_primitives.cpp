// The primitives of the faithful reading's shapes: each makes one object, or cuts, snaps or
// measures for one. The builders of paths, fill modes and figures all draw through them, and
// they call none of those, so the builders' calls run one way: figures, fill modes, paths,
// primitives. The objects are ordinary polygons and rectangles, so any painter shows them as
// meant.
#include "Common/NAPDraw/builder_primitives.h"

#include <algorithm>
#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/draw_memory.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

namespace {

// The part of the convex polygon in (n points) inside one side of the display: x >= 0
// (side 0), x <= width (1), y >= 0 (2), y <= height (3). Into out; the number of points.
int32_t ClipToSide(const HullPoint* in, int32_t n, int32_t side, HullPoint* out) {
  auto inside = [side](const HullPoint& p) {
    switch (side) {
      case 0: return p.x >= 0;
      case 1: return p.x <= kUnitScreen;
      case 2: return p.y >= 0;
      default: return p.y <= kDisplayHeight;
    }
  };
  auto cross = [side](const HullPoint& a, const HullPoint& b) {
    const double edge = side == 0 || side == 2 ? 0.0 : side == 1 ? kUnitScreen : kDisplayHeight;
    if (side <= 1) {
      const double t = (edge - a.x) / (b.x - a.x);
      return HullPoint{edge, a.y + t * (b.y - a.y)};
    }
    const double t = (edge - a.y) / (b.y - a.y);
    return HullPoint{a.x + t * (b.x - a.x), edge};
  };
  int32_t k = 0;
  auto push = [out, &k](const HullPoint& p) {   // a point repeating the one before is dropped
    if (k == 0 || out[k - 1].x != p.x || out[k - 1].y != p.y) out[k++] = p;
  };
  for (int32_t i = 0; i < n; ++i) {
    const HullPoint& cur = in[i];
    const HullPoint& prev = in[(i + n - 1) % n];
    if (inside(cur) != inside(prev) && n > 1) push(cross(prev, cur));
    if (inside(cur)) push(cur);
  }
  if (k > 1 && out[k - 1].x == out[0].x && out[k - 1].y == out[0].y) --k;
  return k;
}

// Whether all n points lie on the display (its edges included): no side cuts the polygon.
bool WithinDisplay(const HullPoint* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (!(p[i].x >= 0 && p[i].x <= kUnitScreen && p[i].y >= 0 && p[i].y <= kDisplayHeight)) {
      return false;
    }
  }
  return true;
}

// The n points as vertices, without one that repeats the point before, nor a last that
// repeats the first (as ClipToSide leaves a polygon wholly inside its side); the number left.
int32_t VerticesWithoutRepeats(const HullPoint* p, int32_t n, VertexEntry* out) {
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (k == 0 || out[k - 1].x != p[i].x || out[k - 1].y != p[i].y) {
      out[k++] = {p[i].x, p[i].y, 0.0, 0};
    }
  }
  if (k > 1 && out[k - 1].x == out[0].x && out[k - 1].y == out[0].y) --k;
  return k;
}

// A solid polygon of the drawing colour with the thinnest pen, from count (at most 8) convex
// hull points, cut to the display: a period screen showed nothing beyond it, and points far
// outside would mislead a painter that frames the drawing by where its points lie. (A sink of
// a screen of its own, a DEF DRCS body's, takes it whole: that screen may be taller.)
int32_t AddSolidPolygon(NapContext* ctx, const HullPoint* whole, int32_t count) {
  HullPoint a[24];
  const HullPoint* hull = whole;
  int32_t n = count;
  if (SinkIsDisplay(ctx) && !WithinDisplay(whole, count)) {
    HullPoint b[24];
    for (int32_t i = 0; i < count; ++i) a[i] = whole[i];
    for (int32_t side = 0; side < 4 && n > 0; side += 2) {
      n = ClipToSide(a, n, side, b);
      n = ClipToSide(b, n, side + 1, a);
    }
    if (n == 0) return kNapOk;   // nothing of it on the display
    hull = a;
  }
  PolygonRecord record;
  const int32_t init = StartRecord(&record, kObjectPolygon);
  if (init != kNapOk) return init;
  NapContext solid = *ctx;   // the pen and brush of a solid area, not the drawing's pen
  solid.penWidth = 0;
  solid.lineStyle = 0;
  WritePen(&record.pen, &solid, 0, PenWord60::kWriteZero);
  WriteBrush(&record.brush, &solid, true, BrushWord4::kLeave);
  record.word280 = 1;
  // A painter fills every pixel of it: its bounds' share of the display, as a box's.
  double x0 = hull[0].x, y0 = hull[0].y, x1 = x0, y1 = y0;
  for (int32_t i = 1; i < n; ++i) {
    x0 = std::min(x0, hull[i].x);
    x1 = std::max(x1, hull[i].x);
    y0 = std::min(y0, hull[i].y);
    y1 = std::max(y1, hull[i].y);
  }
  const double share = (x1 - x0) * (y1 - y0) / (double{kUnitScreen} * kDisplayHeight);
  // The kernel keeps a copy of its own: the points go from here, without a block of their own.
  VertexEntry points[24];
  record.vertices = points;
  record.vertexCount = VerticesWithoutRepeats(hull, n, points);
  return EmitObject(ctx, kObjectPolygon, &record,
                    static_cast<int64_t>(std::min(share, 1.0) * kWorkClear));
}

}  // namespace

int32_t StampArea(const NapContext* ctx, VertexEntry* a, VertexEntry* b, bool snap,
                  HullPoint* hull) {
  if (snap) {
    SnapVertex(ctx, a);
    SnapVertex(ctx, b);
  }
  const double px = StampSide(ctx, true);
  const double py = StampSide(ctx, false);
  return StampHull({a->x, a->y}, {b->x, b->y}, {px, 0.0}, {0.0, py}, hull);
}

int32_t AddSolidStamp(NapContext* ctx, VertexEntry a, VertexEntry b, bool snap) {
  HullPoint hull[16];
  const int32_t n = StampArea(ctx, &a, &b, snap, hull);
  return AddSolidPolygon(ctx, hull, n);
}

int32_t AddStampedSegment(NapContext* ctx, VertexEntry a, VertexEntry b) {
  return AddSolidStamp(ctx, a, b, true);
}

int32_t AddConvexHullObject(NapContext* ctx, const double* xs, const double* ys,
                            int32_t count) {
  if (!SinkTakesShapes(ctx) || count <= 0 || count > 8) return kNapOk;
  HullPoint corners[8];
  for (int32_t i = 0; i < count; ++i) corners[i] = {xs[i], ys[i]};
  HullPoint hull[16];
  const int32_t n = ConvexHull(corners, count, hull);
  return AddSolidPolygon(ctx, hull, n);
}

int32_t AddStampedStroke(NapContext* ctx, const double* ends, const double* pel) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  // Charged whether or not any of it lands on the display: a stroke clipped away costs too.
  if (!ChargeWork(ctx, kWorkStroke)) return kNapOk;   // the walk halts with the limit named
  HullPoint hull[16];
  const int32_t n = StampHull({ends[0], ends[1]}, {ends[2], ends[3]}, {pel[0], pel[1]},
                              {pel[2], pel[3]}, hull);
  return AddSolidPolygon(ctx, hull, n);
}

int32_t PelPixels(int32_t pel, int32_t pixelsAcross, double span) {
  // A hair below a whole pixel is that pixel: pels given in exact fractions of the screen.
  const double pixels = std::ceil(std::abs(pel) * pixelsAcross / span - 1e-9);
  return pixels < 1 ? 1 : static_cast<int32_t>(std::min(pixels, double{kUnitScreen} * 64));
}

double StampSide(const NapContext* ctx, bool across) {
  const int32_t pel = across ? ctx->faithful->pelX : ctx->faithful->pelY;
  const int32_t pixelsAcross = across ? ctx->rasterWidth : ctx->rasterHeight;
  if (pixelsAcross <= 0) return pel;
  const double span = across ? kUnitScreen : kDisplayHeight;
  // The painter strokes the box's far edges one pixel wide: the box is one pixel short.
  const double side = (PelPixels(pel, pixelsAcross, span) - 1) * span / pixelsAcross;
  return pel < 0 ? -side : side;
}

bool BeyondDisplay(const NapContext* ctx, double minX, double minY, double maxX, double maxY) {
  // A DEF DRCS body draws in a unit screen of its own, which may be taller than the display.
  return SinkIsDisplay(ctx) &&
         (maxX < 0 || minX > kUnitScreen || maxY < 0 || minY > kDisplayHeight);
}

bool ListBeyondDisplay(const NapContext* ctx) {
  if (ctx->pointCount <= 0) return false;
  double minX = ctx->points[0].x;
  double maxX = minX;
  double minY = ctx->points[0].y;
  double maxY = minY;
  for (int32_t i = 1; i < ctx->pointCount; ++i) {
    const double x = ctx->points[i].x;   // copies: the entries are packed
    const double y = ctx->points[i].y;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  return BeyondDisplay(ctx, minX, minY, maxX, maxY);
}

void SnapPoint(const NapContext* ctx, double* x, double* y) {
  if (ctx->rasterWidth <= 0 || ctx->rasterHeight <= 0) return;
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;    // pixels per unit
  const double sy = static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  // Rounded to the nearest pixel on the screen's own rows, counted from the top: a point
  // half way between two rows goes to the lower one.
  *x = std::floor(*x * sx + 0.5) / sx;
  *y = std::ceil(*y * sy - 0.5) / sy;
}

void SnapVertex(const NapContext* ctx, VertexEntry* v) {
  double x = v->x;   // copies: the entries of records and vertex lists are packed
  double y = v->y;
  SnapPoint(ctx, &x, &y);
  v->x = x;
  v->y = y;
}

double SnapCircle(const NapContext* ctx, VertexEntry* center, double radius) {
  if (ctx->rasterWidth <= 0 || ctx->rasterHeight <= 0) return radius;
  SnapVertex(ctx, center);
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;
  return std::floor(radius * sx) / sx;
}

int32_t AddSolidPolygonObject(NapContext* ctx, VertexEntry* points, int32_t count) {
  if (!SinkTakesShapes(ctx) || count < 2) return kNapOk;
  PolygonRecord record;
  const int32_t init = StartRecord(&record, kObjectPolygon);
  if (init != kNapOk) return init;
  NapContext solid = *ctx;
  solid.penWidth = 0;
  solid.lineStyle = 0;
  WritePen(&record.pen, &solid, 0, PenWord60::kWriteZero);
  WriteBrush(&record.brush, &solid, true, BrushWord4::kLeave);
  record.word280 = 1;
  record.vertices = points;   // the kernel keeps a copy of its own
  record.vertexCount = count;
  return EmitObject(ctx, kObjectPolygon, &record, int64_t{count} * kWorkVertex);
}

int32_t AddFilledBoxObject(NapContext* ctx, double x1, double y1, double x2, double y2) {
  return AddBoxObject(ctx, x1, y1, x2, y2, true);
}

int32_t AddBoxObject(NapContext* ctx, double x1, double y1, double x2, double y2, bool snap) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  if (SinkIsDisplay(ctx)) {   // a DEF DRCS body's screen has no edges: uncut, as hulls
    if (std::max(x1, x2) < 0 || std::min(x1, x2) > kUnitScreen || std::max(y1, y2) < 0 ||
        std::min(y1, y2) > kDisplayHeight) {
      return kNapOk;   // wholly beyond the display
    }
    x1 = std::clamp(x1, 0.0, double{kUnitScreen});   // and cut to it
    x2 = std::clamp(x2, 0.0, double{kUnitScreen});
    y1 = std::clamp(y1, 0.0, double{kDisplayHeight});
    y2 = std::clamp(y2, 0.0, double{kDisplayHeight});
  }
  const double w = x2 - x1;
  const double h = y2 - y1;
  if (snap) {
    SnapPoint(ctx, &x1, &y1);
    SnapPoint(ctx, &x2, &y2);
  }
  if (x2 == x1) x2 = x1 + w;   // a box less than a pixel across keeps its size
  if (y2 == y1) y2 = y1 + h;
  RectangleRecord record;
  const int32_t init = StartRecord(&record, kObjectRectangle);
  if (init != kNapOk) return init;
  record.corner1.x = x1;
  record.corner1.y = y1;
  record.corner2.x = x2;
  record.corner2.y = y2;
  NapContext solid = *ctx;
  solid.penWidth = 0;
  WritePen(&record.pen, &solid, 0, PenWord60::kWriteZero);
  WriteBrush(&record.brush, &solid, true, BrushWord4::kWriteZero);
  // A painter fills every pixel of it: a box as large as the display costs what a clear does.
  const double share = w * h / (double{kUnitScreen} * kDisplayHeight);
  return EmitObject(ctx, kObjectRectangle, &record, static_cast<int64_t>(share * kWorkClear));
}

int32_t AddPelObject(NapContext* ctx, double x, double y) {
  double w = StampSide(ctx, true);
  double h = StampSide(ctx, false);
  // A box without area would leave its stroke nothing to go round: a quarter pixel (or unit)
  // keeps the one-pixel stroke that is the smallest pel.
  const double least = ctx->rasterWidth > 0 ? 0.25 * kUnitScreen / ctx->rasterWidth : 0.25;
  if (std::abs(w) < least) w = w < 0 ? -least : least;
  if (std::abs(h) < least) h = h < 0 ? -least : least;
  SnapPoint(ctx, &x, &y);   // the pel's pixels from the point's pixel, whatever its phase
  return AddFilledBoxObject(ctx, x, y, x + w, y + h);
}

int32_t AddScreenClearObject(NapContext* ctx, RgbColor color) {
  NapContext clear = *ctx;
  clear.red = color.red;
  clear.green = color.green;
  clear.blue = color.blue;
  return EmitClear(&clear);
}
