// Hatched fills of the faithful reading (TEXTURE's fill patterns 1 to 3; the defined patterns
// A to D are builders_pattern_fill.cpp's boxes, reached from here): bands one pel wide
// and one pel apart, registered from the screen's left edge (vertical) and bottom line
// (horizontal), cross-hatching both. Each band's part inside the shape becomes solid boxes,
// ordinary rectangles that any painter shows; the pel stamped along the outline is hatched
// alike (no solid outline). The shape's inside along a band is taken on the
// band's middle line (even-odd rule), so a slanted edge is placed to within half a band.
// A file's boxes are held to kHatchBoxesFixed and kHatchBoxesPerByte (faithful_state.h): a
// hatched shape of a few bytes can take up to 32 boxes a band.
#include <algorithm>
#include <cmath>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builder_primitives.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/outline_crossings.h"
#include "Common/nap_status.h"

namespace {

int32_t AddHatchBands(NapContext* ctx, const VertexEntry* pts, int32_t n, bool convex);


// One box of a band, while the file's allowance of hatch boxes lasts (1 with nothing added
// once it is spent: the shape keeps its background and outline).
int32_t AddHatchBox(NapContext* ctx, double x1, double y1, double x2, double y2) {
  FaithfulState* s = ctx->faithful;
  if (s->hatchBoxesLeft <= 0) {
    EmitLimitOnce(ctx, kToldHatchBoxes);
    return kNapOk;
  }
  --s->hatchBoxesLeft;
  return AddFilledBoxObject(ctx, x1, y1, x2, y2);
}
constexpr int32_t kCirclePoints = 72;   // a hatched circle's outline
constexpr int32_t kArcPoints = 64;      // a hatched filled arc's curve (plus its chord)
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

struct Band {
  double size;    // units across one band (and one gap)
  double drawn;   // units of a band's box: one pixel less in a raster load, whose painter
                  // strokes every box one pixel wide along its far edges
};

// The band of pel side pel (units) along an axis of pixelsAcross pixels over span units.
Band BandOf(int32_t pel, int32_t pixelsAcross, double span) {
  const double side = std::max(std::abs(pel), 1);
  if (pixelsAcross <= 0) return {side, side};
  const double unitsPerPixel = span / pixelsAcross;
  const double pixels = std::max(1.0, std::floor(side / unitsPerPixel + 0.5));
  // At least one unit, so that a shape has at most 1024 bands across the display whatever
  // the bitmap's size.
  const double size = std::max(1.0, pixels * unitsPerPixel);
  return {size, std::max(0.0, size - unitsPerPixel)};
}

// One band's box over a convex area (the pel's cover along an edge, a few pixels across):
// the band's part that the area reaches, so that a band narrower than the area's middle
// line can miss is still drawn.
int32_t AddConvexBand(NapContext* ctx, const VertexEntry* pts, int32_t n, bool vertical,
                      double start, double end, double lo, double hi) {
  // Half a pixel along the band axis (raster loads): a side lights the pixels it passes
  // within half a pixel of, and the area's corners lie on whole pixels.
  const int32_t pixels = vertical ? ctx->rasterWidth : ctx->rasterHeight;
  const double half =
      pixels > 0 ? 0.5 * (vertical ? kUnitScreen : kDisplayHeight) / pixels : 0.0;
  const double a = std::max(start, lo);
  const double b = std::max(a, std::min(end, hi));
  double low = 0.0;
  double high = 0.0;
  if (std::min(end, hi) < a - half / 2 ||
      !StripExtent(pts, n, a - half, b + half, vertical, &low, &high)) {
    return kNapOk;
  }
  return vertical ? AddHatchBox(ctx, a, low, b, high) : AddHatchBox(ctx, low, a, high, b);
}

// The pixels first..last of pixel lines p..through (vertical: columns, else rows) of a raster
// load. A box a quarter pixel longer each way than from the first pixels' corner to the last
// ones', not moved to whole pixels: its fill and one-pixel stroke light exactly those pixels
// (a box without area would leave its far end on the edge of a pixel's centre).
int32_t AddPixelRun(NapContext* ctx, double p, double through, double first, double last,
                    bool vertical) {
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;
  const double sy = static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  constexpr double kQuarter = 0.25;
  return vertical ? AddBoxObject(ctx, p / sx, first / sy, (through + kQuarter) / sx,
                                 (last + kQuarter) / sy, false)
                  : AddBoxObject(ctx, first / sx, p / sy, (last + kQuarter) / sx,
                                 (through + kQuarter) / sy, false);
}

// The runs of pixels one pixel line of a band lights: first..last across, as many as the
// line's crossings pair up.
struct LineRuns {
  int32_t count;
  double first[kMaxCrossings / 2];
  double last[kMaxCrossings / 2];
};

bool SameRuns(const LineRuns& a, const LineRuns& b) {
  if (a.count != b.count) return false;
  for (int32_t i = 0; i < a.count; ++i) {
    if (a.first[i] != b.first[i] || a.last[i] != b.last[i]) return false;
  }
  return true;
}

// The runs of lines p..through, all alike, as one box each.
int32_t AddLineRuns(NapContext* ctx, const LineRuns& runs, double p, double through,
                    bool vertical) {
  int32_t result = kNapOk;
  for (int32_t i = 0; i < runs.count; ++i) {
    const int32_t r = AddPixelRun(ctx, p, through, runs.first[i], runs.last[i], vertical);
    if (r != kNapOk) result = r;
  }
  return result;
}

// One band of a raster load a pixel line at a time (vertical: a column), as a period screen
// filled: the pixels whose centres lie inside, so a band's end follows a slanted side.
int32_t AddBandByPixels(NapContext* ctx, const VertexEntry* pts, int32_t n, bool vertical,
                        double start, double size) {
  const double along = vertical ? static_cast<double>(ctx->rasterWidth) / kUnitScreen
                                : static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  const double across = vertical ? static_cast<double>(ctx->rasterHeight) / kDisplayHeight
                                 : static_cast<double>(ctx->rasterWidth) / kUnitScreen;
  const double first = std::floor(start * along + 0.5);
  const double end = std::floor((start + size) * along + 0.5);
  int32_t result = kNapOk;
  double crossing[kMaxCrossings];
  // Lines that light the same runs as the line before (a band across a shape's straight
  // sides) join its boxes: the same pixels in fewer objects.
  LineRuns held{};
  double heldFrom = first;
  for (double p = first; p < end; ++p) {
    const double c = p / along;   // the pixel line's centre
    const int32_t k = Crossings(pts, n, c, vertical, crossing);
    LineRuns line{};
    for (int32_t i = 0; i + 1 < k; i += 2) {
      const double low = std::ceil(crossing[i] * across - 1e-9);
      const double high = std::ceil(crossing[i + 1] * across - 1e-9) - 1;
      if (high < low) continue;
      line.first[line.count] = low;
      line.last[line.count] = high;
      ++line.count;
    }
    if (p > first && SameRuns(line, held)) continue;
    if (p > first) {
      const int32_t r = AddLineRuns(ctx, held, heldFrom, p - 1, vertical);
      if (r != kNapOk) result = r;
    }
    held = line;
    heldFrom = p;
  }
  if (end > first) {
    const int32_t r = AddLineRuns(ctx, held, heldFrom, end - 1, vertical);
    if (r != kNapOk) result = r;
  }
  return result;
}

int32_t AddBands(NapContext* ctx, const VertexEntry* pts, int32_t n, bool vertical,
                 bool convex) {
  const FaithfulState* s = ctx->faithful;
  const Band band = vertical ? BandOf(s->pelX, ctx->rasterWidth, kUnitScreen)
                             : BandOf(s->pelY, ctx->rasterHeight, kDisplayHeight);
  double lo = vertical ? pts[0].x : pts[0].y;
  double hi = lo;
  for (int32_t i = 1; i < n; ++i) {
    const double v = vertical ? pts[i].x : pts[i].y;   // a copy: the entries are packed
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return kNapOk;
  // Bands beyond the display would be cut away: only those on it are sought.
  lo = std::max(lo, 0.0);
  hi = std::min(hi, vertical ? double{kUnitScreen} : double{kDisplayHeight});
  int32_t result = kNapOk;
  double crossing[kMaxCrossings];
  // A convex area's last pixel may begin a band that starts a rounding error above it.
  const double last = convex ? hi + band.size / 4 : hi;
  // Bands start at even multiples of the band size.
  for (double start = std::floor(lo / (2 * band.size)) * 2 * band.size; start <= last;
       start += 2 * band.size) {
    if (convex) {
      const int32_t r = AddConvexBand(ctx, pts, n, vertical, start, start + band.drawn, lo, hi);
      if (r != kNapOk) result = r;
      continue;
    }
    if (ctx->rasterWidth > 0 && ctx->rasterHeight > 0) {
      const int32_t r = AddBandByPixels(ctx, pts, n, vertical, start, band.size);
      if (r != kNapOk) result = r;
      continue;
    }
    const int32_t k = Crossings(pts, n, start + band.size / 2, vertical, crossing);
    for (int32_t i = 0; i + 1 < k; i += 2) {
      const double end = start + band.drawn;
      const int32_t r =
          vertical ? AddHatchBox(ctx, start, crossing[i], end, crossing[i + 1])
                   : AddHatchBox(ctx, crossing[i], start, crossing[i + 1], end);
      if (r != kNapOk) result = r;
    }
  }
  return result;
}

// Mode 2: the gaps take the background colour, a plain solid polygon under the bands.
int32_t AddHatchBackground(NapContext* ctx, const VertexEntry* pts, int32_t n) {
  NapContext under = *ctx;
  const RgbColor bg = EntryColor(ctx, ctx->faithful->background);
  under.red = bg.red;
  under.green = bg.green;
  under.blue = bg.blue;
  under.points = const_cast<VertexEntry*>(pts);
  under.pointCount = n;
  under.fillNext = 1;
  under.faithful = nullptr;   // no hatching, no pel pen
  under.penWidth = 0;
  under.lineStyle = 0;
  return AddPlainPolygon(&under);
}

// The pixels a period screen stamped with the pel (w x h pixels, rightward and upward) along
// the segment a-b (on whole pixels, in pixel units), in the bands of one direction: for each
// pixel line of a band, the segment's reach within the pel's span before it, rounded as the
// screen stepped along the segment, and the pel's length after it.
int32_t AddStampBands(NapContext* ctx, const VertexEntry& a, const VertexEntry& b, double w,
                      double h, bool vertical, bool gapsToo = false) {
  const FaithfulState* s = ctx->faithful;
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;
  const double sy = static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  const Band band = vertical ? BandOf(s->pelX, ctx->rasterWidth, kUnitScreen)
                             : BandOf(s->pelY, ctx->rasterHeight, kDisplayHeight);
  const double bandPixels = std::floor(band.size * (vertical ? sx : sy) + 0.5);
  const VertexEntry seg[2] = {a, b};
  const double along = vertical ? w : h;    // the pel along the band axis
  const double across = vertical ? h : w;   // and across it
  const double from = std::min(vertical ? a.x : a.y, vertical ? b.x : b.y);
  const double to = std::max(vertical ? a.x : a.y, vertical ? b.x : b.y) + along - 1;
  int32_t result = kNapOk;
  for (double p = std::max(0.0, from); p <= to; ++p) {
    if (!gapsToo && std::fmod(std::floor(p / bandPixels), 2.0) != 0.0) continue;   // a gap
    if (!ChargeWork(ctx, kWorkPatternRow)) break;   // the walk halts with the limit named
    double low = 0.0;
    double high = 0.0;
    if (!StripExtent(seg, 2, p - along + 0.5, p + 0.5, vertical, &low, &high)) continue;
    const double first = std::floor(low + 0.5);
    const double last = std::floor(high + 0.5) + across - 1;
    const int32_t r = AddPixelRun(ctx, p, p, first, last, vertical);
    if (r != kNapOk) result = r;
  }
  return result;
}

}  // namespace

int32_t AddHatchedStamp(NapContext* ctx, VertexEntry a, VertexEntry b, const VertexEntry* hull,
                        int32_t n, bool background) {
  const FaithfulState* s = ctx->faithful;
  const bool pixels =
      ctx->rasterWidth > 0 && ctx->rasterHeight > 0 && s->pelX >= 0 && s->pelY >= 0;
  if (background && (s->colorMode != 2 || n < 3)) return kNapOk;
  if (!pixels) {
    return background ? AddHatchBackground(ctx, hull, n) : AddHatchBands(ctx, hull, n, true);
  }
  int32_t result = kNapOk;
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;
  const double sy = static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  const VertexEntry pa = {std::floor(a.x * sx + 0.5), std::floor(a.y * sy + 0.5), 0.0, 0};
  const VertexEntry pb = {std::floor(b.x * sx + 0.5), std::floor(b.y * sy + 0.5), 0.0, 0};
  const double w = PelPixels(s->pelX, ctx->rasterWidth, kUnitScreen);
  const double h = PelPixels(s->pelY, ctx->rasterHeight, kDisplayHeight);
  if (background) {   // the stamp's own pixels, not its hull: the fill keeps the rest
    NapContext under = *ctx;
    const RgbColor bg = EntryColor(ctx, s->background);
    under.red = bg.red;
    under.green = bg.green;
    under.blue = bg.blue;
    return AddStampBands(&under, pa, pb, w, h, true, true);
  }
  if (s->fillPattern == 1 || s->fillPattern == 3) {
    const int32_t r = AddStampBands(ctx, pa, pb, w, h, true);
    if (r != kNapOk) result = r;
  }
  if (s->fillPattern == 2 || s->fillPattern == 3) {
    const int32_t r = AddStampBands(ctx, pa, pb, w, h, false);
    if (r != kNapOk) result = r;
  }
  return result;
}

void UseBackgroundColor(NapContext* ctx) {
  const RgbColor bg = EntryColor(ctx, ctx->faithful->background);
  ctx->red = bg.red;
  ctx->green = bg.green;
  ctx->blue = bg.blue;
}

bool HatchesFills(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return s != nullptr && ((s->fillPattern >= 1 && s->fillPattern <= 3) || FillsWithPattern(ctx) ||
                          FillsWithEmptyPattern(ctx));
}

namespace {

// The bands of the hatching in force over the outline through n points.
int32_t AddHatchBands(NapContext* ctx, const VertexEntry* pts, int32_t n, bool convex) {
  int32_t result = kNapOk;
  const int32_t pattern = ctx->faithful->fillPattern;
  if (pattern == 1 || pattern == 3) {
    const int32_t r = AddBands(ctx, pts, n, true, convex);
    if (r != kNapOk) result = r;
  }
  if (pattern == 2 || pattern == 3) {
    const int32_t r = AddBands(ctx, pts, n, false, convex);
    if (r != kNapOk) result = r;
  }
  return result;
}

}  // namespace

int32_t AddHatchedArea(NapContext* ctx, const VertexEntry* pts, int32_t n, bool convex) {
  if (!SinkTakesShapes(ctx) || n < (convex ? 1 : 3)) return kNapOk;
  int32_t result = kNapOk;
  if (ctx->faithful->colorMode == 2 && n >= 3) result = AddHatchBackground(ctx, pts, n);
  const int32_t r = AddHatchBands(ctx, pts, n, convex);
  return r != kNapOk ? r : result;
}

namespace {

// The closed outline through n points filled solid, as without a pattern (no highlight: the
// shape's own builder adds it). The vertices go to whole pixels in place, as a solid fill's
// do. The polygon builder's result.
int32_t AddSolidFillOf(NapContext* ctx, const VertexEntry* pts, int32_t n) {
  FaithfulState* s = ctx->faithful;
  const int32_t pattern = s->fillPattern;
  const int32_t highlight = s->highlight;
  s->fillPattern = 0;
  s->highlight = 0;
  NapContext solid = *ctx;
  solid.points = const_cast<VertexEntry*>(pts);
  solid.pointCount = n;
  solid.fillNext = 1;
  const int32_t result = AddSolidPolygonFill(&solid);
  s->fillPattern = pattern;
  s->highlight = highlight;
  return result;
}

// Hatching along an axis whose logical pel is of no size there: the bands are spaced by the
// pel, so a period screen filled such a shape solid (a pel of 3 units still hatches, a pixel
// a band and a gap).
bool HatchingFillsSolid(const FaithfulState* s) {
  const bool vertical = s->fillPattern == 1 || s->fillPattern == 3;
  const bool horizontal = s->fillPattern == 2 || s->fillPattern == 3;
  return (vertical && s->pelX == 0) || (horizontal && s->pelY == 0);
}

}  // namespace

int32_t AddHatchedFill(NapContext* ctx, const VertexEntry* pts, int32_t n,
                       const FillCircle* circle) {
  if (n < 3) return kNapOk;
  if (FillsWithEmptyPattern(ctx)) {   // no pel set: mode 2's background, as a solid fill
    if (!SinkTakesShapes(ctx) || ctx->faithful->colorMode != 2) return kNapOk;
    NapContext under = *ctx;
    UseBackgroundColor(&under);
    return AddSolidFillOf(&under, pts, n);
  }
  if (ctx->faithful->fillPattern <= 3 && HatchingFillsSolid(ctx->faithful)) {
    if (!SinkTakesShapes(ctx)) return kNapOk;
    if (circle != nullptr && FillsCircleAsDisc(ctx)) {   // the solid disc, pixel for pixel
      return AddPixelCircleFill(ctx, circle->cx, circle->cy, circle->radius);
    }
    return AddSolidFillOf(ctx, pts, n);
  }
  if (!SinkTakesShapes(ctx)) {   // the first walk's count: only a pattern's boxes (faithful_state.h)
    bool refused = false;
    return ctx->faithful->fillPattern >= 4 ? AddPatternBoxes(ctx, pts, n, &refused) : kNapOk;
  }
  int32_t result = AddHatchedArea(ctx, pts, n, false);
  if (ctx->faithful->fillPattern >= 4) {
    // A defined pattern: its boxes up to the edge, no solid outline (a period screen's
    // pattern runs on to the shape's edge). One that would pass the file's allowance of boxes
    // fills solid instead.
    bool refused = false;
    const int32_t boxes = AddPatternBoxes(ctx, pts, n, &refused, circle);
    if (refused) return AddSolidFillOf(ctx, pts, n);
    return boxes != kNapOk ? boxes : result;
  }
  // As every filled shape, stroked with the pel in the fill's colours: the hatching goes on
  // over the pixels the pel covers along the edge, a period screen drew no solid outline.
  const int32_t r = AddHatchedEdge(ctx, pts, n);
  return r != kNapOk ? r : result;
}

int32_t AddHatchedCircle(NapContext* ctx, double cx, double cy, double radius) {
  VertexEntry pts[kCirclePoints];
  for (int32_t i = 0; i < kCirclePoints; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / kCirclePoints;
    pts[i] = {cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0, 0};
  }
  const FillCircle circle{cx, cy, radius};
  return AddHatchedFill(ctx, pts, kCirclePoints, &circle);
}

int32_t AddHatchedArc(NapContext* ctx) {
  VertexEntry pts[kArcPoints + 1];
  const double sweep = std::max(-360.0, std::min(360.0, ctx->sweepAngle));
  for (int32_t i = 0; i <= kArcPoints; ++i) {
    const double a = (ctx->startAngle + sweep * i / kArcPoints) * kDegreesToRadians;
    pts[i] = {ctx->centerX + ctx->radius * std::cos(a), ctx->centerY + ctx->radius * std::sin(a),
              0.0, 0};
  }
  return AddHatchedFill(ctx, pts, kArcPoints + 1);   // closed by the chord
}

namespace {

// The area the pel covers stamped along the segment a-b, hatched as a fill's edge is: its
// background (mode 2) or its bands.
int32_t AddHatchedSegment(NapContext* ctx, VertexEntry a, VertexEntry b, bool background) {
  HullPoint hull[16];
  const int32_t n = StampArea(ctx, &a, &b, true, hull);
  VertexEntry area[16];
  for (int32_t i = 0; i < n; ++i) area[i] = {hull[i].x, hull[i].y, 0.0, 0};
  return AddHatchedStamp(ctx, a, b, area, n, background);
}

}  // namespace

int32_t AddHatchedEdge(NapContext* ctx, const VertexEntry* points, int32_t count) {
  if (!SinkTakesShapes(ctx) || count <= 0) return kNapOk;
  int32_t result = kNapOk;
  // Every side's background first: a later side's would cover an earlier side's bands.
  for (int32_t part = 0; part < 2; ++part) {
    for (int32_t i = 0; i < count; ++i) {
      const int32_t r = AddHatchedSegment(ctx, points[i], points[(i + 1) % count], part == 0);
      if (r != kNapOk) result = r;   // the later sides are drawn all the same
    }
  }
  return result;
}
