// Glyph strokes and field areas as solid polygons. A stroke is the square pen stamped from one
// grid point to the next: the hull of the pen's corners at both ends. In a raster load the
// points go to the nearest pixel and the pen to whole pixels, as a period screen drew them.
#include "Common/NAPDraw/builders_glyphs.h"

#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/glyph_table.h"
#include "Common/nap_status.h"

namespace {

constexpr double kGridColumns = 8.0;   // grid x at x/8 of the field's width
constexpr double kGridRows = 10.0;     // grid y at y/10 of its height
constexpr int32_t kMostGlyphPoints = 128;

struct Vec {
  double x;
  double y;
};

Vec OnField(const GlyphField& f, double u, double v) {
  return {f.x + u * f.ux + v * f.vx, f.y + u * f.uy + v * f.vy};
}

// One axis of the pen in a raster load: whole pixels, at least one, the fraction dropped (a
// period screen's pen of 1.9 pixels is one). The painter strokes every polygon's edge with
// one pixel, so the polygon itself reaches one pixel less (as a pel box).
double WholePixels(double units, int32_t pixels, double span) {
  if (pixels <= 0 || units == 0.0) return units;
  const double unitsPerPixel = span / pixels;
  double n = std::floor(std::abs(units) / unitsPerPixel + 1e-6);
  n = n < 2 ? 0 : n - 1;
  return units < 0 ? -n * unitsPerPixel : n * unitsPerPixel;
}

// The pen's two edges. In the power-up field (the grid at full scale: the terminal's own font)
// a square 1/12 of the field's height, at most 1/8 of its width. In a field of any other size
// each edge is measured from its own side of the field, as PP3 draws its scaled glyphs (probes
// of fields 3/256 to 16/256 wide and 6/256 to 20/256 high): across, along the field's width,
// 5/32 of that width, so vertical strokes thicken as the field widens; up, along its height, a
// tenth of the height but never more than the pen is wide nor more than 1/240 of the display
// (two lines of a 480-line screen), so horizontal strokes stay thin.
void PenEdges(const NapContext* ctx, const GlyphField& f, Vec* pu, Vec* pv) {
  constexpr double kPenOfHeight = 1.0 / 12.0;
  constexpr double kAcrossOfWidth = 5.0 / 32.0;
  constexpr double kUpOfHeight = 1.0 / 10.0;
  constexpr double kMostUp = kDisplayHeight / 240.0;
  const double height = std::hypot(f.vx, f.vy);
  const double width = std::hypot(f.ux, f.uy);
  double across = std::fmin(height * kPenOfHeight, width / kGridColumns);
  double up = across;
  if (f.gridScale < 1.0) {
    across = width * kAcrossOfWidth;
    up = std::fmin(std::fmin(height * kUpOfHeight, across), kMostUp);
  }
  const double su = width > 0 ? across / width : 0.0;
  const double sv = height > 0 ? up / height : 0.0;
  *pu = {WholePixels(f.ux * su, ctx->rasterWidth, kUnitScreen),
         WholePixels(f.uy * su, ctx->rasterHeight, kDisplayHeight)};
  *pv = {WholePixels(f.vx * sv, ctx->rasterWidth, kUnitScreen),
         WholePixels(f.vy * sv, ctx->rasterHeight, kDisplayHeight)};
}

// In a raster load a character is drawn from its field's corner on the nearest pixel, and every
// point of its strokes a whole number of pixels from there: one glyph then has the same pixels
// wherever it stands, as a terminal drawing its font from the cursor's pixel showed it. (Points
// rounded one by one give a letter a pixel more or less from one place to the next.)
struct StrokeOrigin {
  Vec corner;    // the field's corner
  Vec snapped;   // it on the nearest pixel (unmoved outside a raster load)
};

StrokeOrigin OriginOf(const NapContext* ctx, const GlyphField& f) {
  StrokeOrigin o{{f.x, f.y}, {f.x, f.y}};
  SnapPoint(ctx, &o.snapped.x, &o.snapped.y);
  return o;
}

Vec SnapFromOrigin(const NapContext* ctx, const StrokeOrigin& o, Vec p) {
  Vec offset = {p.x - o.corner.x, p.y - o.corner.y};
  SnapPoint(ctx, &offset.x, &offset.y);
  return {o.snapped.x + offset.x, o.snapped.y + offset.y};
}

// A lone point (i's and j's dots, the stops) with a pen of one pixel both ways is a stroke
// of no length, which a painter's square pen leaves out altogether; a period screen lit the
// point's pixel (PP3's i keeps a one-pixel dot in fields 3/256 to 5/256 wide). So such a point
// runs a 64th of a pixel along, which the pen's caps paint as that one pixel.
Vec LitPoint(const NapContext* ctx, Vec a, Vec b, Vec pu, Vec pv) {
  const bool onePixel = pu.x == 0 && pu.y == 0 && pv.x == 0 && pv.y == 0;
  if (!onePixel || a.x != b.x || a.y != b.y || ctx->rasterWidth <= 0) return b;
  return {b.x + kUnitScreen / (64.0 * ctx->rasterWidth), b.y};
}

int32_t AddPenStroke(NapContext* ctx, const StrokeOrigin& o, Vec a, Vec b, Vec pu, Vec pv) {
  a = SnapFromOrigin(ctx, o, a);
  b = LitPoint(ctx, a, SnapFromOrigin(ctx, o, b), pu, pv);
  const double ends[4] = {a.x, a.y, b.x, b.y};
  const double pel[4] = {pu.x, pu.y, pv.x, pv.y};
  return AddStampedStroke(ctx, ends, pel);
}

// A grid drawn smaller than its field shrinks towards the point a quarter of the field in
// from its corner both ways (near the baseline's start), not towards the field's centre:
// PP3's glyphs in large fields stand that low and that far left.
Vec GridOnField(const GlyphField& f, double gx, double gy) {
  constexpr double kAnchor = 0.25;
  const double k = f.gridScale;
  return OnField(f, kAnchor + (gx / kGridColumns - kAnchor) * k,
                 kAnchor + (gy / kGridRows - kAnchor) * k);
}

}  // namespace

int32_t AddGlyphObjects(NapContext* ctx, const GlyphField& f, int32_t code, double shift) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  GridPoint points[kMostGlyphPoints];
  const int32_t n = GlyphGridPoints(code, points, kMostGlyphPoints);
  Vec pu{};
  Vec pv{};
  PenEdges(ctx, f, &pu, &pv);
  const StrokeOrigin origin = OriginOf(ctx, f);
  int32_t result = kNapOk;
  for (int32_t i = 0; i < n; ++i) {
    const bool lone = points[i].penUp && (i + 1 == n || points[i + 1].penUp);
    if (points[i].penUp && !lone) continue;   // a stroke starts here; drawn from the next
    const GridPoint& from = lone ? points[i] : points[i - 1];
    const Vec a = GridOnField(f, from.x + shift, from.y);
    const Vec b = GridOnField(f, points[i].x + shift, points[i].y);
    const int32_t r = AddPenStroke(ctx, origin, a, b, pu, pv);
    if (r != kNapOk) result = r;   // the other strokes are drawn all the same
  }
  return result;
}

int32_t AddGridStrokes(NapContext* ctx, const GlyphField& f, const double* segs,
                       int32_t count) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  Vec pu{};
  Vec pv{};
  PenEdges(ctx, f, &pu, &pv);
  const StrokeOrigin origin = OriginOf(ctx, f);
  int32_t result = kNapOk;
  for (int32_t i = 0; i < count; ++i) {
    const double* s = segs + 4 * i;
    const int32_t r = AddPenStroke(ctx, origin, GridOnField(f, s[0], s[1]),
                                   GridOnField(f, s[2], s[3]), pu, pv);
    if (r != kNapOk) result = r;
  }
  return result;
}

int32_t AddFieldPart(NapContext* ctx, const GlyphField& f, double u0, double v0, double u1,
                     double v1, RgbColor color) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  NapContext painted = *ctx;
  painted.red = color.red;
  painted.green = color.green;
  painted.blue = color.blue;
  const Vec c[4] = {OnField(f, u0, v0), OnField(f, u1, v0), OnField(f, u1, v1),
                    OnField(f, u0, v1)};
  double xs[4];
  double ys[4];
  for (int32_t i = 0; i < 4; ++i) {
    xs[i] = c[i].x;
    ys[i] = c[i].y;
    SnapPoint(ctx, &xs[i], &ys[i]);
  }
  return AddConvexHullObject(&painted, xs, ys, 4);
}
