// Outlined circles and arcs, and filled circles, of a faithful raster load drawn pixel for pixel
// as PP3's 640 x 480 screen drew them, measured on its test pages:
// - an outline lights, for each column of the ellipse, the row nearest the curve above and
//   below the centre, and for each row the nearest column left and right; the pel is stamped
//   from every pixel so lit. The centre goes to the nearest pixel, the radius across is cut
//   down to whole pixels and the radius down rounded to the nearest (a circle 111.9 pixels
//   across and 107.5 down is 111 by 107, an arc 51.0 by 48.96 is 51 by 49). An arc keeps the
//   pixels on its intermediate point's side of the chord.
// - a filled circle lights, on each row, the pixels from that outline's first to its last (its
//   pixels found column by column and row by row; centre on a pixel, whole radii), without the
//   pel stamped round it: a disc 29.5/256 of the unit in radius is 147 pixels across and 143
//   down, centred on a pixel, as the outline is; a disc's top row runs flat as far as the
//   columns whose nearest row it is.
// The pixels come out as boxes of pixel runs, so any painter shows them as the screen did.
#include <algorithm>
#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/draw_memory.h"
#include "Common/NAPDraw/pixel_grid.h"
#include "Common/nap_status.h"

namespace {

// Centres and radii are held within this many pixels, so that their sums stay in 32 bits.
constexpr double kMostPixels = double{1 << 28};
// Bitmaps up to this many pixels a side are lit pixel by pixel; a larger one (no period screen
// came near) keeps the curve as chords, so that the work never grows with the bitmap.
constexpr int32_t kMostPixelSide = 1 << 16;

struct Pixel {
  int32_t col;
  int32_t row;
};

using Grid = PixelGrid;

Grid GridOf(const NapContext* ctx) { return PixelGridOf(ctx); }

// A unit-screen point in pixels, x rightward and y downward, pixel centres on whole numbers.
double ColumnOf(const Grid& g, double x) { return x * g.sx; }
double RowOf(const Grid& g, double y) { return (g.height - 1) - y * g.sy; }
int32_t Nearest(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// Which side of an arc's chord is the arc's: the intermediate point's.
struct ChordSide {
  double x0, y0, x1, y1;   // the chord's ends in pixels
  int32_t wanted;          // the sign of the intermediate point's side
};

int32_t SideOf(const ChordSide& c, double x, double y) {
  const double cross = (c.x1 - c.x0) * (y - c.y0) - (c.y1 - c.y0) * (x - c.x0);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

ChordSide SideFromPoints(const Grid& g, const ArcPoint& start, const ArcPoint& through,
                         const ArcPoint& end) {
  ChordSide c{ColumnOf(g, start.x), RowOf(g, start.y), ColumnOf(g, end.x), RowOf(g, end.y), 0};
  c.wanted = SideOf(c, ColumnOf(g, through.x), RowOf(g, through.y));
  return c;
}

// A whole box of pixels as a solid box object, cut to the screen; nothing when none is on it.

// Pixel runs of one row merged with the runs just below them that span the same columns, so a
// steep stretch of curve is one box rather than one a row. boxes sorted by columns, then row.
int32_t AddMergedBoxes(NapContext* ctx, const Grid& g, PixelBox* boxes, int32_t count) {
  std::sort(boxes, boxes + count, [](const PixelBox& a, const PixelBox& b) {
    if (a.c0 != b.c0) return a.c0 < b.c0;
    if (a.c1 != b.c1) return a.c1 < b.c1;
    return a.r0 < b.r0;
  });
  int32_t result = kNapOk;
  int32_t i = 0;
  while (i < count) {
    PixelBox box = boxes[i++];
    while (i < count && boxes[i].c0 == box.c0 && boxes[i].c1 == box.c1 &&
           boxes[i].r0 <= box.r1 + 1) {
      box.r1 = std::max(box.r1, boxes[i++].r1);
    }
    const int32_t r = AddPixelBox(ctx, g, box);
    if (r != kNapOk) result = r;   // the later boxes are drawn all the same
  }
  return result;
}

// The outline pixels of the ellipse (centre on a pixel, whole radii) that can touch the screen
// with the pel stamped from them, into out (room for two a column and two a row of the curve
// on or near the screen); the number kept.
int32_t OutlinePixels(const Grid& g, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                      const ChordSide* side, Pixel* out) {
  int32_t n = 0;
  auto keep = [&](int32_t col, int32_t row) {
    if (col < -g.pelW || col > g.width + g.pelW || row < -g.pelH || row > g.height + g.pelH) {
      return;
    }
    if (side != nullptr && SideOf(*side, col, row) != side->wanted) return;
    out[n++] = {col, row};
  };
  const int32_t firstCol = static_cast<int32_t>(std::max<int64_t>(int64_t{cx} - rx, -g.pelW));
  const int32_t lastCol = static_cast<int32_t>(std::min<int64_t>(int64_t{cx} + rx, g.width + g.pelW));
  for (int32_t col = firstCol; col <= lastCol; ++col) {
    const double t = static_cast<double>(col - cx) / rx;
    const double d = ry * std::sqrt(std::max(0.0, 1.0 - t * t));
    keep(col, Nearest(cy - d));
    keep(col, Nearest(cy + d));
  }
  const int32_t firstRow = static_cast<int32_t>(std::max<int64_t>(int64_t{cy} - ry, -g.pelH));
  const int32_t lastRow = static_cast<int32_t>(std::min<int64_t>(int64_t{cy} + ry, g.height + g.pelH));
  for (int32_t row = firstRow; row <= lastRow; ++row) {
    const double t = static_cast<double>(row - cy) / ry;
    const double d = rx * std::sqrt(std::max(0.0, 1.0 - t * t));
    keep(Nearest(cx - d), row);
    keep(Nearest(cx + d), row);
  }
  return n;
}

// The pixels as runs along their rows, each grown by the pel into a box (into boxes, room for
// count); the number of boxes.
int32_t StampedRuns(const Grid& g, Pixel* pixels, int32_t count, PixelBox* boxes) {
  std::sort(pixels, pixels + count, [](const Pixel& a, const Pixel& b) {
    return a.row < b.row || (a.row == b.row && a.col < b.col);
  });
  const int32_t left = g.pelLeft ? g.pelW - 1 : 0;
  const int32_t right = g.pelLeft ? 0 : g.pelW - 1;
  const int32_t up = g.pelDown ? 0 : g.pelH - 1;
  const int32_t down = g.pelDown ? g.pelH - 1 : 0;
  int32_t n = 0;
  int32_t i = 0;
  while (i < count) {
    const int32_t row = pixels[i].row;
    const int32_t first = pixels[i].col;
    int32_t last = first;
    ++i;
    while (i < count && pixels[i].row == row && pixels[i].col <= last + 1) {
      last = std::max(last, pixels[i++].col);
    }
    boxes[n++] = {first - left, last + right, row - up, row + down};
  }
  return n;
}

// The ellipse a circle becomes on the screen, outlined or filled: the centre on the nearest
// pixel, the radius across cut down to whole pixels, the radius down rounded to the nearest.
struct EllipsePixels {
  int32_t col;
  int32_t row;
  int32_t rx;
  int32_t ry;
};

EllipsePixels PixelEllipseOf(const Grid& g, double cx, double cy, double radius) {
  const double r = std::fabs(radius);
  return {Nearest(std::clamp(ColumnOf(g, cx), -kMostPixels, kMostPixels)),
          Nearest(std::clamp(RowOf(g, cy), -kMostPixels, kMostPixels)),
          static_cast<int32_t>(std::clamp(std::floor(r * g.sx + 1e-9), 1.0, kMostPixels)),
          static_cast<int32_t>(std::clamp(std::floor(r * g.sy + 0.5), 1.0, kMostPixels))};
}

bool UsableCircle(const NapContext* ctx, double cx, double cy, double radius) {
  return std::isfinite(cx) && std::isfinite(cy) &&
         std::isfinite(radius) && ctx->rasterWidth > 0 && ctx->rasterHeight > 0 &&
         ctx->rasterWidth <= kMostPixelSide && ctx->rasterHeight <= kMostPixelSide;
}

int32_t AddOutline(NapContext* ctx, double cx, double cy, double radius,
                   const ChordSide* side) {
  const Grid g = GridOf(ctx);
  const EllipsePixels p = PixelEllipseOf(g, cx, cy, radius);
  const int32_t col = p.col;
  const int32_t row = p.row;
  const int32_t rx = p.rx;
  const int32_t ry = p.ry;
  // Two pixels for each column and row the curve crosses on or near the screen.
  const int32_t columns = static_cast<int32_t>(
      std::min<int64_t>(2 * int64_t{rx} + 1, int64_t{g.width} + 2 * g.pelW + 1));
  const int32_t rows = static_cast<int32_t>(
      std::min<int64_t>(2 * int64_t{ry} + 1, int64_t{g.height} + 2 * g.pelH + 1));
  const int32_t room = 2 * (columns + rows) + 4;
  void* block = NAPDRAW_ALLOC(room, sizeof(Pixel) + sizeof(PixelBox));
  if (block == nullptr) return kNapNoMemory;
  auto* boxes = static_cast<PixelBox*>(block);
  auto* pixels = reinterpret_cast<Pixel*>(boxes + room);
  const int32_t n = OutlinePixels(g, col, row, rx, ry, side, pixels);
  const int32_t runs = StampedRuns(g, pixels, n, boxes);
  const int32_t result = AddMergedBoxes(ctx, g, boxes, runs);
  NAPDRAW_FREE(block);
  return result;
}

// A filled ellipse as it lies, in pixels: centre (col, row), radii rx across and ry down.
struct FilledEllipse {
  double col;
  double row;
  double rx;
  double ry;
};

// The outline's pixels of row y found row by row (the nearest column left and right of the
// curve), and all between, cut a pixel beyond the screen's sides.
PixelBox OutlineRowSpan(const Grid& g, const FilledEllipse& e, int32_t y) {
  const double t = (y - e.row) / e.ry;
  const double d = e.rx * std::sqrt(std::max(0.0, 1.0 - t * t));
  return {std::max(Nearest(e.col - d), -1), std::min(Nearest(e.col + d), g.width), y, y};
}

// The pixels of one row's span (r0 == r1) that a pattern shown on whole pixels sets
// (pixel_grid.h), a box per run.
int32_t AddPatternSpan(NapContext* ctx, const Grid& g, const PixelBox& span,
                       const FillPattern& shown) {
  if (shown.columns <= 0 || shown.rowCount <= 0) return kNapOk;
  const uint64_t bits = PatternRowBits(g, shown, span.r0);
  if (bits == 0) return kNapOk;
  auto set = [&](int32_t c) { return PatternSetsColumn(shown, bits, c); };
  int32_t result = kNapOk;
  for (int32_t c = span.c0; c <= span.c1; ++c) {
    if (!set(c)) continue;
    int32_t last = c;
    while (last < span.c1 && set(last + 1)) ++last;
    const int32_t added = AddPixelBox(ctx, g, {c, last, span.r0, span.r0});
    if (added != kNapOk) result = added;
    c = last;
  }
  return result;
}

}  // namespace

int32_t AddPixelBox(NapContext* ctx, const PixelGrid& g, PixelBox b) {
  b.c0 = std::max(b.c0, 0);
  b.c1 = std::min(b.c1, g.width - 1);
  b.r0 = std::max(b.r0, 0);
  b.r1 = std::min(b.r1, g.height - 1);
  if (b.c0 > b.c1 || b.r0 > b.r1) return kNapOk;
  // The painter strokes a box's edges one pixel wide: a box from one pixel's centre to
  // another's covers both; a quarter pixel keeps a single pixel's box from having no area.
  const double x1 = b.c0 / g.sx;
  const double x2 = (b.c1 == b.c0 ? b.c0 + 0.25 : b.c1) / g.sx;
  const double y1 = (g.height - 1 - b.r1) / g.sy;
  const double y2 = (b.r0 == b.r1 ? g.height - 1 - b.r1 + 0.25 : g.height - 1 - b.r0) / g.sy;
  return AddBoxObject(ctx, x1, y1, x2, y2, true);
}

bool DrawsPixelCurves(const NapContext* ctx) {
  return DrawsEllipses(ctx) && ctx->rasterWidth <= kMostPixelSide &&
         ctx->rasterHeight <= kMostPixelSide;
}

bool FillsCircleAsDisc(const NapContext* ctx) {
  if (!DrawsPixelCurves(ctx)) return false;
  const FaithfulState* s = ctx->faithful;
  return PelPixels(s->pelX, ctx->rasterWidth, kUnitScreen) <= 1 &&
         PelPixels(s->pelY, ctx->rasterHeight, kDisplayHeight) <= 1;
}

int32_t AddPixelCircleOutline(NapContext* ctx, double cx, double cy, double radius) {
  if (!SinkTakesShapes(ctx) || !UsableCircle(ctx, cx, cy, radius)) return kNapOk;
  return AddOutline(ctx, cx, cy, radius, nullptr);
}

int32_t AddPixelArcOutline(NapContext* ctx, const ArcPoint& start, const ArcPoint& through,
                           const ArcPoint& end) {
  if (!SinkTakesShapes(ctx) || !UsableCircle(ctx, ctx->centerX, ctx->centerY, ctx->radius)) {
    return kNapOk;
  }
  const ChordSide side = SideFromPoints(GridOf(ctx), start, through, end);
  return AddOutline(ctx, ctx->centerX, ctx->centerY, ctx->radius, &side);
}

int32_t AddPixelCircleFill(NapContext* ctx, double cx, double cy, double radius) {
  return AddPixelPatternCircle(ctx, cx, cy, radius, nullptr);
}

int32_t AddPixelPatternCircle(NapContext* ctx, double cx, double cy, double radius,
                              const FillPattern* shown) {
  if (!SinkTakesShapes(ctx) || !UsableCircle(ctx, cx, cy, radius)) return kNapOk;
  const Grid g = GridOf(ctx);
  const EllipsePixels p = PixelEllipseOf(g, cx, cy, radius);
  const FilledEllipse e{static_cast<double>(p.col), static_cast<double>(p.row),
                        static_cast<double>(p.rx), static_cast<double>(p.ry)};
  const double top = std::max(e.row - e.ry, 0.0);
  const double bottom = std::min(e.row + e.ry, g.height - 1.0);
  if (top > bottom) return kNapOk;
  const auto first = static_cast<int32_t>(top);
  const auto rows = static_cast<int32_t>(bottom) - first + 1;
  auto* spans = static_cast<PixelBox*>(NAPDRAW_ALLOC(static_cast<uint32_t>(rows), sizeof(PixelBox)));
  if (spans == nullptr) return kNapNoMemory;
  for (int32_t y = first; y < first + rows; ++y) spans[y - first] = OutlineRowSpan(g, e, y);
  // The outline's pixels found column by column reach further along the rows near the top
  // and bottom (a flat run where the curve is level): the fill runs to them too.
  const int32_t firstCol = static_cast<int32_t>(std::max<int64_t>(int64_t{p.col} - p.rx, -1));
  const int32_t lastCol = static_cast<int32_t>(std::min<int64_t>(int64_t{p.col} + p.rx, g.width));
  for (int32_t col = firstCol; col <= lastCol; ++col) {
    const double t = static_cast<double>(col - p.col) / p.rx;
    const double d = e.ry * std::sqrt(std::max(0.0, 1.0 - t * t));
    for (const int32_t y : {Nearest(e.row - d), Nearest(e.row + d)}) {
      if (y < first || y >= first + rows) continue;
      PixelBox& span = spans[y - first];
      span.c0 = span.c0 > span.c1 ? col : std::min(span.c0, col);
      span.c1 = std::max(span.c1, col);
    }
  }
  int32_t result = kNapOk;
  auto add = [&](const PixelBox& box) {
    if (box.c0 > box.c1) return;   // a row without a pixel of the disc
    const int32_t added = shown != nullptr ? AddPatternSpan(ctx, g, box, *shown) : AddPixelBox(ctx, g, box);
    if (added != kNapOk) result = added;   // the later rows are drawn all the same
  };
  PixelBox run{0, -1, 0, -1};   // rows of the same span make one box
  for (int32_t y = first; y < first + rows; ++y) {
    const PixelBox span = spans[y - first];
    if (shown == nullptr && span.c0 == run.c0 && span.c1 == run.c1 && y == run.r1 + 1) {
      run.r1 = y;
      continue;
    }
    add(run);
    run = span;
  }
  add(run);
  NAPDRAW_FREE(spans);
  return result;
}
