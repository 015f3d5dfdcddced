// Hatched fills of the faithful reading (TEXTURE's fill patterns 1 to 3, and the defined
// patterns A to D of standard_pattern.h as boxes per pel row): bands one pel wide
// and one pel apart, registered from the screen's left edge (vertical) and bottom line
// (horizontal), cross-hatching both. Each band's part inside the shape becomes solid boxes,
// ordinary rectangles that any painter shows; the pel stamped along the outline is hatched
// alike (no solid outline). The shape's inside along a band is taken on the
// band's middle line (even-odd rule), so a slanted edge is placed to within half a band.
// A file's boxes are held to kHatchBoxesFixed and kHatchBoxesPerByte (standard_state.h): a
// hatched shape of a few bytes can take up to 32 boxes a band.
#include <algorithm>
#include <bit>
#include <cmath>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/standard_pattern.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

int32_t AddHatchBands(NapContext* ctx, const VertexEntry* pts, int32_t n, bool convex);

constexpr int32_t kMaxCrossings = 64;   // crossings of one middle line kept; more are dropped
constexpr int32_t kMaxPatternBoxes = 65536;   // boxes of one pattern fill; the rest are dropped

// One box of a band, while the file's allowance of hatch boxes lasts (1 with nothing added
// once it is spent: the shape keeps its background and outline).
int32_t AddHatchBox(NapContext* ctx, double x1, double y1, double x2, double y2) {
  StandardState* s = ctx->standard;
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

// The extent across the band axis of the closed outline's sides where they lie in the strip
// a..b along it (vertical: x in a..b, extent in y). False when no side reaches the strip.
bool StripExtent(const VertexEntry* pts, int32_t n, double a, double b, bool vertical,
                 double* low, double* high) {
  bool any = false;
  for (int32_t i = 0; i < n; ++i) {
    const VertexEntry& p = pts[i];
    const VertexEntry& q = pts[(i + 1) % n];
    const double p0 = vertical ? p.x : p.y;
    const double q0 = vertical ? q.x : q.y;
    const double p1 = vertical ? p.y : p.x;
    const double q1 = vertical ? q.y : q.x;
    if (std::max(p0, q0) < a || std::min(p0, q0) > b) continue;
    double t0 = 0.0;
    double t1 = 1.0;
    if (q0 != p0) {
      const double ta = (a - p0) / (q0 - p0);
      const double tb = (b - p0) / (q0 - p0);
      t0 = std::max(0.0, std::min(ta, tb));
      t1 = std::min(1.0, std::max(ta, tb));
    }
    for (const double t : {t0, t1}) {
      const double v = p1 + t * (q1 - p1);
      *low = any ? std::min(*low, v) : v;
      *high = any ? std::max(*high, v) : v;
      any = true;
    }
  }
  return any;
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
  const StandardState* s = ctx->standard;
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
  const StandardColor bg = EntryColor(ctx, ctx->standard->background);
  under.red = bg.red;
  under.green = bg.green;
  under.blue = bg.blue;
  under.points = const_cast<VertexEntry*>(pts);
  under.pointCount = n;
  under.fillNext = 1;
  under.standard = nullptr;   // no hatching, no pel pen
  under.penWidth = 0;
  under.lineStyle = 0;
  return AddPolygonObject(&under);
}

// The pixels a period screen stamped with the pel (w x h pixels, rightward and upward) along
// the segment a-b (on whole pixels, in pixel units), in the bands of one direction: for each
// pixel line of a band, the segment's reach within the pel's span before it, rounded as the
// screen stepped along the segment, and the pel's length after it.
int32_t AddStampBands(NapContext* ctx, const VertexEntry& a, const VertexEntry& b, double w,
                      double h, bool vertical, bool gapsToo = false) {
  const StandardState* s = ctx->standard;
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

// The period screen whose pixels bound a pattern's pels outside raster loads (640 by 480).
constexpr double kPeriodColumns = 640.0;
constexpr double kPeriodRows = 480.0;

double PixelAcross(const NapContext* ctx) {
  return kUnitScreen / (ctx->rasterWidth > 0 ? double(ctx->rasterWidth) : kPeriodColumns);
}

double PixelUp(const NapContext* ctx) {
  return kDisplayHeight / (ctx->rasterHeight > 0 ? double(ctx->rasterHeight) : kPeriodRows);
}

// The whole pixels a mask side of size units takes: the nearest number, at least 1.
double MaskPixels(double size, double pixel) {
  return std::max(1.0, std::floor(size / pixel + 0.5));
}

// A mask up to kPatternSide pixels each way is laid on whole pixels (ShownPattern); a larger
// one keeps the pattern's own pels, each mask / pels units.
bool OnPixels(double across, double up) {
  return across <= kPatternSide && up <= kPatternSide;
}

// The painter fills a box to its far corner's pixel too: ending a box of pels just over half a
// pixel short leaves it the pixels whose middles lie in it.
constexpr double kPixelShort = 0.6;

// The first of the shown pixels (of shown) that pel i of count pels takes.
int32_t FirstPixel(int32_t i, int32_t count, int32_t shown) {
  return static_cast<int32_t>(int64_t{i} * shown / count);
}

// A cell of a pattern row: its index from x = 0 and its column in the row's pels.
struct PatternCell {
  int64_t k;
  int32_t column;
};

// The first cell from at on whose column want (not 0) has a bit, the row repeating every
// columns cells: a jump to that bit instead of a walk over the cells between.
PatternCell NextCell(uint64_t want, int32_t columns, PatternCell at) {
  const uint64_t ahead = want >> at.column;
  const int32_t step = ahead != 0 ? std::countr_zero(ahead)
                                  : columns - at.column + std::countr_zero(want);
  const int32_t column = at.column + step;
  return {at.k + step, column >= columns ? column - columns : column};
}

// A defined pattern's boxes along one pel row from y0 to y1, inside [xa, xb]: a box per run of
// set pels, the pattern repeating every mask width from x = 0. Counts them in *boxes, and adds
// them only when add is true.
int32_t AddPatternRow(NapContext* ctx, uint64_t bits, const FillPattern& p, double cell,
                      double xa, double xb, double y0, double y1, int64_t* boxes, bool add) {
  int32_t result = kNapOk;
  const int64_t first = static_cast<int64_t>(std::floor(xa / cell));
  const int64_t last = static_cast<int64_t>(std::floor(xb / cell));
  const uint64_t all = p.columns >= 64 ? ~uint64_t{0} : (uint64_t{1} << p.columns) - 1;
  const uint64_t set = bits & all;
  const uint64_t clear = ~bits & all;
  if (set == 0) return kNapOk;
  PatternCell at = {first, static_cast<int32_t>(((first % p.columns) + p.columns) % p.columns)};
  while (at.k <= last && *boxes < kMaxPatternBoxes) {
    const PatternCell start = NextCell(set, p.columns, at);
    if (start.k > last) break;
    // The run ends at the next clear pel, or at the row's end.
    at = clear != 0 ? NextCell(clear, p.columns, start) : PatternCell{last + 1, 0};
    if (at.k > last) at.k = last + 1;
    const double x0 = std::max(xa, static_cast<double>(start.k) * cell);
    const double x1 = std::min(xb, static_cast<double>(at.k) * cell);
    if (x1 <= x0) continue;
    ++*boxes;
    if (!add) continue;
    // The painter fills a box to its far corner's pixel too: ending the box just over half a
    // pixel short leaves it the pixels whose middles lie in the run.
    const int32_t r = AddFilledBoxObject(ctx, x0, y0, std::max(x0, x1 - kPixelShort * PixelAcross(ctx)),
                                         std::max(y0, y1 - kPixelShort * PixelUp(ctx)));
    if (r != kNapOk) result = r;
  }
  return result;
}


// The pattern as the display can show it: its mask the nearest whole number of pixels of a
// raster load, or of the period screen otherwise (as a period screen showed DEF TEXTURE's
// patterns: a mask of 8 units is 3 pixels across and 2 up there), and each pel the pixels from
// its own first one to the next pel's (a 2-pel row over 5 pixels: 2 and 3). Several pels on one
// pixel set it when any of them is set, as drawing the body into a mask a few pixels across
// would set the pixels its lines cross.
FillPattern ShownPattern(const NapContext* ctx, const FillPattern& p) {
  const StandardState* s = ctx->standard;
  const double across = MaskPixels(s->maskWidth, PixelAcross(ctx));
  const double up = MaskPixels(s->maskHeight, PixelUp(ctx));
  if (!OnPixels(across, up)) return p;
  const int32_t columns = static_cast<int32_t>(across);
  const int32_t rowCount = static_cast<int32_t>(up);
  if (columns == p.columns && rowCount == p.rowCount) return p;
  FillPattern shown{};
  shown.columns = columns;
  shown.rowCount = rowCount;
  uint64_t bitsOf[kPatternSide];   // the shown pixels of each pel across, as bits
  for (int32_t c = 0; c < p.columns; ++c) {
    const int32_t first = FirstPixel(c, p.columns, columns);
    const int32_t end = std::max(first + 1, FirstPixel(c + 1, p.columns, columns));
    bitsOf[c] = (end >= 64 ? ~uint64_t{0} : (uint64_t{1} << end) - 1) & ~((uint64_t{1} << first) - 1);
  }
  for (int32_t r = 0; r < p.rowCount; ++r) {
    uint64_t shownRow = 0;
    for (uint64_t left = p.rows[r]; left != 0; left &= left - 1) {   // the set pels only
      const int32_t c = std::countr_zero(left);
      if (c < p.columns) shownRow |= bitsOf[c];
    }
    const int32_t first = FirstPixel(r, p.rowCount, rowCount);
    const int32_t end = std::max(first + 1, FirstPixel(r + 1, p.rowCount, rowCount));
    for (int32_t row = first; row < end; ++row) shown.rows[row] |= shownRow;
  }
  return shown;
}

// The boxes of pattern p over the closed outline through n points (counted in *boxes; added
// when add is true). The last failing result, else 1.
int32_t PatternBoxes(NapContext* ctx, const FillPattern& p, const VertexEntry* pts, int32_t n,
                     int64_t* boxes, bool add) {
  const StandardState* s = ctx->standard;
  const bool pixels = OnPixels(MaskPixels(s->maskWidth, PixelAcross(ctx)),
                               MaskPixels(s->maskHeight, PixelUp(ctx)));   // ShownPattern's
  const double cellW = pixels ? PixelAcross(ctx) : static_cast<double>(s->maskWidth) / p.columns;
  const double cellH = pixels ? PixelUp(ctx) : static_cast<double>(s->maskHeight) / p.rowCount;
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
  double crossing[kMaxCrossings];
  for (int64_t row = static_cast<int64_t>(std::floor(lo / cellH));
       static_cast<double>(row) * cellH <= hi && *boxes < kMaxPatternBoxes; ++row) {
    if (!ChargeWork(ctx, kWorkPatternRow)) break;   // each row, even an empty one
    const uint64_t bits = p.rows[((row % p.rowCount) + p.rowCount) % p.rowCount];
    if (bits == 0) continue;
    if (!ChargeWork(ctx, n)) break;   // the row's crossings, counted or drawn
    const double y0 = static_cast<double>(row) * cellH;
    const int32_t k = Crossings(pts, n, y0 + cellH / 2, false, crossing);
    for (int32_t i = 0; i + 1 < k; i += 2) {
      const int32_t r = AddPatternRow(ctx, bits, p, cellW, std::max(crossing[i], 0.0),
                                      std::min(crossing[i + 1], double{kUnitScreen}), y0,
                                      y0 + cellH, boxes, add);
      if (r != kNapOk) result = r;
    }
  }
  return result;
}

}  // namespace

int32_t AddHatchedStamp(NapContext* ctx, VertexEntry a, VertexEntry b, const VertexEntry* hull,
                        int32_t n, bool background) {
  const StandardState* s = ctx->standard;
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
    const StandardColor bg = EntryColor(ctx, s->background);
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
  const StandardColor bg = EntryColor(ctx, ctx->standard->background);
  ctx->red = bg.red;
  ctx->green = bg.green;
  ctx->blue = bg.blue;
}

bool HatchesFills(const NapContext* ctx) {
  const StandardState* s = ctx->standard;
  return s != nullptr && ((s->fillPattern >= 1 && s->fillPattern <= 3) || FillsWithPattern(ctx) ||
                          FillsWithEmptyPattern(ctx));
}

int32_t AddPatternBoxes(NapContext* ctx, const VertexEntry* pts, int32_t n, bool* refused) {
  StandardState* s = ctx->standard;
  const FillPattern p = ShownPattern(ctx, s->patterns[s->fillPattern - 4]);
  int64_t boxes = 0;
  (void)PatternBoxes(ctx, p, pts, n, &boxes, false);   // counting adds nothing: 1
  if (LearningMap(ctx)) {
    s->patternBoxesWanted += boxes;
    *refused = false;
    return kNapOk;
  }
  *refused = s->patternsSolid == 1 || boxes >= kMaxPatternBoxes;
  if (*refused) {
    EmitLimitOnce(ctx, s->patternsSolid == 1 ? kToldPatternsPlain : kToldPatternBoxes);
  }
  if (*refused) return kNapOk;
  boxes = 0;
  return PatternBoxes(ctx, p, pts, n, &boxes, true);
}

namespace {

// The bands of the hatching in force over the outline through n points.
int32_t AddHatchBands(NapContext* ctx, const VertexEntry* pts, int32_t n, bool convex) {
  int32_t result = kNapOk;
  const int32_t pattern = ctx->standard->fillPattern;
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
  if (LearningMap(ctx) || n < (convex ? 1 : 3)) return kNapOk;
  int32_t result = kNapOk;
  if (ctx->standard->colorMode == 2 && n >= 3) result = AddHatchBackground(ctx, pts, n);
  const int32_t r = AddHatchBands(ctx, pts, n, convex);
  return r != kNapOk ? r : result;
}

namespace {

// The closed outline through n points filled solid, as without a pattern (no highlight: the
// shape's own builder adds it). The vertices go to whole pixels in place, as a solid fill's
// do. The polygon builder's result.
int32_t AddSolidFillOf(NapContext* ctx, const VertexEntry* pts, int32_t n) {
  StandardState* s = ctx->standard;
  const int32_t pattern = s->fillPattern;
  const int32_t highlight = s->highlight;
  s->fillPattern = 0;
  s->highlight = 0;
  NapContext solid = *ctx;
  solid.points = const_cast<VertexEntry*>(pts);
  solid.pointCount = n;
  solid.fillNext = 1;
  const int32_t result = AddPolygonObject(&solid);
  s->fillPattern = pattern;
  s->highlight = highlight;
  return result;
}

// Hatching along an axis whose logical pel is of no size there: the bands are spaced by the
// pel, so a period screen filled such a shape solid (a pel of 3 units still hatches, a pixel
// a band and a gap).
bool HatchingFillsSolid(const StandardState* s) {
  const bool vertical = s->fillPattern == 1 || s->fillPattern == 3;
  const bool horizontal = s->fillPattern == 2 || s->fillPattern == 3;
  return (vertical && s->pelX == 0) || (horizontal && s->pelY == 0);
}

}  // namespace

int32_t AddHatchedFill(NapContext* ctx, const VertexEntry* pts, int32_t n) {
  if (n < 3) return kNapOk;
  if (FillsWithEmptyPattern(ctx)) {   // no pel set: mode 2's background, as a solid fill
    if (LearningMap(ctx) || ctx->standard->colorMode != 2) return kNapOk;
    NapContext under = *ctx;
    UseBackgroundColor(&under);
    return AddSolidFillOf(&under, pts, n);
  }
  if (ctx->standard->fillPattern <= 3 && HatchingFillsSolid(ctx->standard)) {
    return LearningMap(ctx) ? kNapOk : AddSolidFillOf(ctx, pts, n);
  }
  if (LearningMap(ctx)) {   // the first walk counts a pattern's boxes (standard_state.h)
    bool refused = false;
    return ctx->standard->fillPattern >= 4 ? AddPatternBoxes(ctx, pts, n, &refused) : kNapOk;
  }
  int32_t result = AddHatchedArea(ctx, pts, n, false);
  if (ctx->standard->fillPattern >= 4) {
    // A defined pattern: its boxes up to the edge, no solid outline (a period screen's
    // pattern runs on to the shape's edge). One that would pass the file's allowance of boxes
    // fills solid instead.
    bool refused = false;
    const int32_t boxes = AddPatternBoxes(ctx, pts, n, &refused);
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
