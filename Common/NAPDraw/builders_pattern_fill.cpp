// The fills with TEXTURE's defined patterns A to D (faithful_pattern.h) in the faithful
// reading: the pattern as the display shows it repeated from the screen's origin, a box per
// run of set cells along each cell row, cut to the shape on the row's middle line (even-odd
// rule). A fill of kMaxPatternBoxes or more, or a page whose pattern fills would pass the
// object allowance, fills solid instead (faithful_state.h).
#include <algorithm>
#include <bit>
#include <cmath>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/outline_crossings.h"
#include "Common/NAPDraw/pixel_grid.h"
#include "Common/nap_status.h"

namespace {

constexpr int32_t kMaxPatternBoxes = 65536;   // boxes of one pattern fill; the rest are dropped

// The period screen whose pixels bound a pattern's cells outside raster loads (640 by 480).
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
// one keeps the pattern's own cells, each mask / cells units.
bool OnPixels(double across, double up) {
  return across <= kPatternSide && up <= kPatternSide;
}

// True when the mask in force is laid on whole pixels (OnPixels of its pixels each way).
bool MaskOnPixels(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return OnPixels(MaskPixels(s->maskWidth, PixelAcross(ctx)),
                  MaskPixels(s->maskHeight, PixelUp(ctx)));
}

// The first of the shown pixels (of shown) that cell i of count cells takes.
int32_t FirstPixel(int32_t i, int32_t count, int32_t shown) {
  return static_cast<int32_t>(int64_t{i} * shown / count);
}

// A cell of a pattern row: its index from x = 0 and its column in the row's cells.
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

// A defined pattern's boxes along one cell row from y0 to y1, inside [xa, xb]: a box per run of
// set cells, the pattern repeating every mask width from x = 0. Counts them in *boxes, and adds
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
    // The run ends at the next clear cell, or at the row's end.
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
// patterns: a mask of 8 units is 3 pixels across and 2 up there), and each cell the pixels from
// its own first one to the next cell's (a 2-cell row over 5 pixels: 2 and 3). Several cells on one
// pixel set it when any of them is set, as drawing the body into a mask a few pixels across
// would set the pixels its lines cross.
FillPattern ShownPattern(const NapContext* ctx, const FillPattern& p) {
  const FaithfulState* s = ctx->faithful;
  const double across = MaskPixels(s->maskWidth, PixelAcross(ctx));
  const double up = MaskPixels(s->maskHeight, PixelUp(ctx));
  if (!OnPixels(across, up)) return p;
  const int32_t columns = static_cast<int32_t>(across);
  const int32_t rowCount = static_cast<int32_t>(up);
  if (columns == p.columns && rowCount == p.rowCount) return p;
  FillPattern shown{};
  shown.columns = columns;
  shown.rowCount = rowCount;
  uint64_t bitsOf[kPatternSide];   // the shown pixels of each cell across, as bits
  for (int32_t c = 0; c < p.columns; ++c) {
    const int32_t first = FirstPixel(c, p.columns, columns);
    const int32_t end = std::max(first + 1, FirstPixel(c + 1, p.columns, columns));
    bitsOf[c] = (end >= 64 ? ~uint64_t{0} : (uint64_t{1} << end) - 1) & ~((uint64_t{1} << first) - 1);
  }
  for (int32_t r = 0; r < p.rowCount; ++r) {
    uint64_t shownRow = 0;
    for (uint64_t left = p.rows[r]; left != 0; left &= left - 1) {   // the set cells only
      const int32_t c = std::countr_zero(left);
      if (c < p.columns) shownRow |= bitsOf[c];
    }
    const int32_t first = FirstPixel(r, p.rowCount, rowCount);
    const int32_t end = std::max(first + 1, FirstPixel(r + 1, p.rowCount, rowCount));
    for (int32_t row = first; row < end; ++row) shown.rows[row] |= shownRow;
  }
  return shown;
}

// Runs of whole pixels along one pixel row, first..last (columns from the display's left).
constexpr int32_t kMaxRowRuns = 128;   // a row's runs kept; more are dropped
struct RowRuns {
  int32_t count;
  double first[kMaxRowRuns];
  double last[kMaxRowRuns];
};

void AddRowRun(RowRuns* runs, double first, double last) {
  if (last < first || runs->count >= kMaxRowRuns) return;
  runs->first[runs->count] = first;
  runs->last[runs->count] = last;
  ++runs->count;
}

// The runs sorted and joined where they touch or overlap, in place.
void JoinRowRuns(RowRuns* runs) {
  for (int32_t i = 1; i < runs->count; ++i) {   // insertion sort: a row has a few runs
    const double f = runs->first[i];
    const double l = runs->last[i];
    int32_t j = i - 1;
    for (; j >= 0 && runs->first[j] > f; --j) {
      runs->first[j + 1] = runs->first[j];
      runs->last[j + 1] = runs->last[j];
    }
    runs->first[j + 1] = f;
    runs->last[j + 1] = l;
  }
  int32_t k = 0;
  for (int32_t i = 0; i < runs->count; ++i) {
    if (k > 0 && runs->first[i] <= runs->last[k - 1] + 1) {
      runs->last[k - 1] = std::max(runs->last[k - 1], runs->last[i]);
      continue;
    }
    runs->first[k] = runs->first[i];
    runs->last[k] = runs->last[i];
    ++k;
  }
  runs->count = k;
}

// The pixels of pixel row `row` (from the bottom) that the pel stamped along the outline's
// sides lights, as a solid fill's stamped sides do (AddStampBands' rule): the sides' reach
// within the pel's height below the row, rounded to whole pixels, and the pel's width after.
void AddStampedSideRuns(const NapContext* ctx, const VertexEntry* pts, int32_t n, double row,
                        RowRuns* runs) {
  const FaithfulState* s = ctx->faithful;
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;
  const double sy = static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  const double w = PelPixels(s->pelX, ctx->rasterWidth, kUnitScreen);
  const double h = PelPixels(s->pelY, ctx->rasterHeight, kDisplayHeight);
  for (int32_t i = 0; i < n; ++i) {
    const VertexEntry& a = pts[i];
    const VertexEntry& b = pts[(i + 1) % n];
    // On whole pixels as a solid fill's corners are (SnapPoint: half way, the lower row).
    const VertexEntry side[2] = {{std::floor(a.x * sx + 0.5), std::ceil(a.y * sy - 0.5), 0.0, 0},
                                 {std::floor(b.x * sx + 0.5), std::ceil(b.y * sy - 0.5), 0.0, 0}};
    double low = 0.0;
    double high = 0.0;
    if (!StripExtent(side, 2, row - h + 0.5, row + 0.5, false, &low, &high)) continue;
    AddRowRun(runs, std::ceil(low), std::floor(high) + w - 1);
  }
}

// True when a pattern fill of a raster load takes the pixels a solid fill of the shape would:
// its inside and the pel stamped along its sides (whole pixels, a pel of no negative side).
bool PatternTakesSides(const NapContext* ctx, bool pixels) {
  const FaithfulState* s = ctx->faithful;
  return pixels && ctx->rasterWidth > 0 && ctx->rasterHeight > 0 && s->pelX >= 0 &&
         s->pelY >= 0;
}

// Pattern row `row` of a raster load over the pixels a solid fill takes there: those whose
// middles lie inside (between the middle line's k crossings) joined with the stamped sides'.
int32_t AddPatternPixels(NapContext* ctx, uint64_t bits, const FillPattern& p,
                         const VertexEntry* pts, int32_t n, const double* crossing, int32_t k,
                         int64_t row, int64_t* boxes, bool add) {
  const double cellW = PixelAcross(ctx);
  const double cellH = PixelUp(ctx);
  RowRuns runs{};
  for (int32_t i = 0; i + 1 < k; i += 2) {
    AddRowRun(&runs, std::ceil(crossing[i] / cellW - 0.5), std::floor(crossing[i + 1] / cellW - 0.5));
  }
  AddStampedSideRuns(ctx, pts, n, static_cast<double>(row), &runs);
  JoinRowRuns(&runs);
  int32_t result = kNapOk;
  const double y0 = static_cast<double>(row) * cellH;
  for (int32_t i = 0; i < runs.count; ++i) {
    const double xa = std::max(runs.first[i] * cellW, 0.0);
    const double xb = std::min((runs.last[i] + 1) * cellW, double{kUnitScreen});
    if (xb <= xa) continue;
    const int32_t r = AddPatternRow(ctx, bits, p, cellW, xa, xb, y0, y0 + cellH, boxes, add);
    if (r != kNapOk) result = r;
  }
  return result;
}

// The boxes of pattern p over the closed outline through n points (counted in *boxes; added
// when add is true). The last failing result, else 1.
int32_t PatternBoxes(NapContext* ctx, const FillPattern& p, const VertexEntry* pts, int32_t n,
                     int64_t* boxes, bool add) {
  const FaithfulState* s = ctx->faithful;
  const bool pixels = MaskOnPixels(ctx);   // ShownPattern's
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
  const bool sides = PatternTakesSides(ctx, pixels);
  if (sides) {   // the pel stamped along the lowest side reaches up to its height above
    lo -= PelPixels(s->pelY, ctx->rasterHeight, kDisplayHeight) * cellH;
    hi += cellH;
    lo = std::max(lo, 0.0);
    hi = std::min(hi, double{kDisplayHeight});
  }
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
    if (sides) {
      const int32_t r = AddPatternPixels(ctx, bits, p, pts, n, crossing, k, row, boxes, add);
      if (r != kNapOk) result = r;
      continue;
    }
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

int32_t AddPatternBoxes(NapContext* ctx, const VertexEntry* pts, int32_t n, bool* refused,
                        const FillCircle* circle) {
  FaithfulState* s = ctx->faithful;
  *refused = false;
  const FillPattern p = ShownPattern(ctx, s->patterns[s->fillPattern - 4]);
  int64_t boxes = 0;
  if (!SinkTakesShapes(ctx)) {   // the first walk's count: the boxes the draw walk will want
    if (SinkFull(ctx)) return kNapOk;   // the count has decided already
    (void)PatternBoxes(ctx, p, pts, n, &boxes, false);   // counting adds nothing: 1
    s->patternBoxesWanted += boxes;
    return kNapOk;
  }
  (void)PatternBoxes(ctx, p, pts, n, &boxes, false);
  *refused = s->patternsSolid == 1 || boxes >= kMaxPatternBoxes;
  if (*refused) {
    EmitLimitOnce(ctx, s->patternsSolid == 1 ? kToldPatternsPlain : kToldPatternBoxes);
  }
  if (*refused) return kNapOk;
  const bool pixels = MaskOnPixels(ctx);   // ShownPattern's
  if (circle != nullptr && FillsCircleAsDisc(ctx) && PatternTakesSides(ctx, pixels)) {
    return AddPixelPatternCircle(ctx, circle->cx, circle->cy, circle->radius, &p);   // the disc's
  }
  if (DrawsPixelLines(ctx) && PatternTakesSides(ctx, pixels)) {
    return AddPixelPatternFill(ctx, pts, n, &p);   // the solid fill's pixels, pixel for pixel
  }
  boxes = 0;
  return PatternBoxes(ctx, p, pts, n, &boxes, true);
}
