// Hatched fills of the faithful reading (TEXTURE's fill patterns 1 to 3, and the defined
// patterns A to D of standard_pattern.h as boxes per pel row): bands one pel wide
// and one pel apart, registered from the screen's left edge (vertical) and bottom line
// (horizontal), cross-hatching both. Each band's part inside the shape becomes solid boxes,
// ordinary rectangles that any painter shows; the outline is stamped with the pel. The shape's inside along a band is taken on the
// band's middle line (even-odd rule), so a slanted edge is placed to within half a band.
// A file's boxes are held to kHatchBoxesFixed and kHatchBoxesPerByte (standard_state.h): a
// hatched shape of a few bytes can take up to 32 boxes a band.
#include <algorithm>
#include <cmath>

#include "Common/NAPDesc/standard_pattern.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

constexpr int32_t kMaxCrossings = 64;   // crossings of one middle line kept; more are dropped
constexpr int32_t kCirclePoints = 72;   // a hatched circle's outline
constexpr int32_t kArcPoints = 64;      // a hatched filled arc's curve (plus its chord)
constexpr int32_t kMaxPatternBoxes = 65536;   // boxes of one pattern fill; the rest are dropped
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

// The sorted crossings of the closed outline with the line at coordinate c on the axis
// (vertical: x = c, crossings in y; horizontal: y = c, crossings in x).
int32_t Crossings(const VertexEntry* pts, int32_t n, double c, bool vertical, double* out) {
  int32_t k = 0;
  for (int32_t i = 0; i < n && k < kMaxCrossings; ++i) {
    const VertexEntry& a = pts[i];
    const VertexEntry& b = pts[(i + 1) % n];
    const double a0 = vertical ? a.x : a.y;
    const double b0 = vertical ? b.x : b.y;
    if ((a0 <= c) == (b0 <= c)) continue;   // half-open: a vertex on the line counts once
    const double t = (c - a0) / (b0 - a0);
    const double a1 = vertical ? a.y : a.x;
    const double b1 = vertical ? b.y : b.x;
    out[k++] = a1 + t * (b1 - a1);
  }
  std::sort(out, out + k);
  return k;
}

int32_t AddBands(NapContext* ctx, const VertexEntry* pts, int32_t n, bool vertical) {
  StandardState* s = ctx->standard;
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
  // Bands start at even multiples of the band size.
  for (double start = std::floor(lo / (2 * band.size)) * 2 * band.size; start <= hi;
       start += 2 * band.size) {
    const int32_t k = Crossings(pts, n, start + band.size / 2, vertical, crossing);
    for (int32_t i = 0; i + 1 < k && s->hatchBoxesLeft > 0; i += 2) {
      --s->hatchBoxesLeft;
      const double end = start + band.drawn;
      const int32_t r =
          vertical ? AddFilledBoxObject(ctx, start, crossing[i], end, crossing[i + 1])
                   : AddFilledBoxObject(ctx, crossing[i], start, crossing[i + 1], end);
      if (r != kNapOk) result = r;
    }
  }
  return result;
}

// A defined pattern's boxes along one pel row from y0 to y1, inside [xa, xb]: a box per run of
// set pels, the pattern repeating every mask width from x = 0. Adds to *boxes.
int32_t AddPatternRow(NapContext* ctx, uint64_t bits, const FillPattern& p, double cell,
                      double xa, double xb, double y0, double y1, int32_t* boxes) {
  int32_t result = kNapOk;
  const int64_t first = static_cast<int64_t>(std::floor(xa / cell));
  const int64_t last = static_cast<int64_t>(std::floor(xb / cell));
  int64_t runStart = -1;
  for (int64_t k = first; k <= last + 1 && *boxes < kMaxPatternBoxes; ++k) {
    const int64_t c = ((k % p.columns) + p.columns) % p.columns;
    const bool set = k <= last && ((bits >> c) & 1) != 0;
    if (set && runStart < 0) runStart = k;
    if (set || runStart < 0) continue;
    const double x0 = std::max(xa, static_cast<double>(runStart) * cell);
    const double x1 = std::min(xb, static_cast<double>(k) * cell);
    runStart = -1;
    if (x1 <= x0) continue;
    const int32_t r = AddFilledBoxObject(ctx, x0, y0, x1, y1);
    if (r != kNapOk) result = r;
    ++*boxes;
  }
  return result;
}

}  // namespace

bool HatchesFills(const NapContext* ctx) {
  const StandardState* s = ctx->standard;
  return s != nullptr && ((s->fillPattern >= 1 && s->fillPattern <= 3) || FillsWithPattern(ctx));
}

int32_t AddPatternBoxes(NapContext* ctx, const VertexEntry* pts, int32_t n) {
  const StandardState* s = ctx->standard;
  const FillPattern& p = s->patterns[s->fillPattern - 4];
  const double cellW = static_cast<double>(s->maskWidth) / p.columns;
  const double cellH = static_cast<double>(s->maskHeight) / p.rowCount;
  double lo = pts[0].y;
  double hi = lo;
  for (int32_t i = 1; i < n; ++i) {
    const double v = pts[i].y;   // a copy: the entries are packed
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return kNapOk;
  lo = std::max(lo, 0.0);   // rows beyond the display would be cut away
  hi = std::min(hi, double{kDisplayHeight});
  int32_t result = kNapOk;
  int32_t boxes = 0;
  double crossing[kMaxCrossings];
  for (int64_t row = static_cast<int64_t>(std::floor(lo / cellH));
       static_cast<double>(row) * cellH <= hi && boxes < kMaxPatternBoxes; ++row) {
    const uint64_t bits = p.rows[((row % p.rowCount) + p.rowCount) % p.rowCount];
    if (bits == 0) continue;
    const double y0 = static_cast<double>(row) * cellH;
    const int32_t k = Crossings(pts, n, y0 + cellH / 2, false, crossing);
    for (int32_t i = 0; i + 1 < k; i += 2) {
      const int32_t r = AddPatternRow(ctx, bits, p, cellW, std::max(crossing[i], 0.0),
                                      std::min(crossing[i + 1], double{kUnitScreen}), y0,
                                      y0 + cellH, &boxes);
      if (r != kNapOk) result = r;
    }
  }
  return result;
}

int32_t AddHatchedFill(NapContext* ctx, const VertexEntry* pts, int32_t n) {
  if (LearningMap(ctx) || n < 3) return kNapOk;
  const StandardState* s = ctx->standard;
  int32_t result = kNapOk;
  if (s->colorMode == 2) {   // the gaps take mode 2's background colour
    NapContext under = *ctx;
    const StandardColor bg = EntryColor(ctx, s->background);
    under.red = bg.red;
    under.green = bg.green;
    under.blue = bg.blue;
    under.points = const_cast<VertexEntry*>(pts);
    under.pointCount = n;
    under.fillNext = 1;
    under.standard = nullptr;   // a plain solid polygon, no hatching, no pel pen
    under.penWidth = 0;
    under.lineStyle = 0;
    result = AddPolygonObject(&under);
  }
  const int32_t pattern = s->fillPattern;
  if (pattern == 1 || pattern == 3) {
    const int32_t r = AddBands(ctx, pts, n, true);
    if (r != kNapOk) result = r;
  }
  if (pattern == 2 || pattern == 3) {
    const int32_t r = AddBands(ctx, pts, n, false);
    if (r != kNapOk) result = r;
  }
  if (pattern >= 4) {
    const int32_t r = AddPatternBoxes(ctx, pts, n);
    if (r != kNapOk) result = r;
  }
  // As every filled shape, stroked with the pel in the fill's colour.
  const int32_t r = AddStampedPath(ctx, pts, n, true);
  return r != kNapOk ? r : result;
}

int32_t AddHatchedCircle(NapContext* ctx, double cx, double cy, double radius) {
  VertexEntry pts[kCirclePoints];
  for (int32_t i = 0; i < kCirclePoints; ++i) {
    const double a = 2.0 * 3.14159265358979323846 * i / kCirclePoints;
    pts[i] = {cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0, 0};
  }
  return AddHatchedFill(ctx, pts, kCirclePoints);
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
