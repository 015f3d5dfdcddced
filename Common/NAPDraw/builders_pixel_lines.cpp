// Lines and filled polygons of a faithful raster load drawn pixel for pixel, as PP3's 640 x 480
// screen drew them (probes of 80 lines, 24 polygons and a pel of 3 by 3 pixels agreed to the
// pixel):
// - every point goes to its pixel (SnapPoint's rounding), and a side steps one pixel at a
//   time along its longer axis, the other axis at the nearest pixel; where the side passes
//   exactly half way between two pixels the one nearer its first point is lit. A line is
//   walked from its end lower on the screen, a polygon's side from its vertex in the order
//   given, so the same two points can light different pixels as a line and as a side. The
//   pel is stamped at every pixel so lit.
// - a filled polygon lights its sides' stamped pixels and, on every row, every pixel between
//   them (on a row crossed by the outline more than twice, the pixels whose centres lie inside
//   by the even-odd rule as well).
// A line of the one-pixel pel is one polyline through the centres of its pixels; anything
// else one polygon per stack of overlapping row spans, traced through the centres of its
// border pixels: the painter's one-pixel pen, laid right of and above the path, then lights
// exactly those pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/draw_memory.h"
#include "Common/NAPDraw/pixel_grid.h"
#include "Common/nap_status.h"

namespace {

// Pixel-for-pixel drawing is for bitmaps no larger than the period screen these rules come
// from (VGA's 640 x 480); a larger bitmap is no terminal's screen, and keeps the stamped hulls,
// whose objects (and an SVG of them) do not grow with the bitmap.
constexpr int32_t kMostWidth = 640;
constexpr int32_t kMostHeight = 480;

struct Pixel {
  int32_t col;
  int32_t row;   // counted from the top
};

struct Span {
  int32_t row;
  int32_t c0;
  int32_t c1;
};

using Grid = PixelGrid;

Grid GridOf(const NapContext* ctx) { return PixelGridOf(ctx); }

bool OnePixelPel(const Grid& g) { return g.pelW == 1 && g.pelH == 1; }

// How far beyond the screen a pixel's pel can still reach onto it.
int32_t Reach(const Grid& g) { return std::max(g.pelW, g.pelH) - 1; }

// The columns and rows the pel stamped at a pixel covers.
int32_t PelLeftCol(const Grid& g, int32_t col) { return g.pelLeft ? col - g.pelW + 1 : col; }
int32_t PelTopRow(const Grid& g, int32_t row) { return g.pelDown ? row : row - g.pelH + 1; }

// A unit-screen point's pixel: SnapPoint's corner, the pixel right of and above it. Held well
// inside 32 bits, far beyond any screen.
Pixel PixelOf(const Grid& g, double x, double y) {
  const double col = std::clamp(std::floor(x * g.sx + 0.5), -1e7, 1e7);
  const double up = std::clamp(std::ceil(y * g.sy - 0.5), -1e7, 1e7);
  return {static_cast<int32_t>(col), static_cast<int32_t>(g.height - 1 - up)};
}

// The unit-screen point that the painter's pen, laid right of and above it, centres on the
// pixel at (col, row); fractional pixels allowed.
VertexEntry CentreOf(const Grid& g, double col, double row) {
  return {col / g.sx, (g.height - 1 - row) / g.sy, 0.0, 0};
}

// v / n (n > 0) to the nearest whole number; half way, toward the side's first point: down
// when the side runs toward larger values (d > 0), up otherwise.
int64_t NearestTowardStart(int64_t v, int64_t n, int64_t d) {
  auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  if (d > 0) return -floorDiv(-(2 * v - n), 2 * n);   // ceil((2v - n) / 2n)
  return floorDiv(2 * v + n, 2 * n);
}

// The pixels of the side from a to b whose pel reaches the screen, in order from a, into out
// (room for ScreenSide); the number kept. The steps off the screen are not walked: a side far
// beyond the screen costs what its part on it costs.
// steps, when given, receives each pixel's step from a.
int32_t SidePixels(const Grid& g, Pixel a, Pixel b, Pixel* out, int64_t* steps = nullptr) {
  const int64_t dx = int64_t{b.col} - a.col;
  const int64_t dy = int64_t{b.row} - a.row;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  const int32_t m = Reach(g);
  auto off = [&](int64_t col, int64_t row) {
    return col < -m || col >= g.width + m || row < -m || row >= g.height + m;
  };
  if (n == 0) {
    if (off(a.col, a.row)) return 0;
    out[0] = a;
    if (steps != nullptr) steps[0] = 0;
    return 1;
  }
  const bool acrossMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t major0 = acrossMajor ? a.col : a.row;
  const int64_t step = (acrossMajor ? dx : dy) > 0 ? 1 : -1;
  const int64_t minor0 = acrossMajor ? a.row : a.col;
  const int64_t dminor = acrossMajor ? dy : dx;
  const int64_t size = (acrossMajor ? g.width : g.height) + m;
  // The steps whose major coordinate is on the screen, or within the pel's reach of it.
  int64_t lo = step > 0 ? -m - major0 : major0 - (size - 1);
  int64_t hi = step > 0 ? size - 1 - major0 : major0 + m;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, n);
  int32_t k = 0;
  for (int64_t i = lo; i <= hi; ++i) {
    const int64_t major = major0 + step * i;
    const int64_t minor = NearestTowardStart(minor0 * n + dminor * i, n, dminor);
    const int64_t col = acrossMajor ? major : minor;
    const int64_t row = acrossMajor ? minor : major;
    if (off(col, row)) continue;
    if (steps != nullptr) steps[k] = i;
    out[k++] = {static_cast<int32_t>(col), static_cast<int32_t>(row)};
  }
  return k;
}

int32_t ScreenSide(const Grid& g) { return std::max(g.width, g.height) + 2 * Reach(g) + 1; }

// One solid polygon or polyline of the drawing colour through count vertices, the thinnest
// pen; a fill also fills it.
int32_t AddPixelPath(NapContext* ctx, const VertexEntry* vertices, int32_t count, bool fill,
                     double share) {
  if (count <= 0) return kNapOk;
  if (!ChargeWork(ctx, static_cast<int64_t>(std::min(share, 1.0) * kWorkClear) +
                           kWorkStroke)) {
    return kNapOk;   // the walk halts with the limit named
  }
  NapContext solid = *ctx;   // the pen and brush of a solid area, not the drawing's pen
  solid.penWidth = 0;
  solid.lineStyle = 0;
  // The kernel keeps a copy of its own: the vertices are the caller's.
  VertexEntry* held = const_cast<VertexEntry*>(vertices);
  if (fill) {
    PolygonRecord record;
    const int32_t init = StartRecord(&record, kObjectPolygon);
    if (init != kNapOk) return init;
    WritePen(&record.pen, &solid, 0, PenWord60::kWriteZero);
    WriteBrush(&record.brush, &solid, true, BrushWord4::kLeave);
    record.word280 = 1;
    record.vertices = held;
    record.vertexCount = count;
    return EmitObject(ctx, kObjectPolygon, &record);
  }
  PolylineRecord record;
  const int32_t init = StartRecord(&record, kObjectPolyline);
  if (init != kNapOk) return init;
  WritePen(&record.pen, &solid, 0, PenWord60::kWriteZero);
  record.vertices = held;
  record.vertexCount = count;
  return EmitObject(ctx, kObjectPolyline, &record);
}

// The line's pixels p[0..n) (each a step from the one before) as one polyline through the
// centres of the pixels where its direction turns. A single pixel is a quarter pixel either
// side of its centre; the painter's square caps reach the rest of the end pixels.
int32_t AddPixelRun(NapContext* ctx, const Grid& g, const Pixel* p, int32_t n,
                    VertexEntry* scratch) {
  if (n <= 0) return kNapOk;
  int32_t k = 0;
  if (n == 1) {
    scratch[k++] = CentreOf(g, p[0].col - 0.25, p[0].row);
    scratch[k++] = CentreOf(g, p[0].col + 0.25, p[0].row);
  } else {
    scratch[k++] = CentreOf(g, p[0].col, p[0].row);
    for (int32_t i = 1; i + 1 < n; ++i) {
      const bool turns = p[i + 1].col - p[i].col != p[i].col - p[i - 1].col ||
                         p[i + 1].row - p[i].row != p[i].row - p[i - 1].row;
      if (turns) scratch[k++] = CentreOf(g, p[i].col, p[i].row);
    }
    scratch[k++] = CentreOf(g, p[n - 1].col, p[n - 1].row);
  }
  const double share = double(n) / (double(g.width) * g.height);
  return AddPixelPath(ctx, scratch, k, false, share);
}

// Whether the path from a through b goes on to (x, y) in b's direction, so that b can go.
bool Onward(const VertexEntry& a, const VertexEntry& b, double x, double y) {
  const double ax = b.x - a.x, ay = b.y - a.y, bx = x - b.x, by = y - b.y;
  return ax * by - ay * bx == 0 && ax * bx + ay * by > 0;
}

// Where the closed path through n points (pixels) turns straight back, its point moved a
// little further on: the pen ends square at a path's point, which would leave the pixel there
// half lit, and the moved point keeps the path on the same line.
void ReachIntoTips(const VertexEntry* in, int32_t n, VertexEntry* out) {
  for (int32_t i = 0; i < n; ++i) {
    const VertexEntry& p = in[(i + n - 1) % n];
    const VertexEntry& q = in[i];
    const VertexEntry& r = in[(i + 1) % n];
    const double ax = q.x - p.x, ay = q.y - p.y, bx = r.x - q.x, by = r.y - q.y;
    out[i] = q;
    if (ax * by - ay * bx != 0 || ax * bx + ay * by >= 0) continue;
    const double length = std::hypot(ax, ay);
    out[i].x = q.x + 0.3 * ax / length;
    out[i].y = q.y + 0.3 * ay / length;
  }
}

// The spans of one stack of rows (consecutive rows, each span overlapping the one above) as
// one filled polygon through the centres of its border pixels: down the right side, along
// the bottom row, up the left side. Between two rows the path steps straight down or up at
// the narrower row's end, so every pixel centre lies clearly inside or outside the polygon.
// path: room for 6 n points, twice.
int32_t AddSpanStack(NapContext* ctx, const Grid& g, const Span* s, int32_t n,
                     VertexEntry* path) {
  if (n == 1) {   // one row: a run
    const Pixel run[2] = {{s[0].c0, s[0].row}, {s[0].c1, s[0].row}};
    return AddPixelRun(ctx, g, run, s[0].c1 > s[0].c0 ? 2 : 1, path);
  }
  int32_t k = 0;   // in pixels first, columns as x and rows as y
  auto put = [&](int32_t col, int32_t row) {
    if (k > 0 && path[k - 1].x == col && path[k - 1].y == row) return;
    if (k > 1 && Onward(path[k - 2], path[k - 1], col, row)) --k;   // one straight side
    path[k++] = {double(col), double(row), 0.0, 0};
  };
  put(s[0].c0, s[0].row);
  put(s[0].c1, s[0].row);
  for (int32_t i = 1; i < n; ++i) {   // the right side, downward
    const int32_t at = std::min(s[i - 1].c1, s[i].c1);
    put(at, s[i - 1].row);
    put(at, s[i].row);
    put(s[i].c1, s[i].row);
  }
  put(s[n - 1].c0, s[n - 1].row);
  for (int32_t i = n - 1; i > 0; --i) {   // the left side, upward
    const int32_t at = std::max(s[i - 1].c0, s[i].c0);
    put(at, s[i].row);
    put(at, s[i - 1].row);
    put(s[i - 1].c0, s[i - 1].row);
  }
  if (k > 1 && path[k - 1].x == path[0].x && path[k - 1].y == path[0].y) --k;
  if (k > 2 && Onward(path[k - 2], path[k - 1], path[0].x, path[0].y)) --k;
  if (k > 2 && Onward(path[k - 1], path[0], path[1].x, path[1].y)) {
    for (int32_t i = 1; i < k; ++i) path[i - 1] = path[i];
    --k;
  }
  VertexEntry* shown = path + k;
  if (k > 2) {
    ReachIntoTips(path, k, shown);
  } else {
    for (int32_t i = 0; i < k; ++i) shown[i] = path[i];
  }
  for (int32_t i = 0; i < k; ++i) shown[i] = CentreOf(g, shown[i].x, shown[i].y);
  double area = 0;
  for (int32_t i = 0; i < n; ++i) area += s[i].c1 - s[i].c0 + 1;
  const double share = area / (double(g.width) * g.height);
  return AddPixelPath(ctx, shown, k, k > 2, share);
}

bool Overlap(const Span& a, const Span& b) { return a.c0 <= b.c1 && b.c0 <= a.c1; }

// The rows' spans (sorted by row, then column) as stacks, each one polygon.
int32_t AddSpans(NapContext* ctx, const Grid& g, Span* spans, int32_t count,
                 VertexEntry* scratch, Span* stack, bool* used) {
  int32_t result = kNapOk;
  for (int32_t i = 0; i < count; ++i) used[i] = false;
  for (int32_t first = 0; first < count; ++first) {
    if (used[first]) continue;
    int32_t n = 0;
    stack[n++] = spans[first];
    used[first] = true;
    int32_t at = first;
    for (;;) {
      // The one span of the next row overlapping the stack's last, if it overlaps no other.
      int32_t next = -1;
      int32_t found = 0;
      for (int32_t j = at + 1; j < count && spans[j].row <= stack[n - 1].row + 1; ++j) {
        if (spans[j].row == stack[n - 1].row + 1 && Overlap(spans[j], stack[n - 1])) {
          next = j;
          ++found;
        }
      }
      if (found != 1 || used[next]) break;
      int32_t sharing = 0;   // spans of the stack's row that also overlap it
      for (int32_t j = at - 1; j >= 0 && spans[j].row == stack[n - 1].row; --j) {
        sharing += Overlap(spans[j], spans[next]) ? 1 : 0;
      }
      for (int32_t j = at + 1; j < count && spans[j].row == stack[n - 1].row; ++j) {
        sharing += Overlap(spans[j], spans[next]) ? 1 : 0;
      }
      if (sharing != 0) break;
      stack[n++] = spans[next];
      used[next] = true;
      at = next;
    }
    const int32_t r = AddSpanStack(ctx, g, stack, n, scratch);
    if (r != kNapOk) result = r;   // the later stacks are drawn all the same
  }
  return result;
}

// A box of the screen's pixels held as a bitmap, a byte a pixel, row by row.
struct Window {
  int32_t c0;
  int32_t r0;
  int32_t cols;
  int32_t rows;
  uint8_t* bits;
};

// The window over the pixels p[0..n) and the pel stamped at each, cut to the screen; cols 0
// when none of it is on the screen.
Window WindowOver(const Grid& g, const Pixel* p, int32_t n) {
  int32_t c0 = g.width, c1 = -1, r0 = g.height, r1 = -1;
  for (int32_t i = 0; i < n; ++i) {
    c0 = std::min(c0, PelLeftCol(g, p[i].col));
    c1 = std::max(c1, PelLeftCol(g, p[i].col) + g.pelW - 1);
    r0 = std::min(r0, PelTopRow(g, p[i].row));
    r1 = std::max(r1, PelTopRow(g, p[i].row) + g.pelH - 1);
  }
  c0 = std::max(c0, 0);
  c1 = std::min(c1, g.width - 1);
  r0 = std::max(r0, 0);
  r1 = std::min(r1, g.height - 1);
  if (c0 > c1 || r0 > r1) return {0, 0, 0, 0, nullptr};
  return {c0, r0, c1 - c0 + 1, r1 - r0 + 1, nullptr};
}

// Marks the pel stamped at each of the pixels p[0..n) in the window.
void MarkPixels(const Grid& g, const Window& w, const Pixel* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c0 = std::max(PelLeftCol(g, p[i].col), w.c0);
    const int32_t c1 = std::min(PelLeftCol(g, p[i].col) + g.pelW - 1, w.c0 + w.cols - 1);
    const int32_t top = std::max(PelTopRow(g, p[i].row), w.r0);
    const int32_t bottom = std::min(PelTopRow(g, p[i].row) + g.pelH - 1, w.r0 + w.rows - 1);
    for (int32_t row = top; row <= bottom; ++row) {
      uint8_t* line = w.bits + int64_t{row - w.r0} * w.cols - w.c0;
      for (int32_t c = c0; c <= c1; ++c) line[c] = 1;
    }
  }
}

// The rows of the window that the side a-b crosses (half open: a row through a vertex is
// crossed by one of its two sides), as first and last; first > last for none.
void CrossedRows(const Window& w, Pixel a, Pixel b, int32_t* first, int32_t* last) {
  *first = std::max(std::min(a.row, b.row) + 1, w.r0);
  *last = std::min(std::max(a.row, b.row), w.r0 + w.rows - 1);
  if (a.row == b.row) *first = *last + 1;
}

// Marks, on each row of the window, the pixels whose centres lie inside the polygon through
// the vertices' pixels (v, n) by the even-odd rule: each side's crossings go to their rows'
// buckets (counts[r] of them, from starts[r]), then each row's are paired off.
int32_t MarkInside(NapContext* ctx, const Window& w, const Pixel* v, int32_t n) {
  auto* starts = static_cast<int64_t*>(NAPDRAW_ALLOC(int64_t{w.rows} + 1, sizeof(int64_t)));
  if (starts == nullptr) return kNapNoMemory;
  for (int32_t r = 0; r <= w.rows; ++r) starts[r] = 0;
  for (int32_t i = 0; i < n; ++i) {
    int32_t first, last;
    CrossedRows(w, v[i], v[(i + 1) % n], &first, &last);
    for (int32_t row = first; row <= last; ++row) ++starts[row - w.r0 + 1];
  }
  for (int32_t r = 0; r < w.rows; ++r) starts[r + 1] += starts[r];
  const int64_t total = starts[w.rows];
  // Every crossing is a step of the scan: a polygon of many sides over many rows is charged.
  if (total == 0 || !ChargeWork(ctx, total / 4)) {
    NAPDRAW_FREE(starts);
    return kNapOk;
  }
  auto* crossings = static_cast<double*>(NAPDRAW_ALLOC(total, sizeof(double)));
  auto* filled = static_cast<int64_t*>(NAPDRAW_ALLOC(w.rows, sizeof(int64_t)));
  if (crossings != nullptr && filled != nullptr) {
    for (int32_t r = 0; r < w.rows; ++r) filled[r] = starts[r];
    for (int32_t i = 0; i < n; ++i) {
      const Pixel a = v[i];
      const Pixel b = v[(i + 1) % n];
      int32_t first, last;
      CrossedRows(w, a, b, &first, &last);
      // Each row between the ends' rows, measured from the end above so that the same side
      // crosses a row at the same place whichever way it runs.
      const Pixel top = a.row < b.row ? a : b;
      const Pixel bottom = a.row < b.row ? b : a;
      for (int32_t row = first; row <= last; ++row) {
        // A row through the lower vertex counts, one through the upper does not: rows
        // (top.row, bottom.row], as CrossedRows gave.
        crossings[filled[row - w.r0]++] =
            top.col + double(row - top.row) * (bottom.col - top.col) / double(bottom.row - top.row);
      }
    }
    for (int32_t r = 0; r < w.rows; ++r) {
      double* row = crossings + starts[r];
      const int64_t m = starts[r + 1] - starts[r];
      std::sort(row, row + m);
      uint8_t* line = w.bits + int64_t{r} * w.cols - w.c0;
      for (int64_t i = 0; i + 1 < m; i += 2) {
        const auto c0 = static_cast<int32_t>(std::max(std::ceil(row[i]), double(w.c0)));
        const auto c1 =
            static_cast<int32_t>(std::min(std::floor(row[i + 1]), double(w.c0 + w.cols - 1)));
        for (int32_t c = c0; c <= c1; ++c) line[c] = 1;
      }
    }
  }
  const int32_t result = crossings != nullptr && filled != nullptr ? kNapOk : kNapNoMemory;
  if (crossings != nullptr) NAPDRAW_FREE(crossings);
  if (filled != nullptr) NAPDRAW_FREE(filled);
  NAPDRAW_FREE(starts);
  return result;
}

// The marked pixels of the window as spans, then as stacks of spans.
int32_t AddMarked(NapContext* ctx, const Grid& g, const Window& w) {
  int64_t count = 0;
  for (int32_t r = 0; r < w.rows; ++r) {
    const uint8_t* line = w.bits + int64_t{r} * w.cols;
    for (int32_t c = 0; c < w.cols; ++c) count += line[c] != 0 && (c == 0 || line[c - 1] == 0);
  }
  if (count == 0) return kNapOk;
  auto* spans = static_cast<Span*>(NAPDRAW_ALLOC(count, sizeof(Span)));
  auto* stack = static_cast<Span*>(NAPDRAW_ALLOC(count, sizeof(Span)));
  auto* used = static_cast<bool*>(NAPDRAW_ALLOC(count, sizeof(bool)));
  auto* scratch = static_cast<VertexEntry*>(NAPDRAW_ALLOC(12 * count + 8, sizeof(VertexEntry)));
  int32_t result = kNapNoMemory;
  if (spans != nullptr && stack != nullptr && used != nullptr && scratch != nullptr) {
    int32_t k = 0;
    for (int32_t r = 0; r < w.rows; ++r) {
      const uint8_t* line = w.bits + int64_t{r} * w.cols;
      for (int32_t c = 0; c < w.cols; ++c) {
        if (line[c] == 0 || (c > 0 && line[c - 1] != 0)) continue;
        int32_t end = c;
        while (end + 1 < w.cols && line[end + 1] != 0) ++end;
        spans[k++] = {w.r0 + r, w.c0 + c, w.c0 + end};
      }
    }
    result = AddSpans(ctx, g, spans, k, scratch, stack, used);
  }
  if (spans != nullptr) NAPDRAW_FREE(spans);
  if (stack != nullptr) NAPDRAW_FREE(stack);
  if (used != nullptr) NAPDRAW_FREE(used);
  if (scratch != nullptr) NAPDRAW_FREE(scratch);
  return result;
}

// The window's bitmap, cleared; false when it cannot be had.
bool TakeBits(Window* w) {
  const int64_t size = int64_t{w->cols} * w->rows;
  w->bits = static_cast<uint8_t*>(NAPDRAW_ALLOC(size, 1));
  if (w->bits == nullptr) return false;
  (void)BlockFill(w->bits, 0, static_cast<uint32_t>(size));
  return true;
}

// The line's pixels p[0..n) with the pel stamped at each: a run for the one-pixel pel, else
// the stamped area's spans.
// The pel stamped at each of the pixels p[0..n), as the stamped area's spans.
int32_t AddStampedSet(NapContext* ctx, const Grid& g, const Pixel* p, int32_t n) {
  if (n <= 0) return kNapOk;
  Window w = WindowOver(g, p, n);
  if (w.cols == 0) return kNapOk;
  if (!TakeBits(&w)) return kNapNoMemory;
  MarkPixels(g, w, p, n);
  const int32_t result = AddMarked(ctx, g, w);
  NAPDRAW_FREE(w.bits);
  return result;
}

// The line's pixels p[0..n) (each a step from the one before) with the pel stamped at each: a
// run for the one-pixel pel, else the stamped area's spans.
int32_t AddStampedPixels(NapContext* ctx, const Grid& g, const Pixel* p, int32_t n) {
  if (n <= 0) return kNapOk;
  if (!OnePixelPel(g)) return AddStampedSet(ctx, g, p, n);
  auto* scratch = static_cast<VertexEntry*>(NAPDRAW_ALLOC(n + 2, sizeof(VertexEntry)));
  if (scratch == nullptr) return kNapNoMemory;
  const int32_t result = AddPixelRun(ctx, g, p, n, scratch);
  NAPDRAW_FREE(scratch);
  return result;
}

// The endpoints' pixels of the segment a-b, ordered as it is walked: a polygon's side from a,
// a line from its end lower on the screen.
void WalkedEnds(const Grid& g, VertexEntry a, VertexEntry b, bool asSide, Pixel* from,
                Pixel* to) {
  *from = PixelOf(g, a.x, a.y);
  *to = PixelOf(g, b.x, b.y);
  if (!asSide && from->row < to->row) std::swap(*from, *to);
}

// Keeps, of the window's marked pixels, those the pattern shown on whole pixels sets
// (pixel_grid.h).
void KeepPatternPixels(const Grid& g, const Window& w, const FillPattern& shown) {
  if (shown.columns <= 0 || shown.rowCount <= 0) return;
  for (int32_t r = 0; r < w.rows; ++r) {
    const uint64_t bits = PatternRowBits(g, shown, w.r0 + r);
    uint8_t* line = w.bits + int64_t{r} * w.cols;
    for (int32_t c = 0; c < w.cols; ++c) {
      if (!PatternSetsColumn(shown, bits, w.c0 + c)) line[c] = 0;
    }
  }
}

// The marked pixels of the window as box objects, one per run along a row: what a pattern's
// dots are drawn as (boxes, as a pattern's pels are, which scroll mode keeps and moves).
int32_t AddMarkedBoxes(NapContext* ctx, const Grid& g, const Window& w) {
  int32_t result = kNapOk;
  for (int32_t r = 0; r < w.rows; ++r) {
    const uint8_t* line = w.bits + int64_t{r} * w.cols;
    for (int32_t c = 0; c < w.cols; ++c) {
      if (line[c] == 0 || (c > 0 && line[c - 1] != 0)) continue;
      int32_t end = c;
      while (end + 1 < w.cols && line[end + 1] != 0) ++end;
      const int32_t row = w.r0 + r;
      const int32_t added = AddPixelBox(ctx, g, {w.c0 + c, w.c0 + end, row, row});
      if (added != kNapOk) result = added;
      if (SinkFull(ctx)) return result;
    }
  }
  return result;
}

}  // namespace

bool DrawsPixelLines(const NapContext* ctx) {
  return ctx->rasterWidth > 0 && ctx->rasterHeight > 0 &&
         ctx->rasterWidth <= kMostWidth && ctx->rasterHeight <= kMostHeight && SinkIsDisplay(ctx);
}

int32_t AddPixelLine(NapContext* ctx, VertexEntry a, VertexEntry b, bool asSide) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  const Grid g = GridOf(ctx);
  Pixel from, to;
  WalkedEnds(g, a, b, asSide, &from, &to);
  auto* pixels = static_cast<Pixel*>(NAPDRAW_ALLOC(ScreenSide(g), sizeof(Pixel)));
  if (pixels == nullptr) return kNapNoMemory;
  const int32_t result = AddStampedPixels(ctx, g, pixels, SidePixels(g, from, to, pixels));
  NAPDRAW_FREE(pixels);
  return result;
}

int32_t AddPixelTexturedLine(NapContext* ctx, VertexEntry a, VertexEntry b, bool asSide,
                             const uint8_t* on, int32_t length, int32_t* phase) {
  if (!SinkTakesShapes(ctx) || length <= 0) return kNapOk;
  const Grid g = GridOf(ctx);
  Pixel from, to;
  WalkedEnds(g, a, b, asSide, &from, &to);
  const int64_t dx = int64_t{to.col} - from.col;
  const int64_t dy = int64_t{to.row} - from.row;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  const int64_t k = std::llabs(dx) >= std::llabs(dy) ? g.pelW : g.pelH;   // a stamp's steps
  auto lit = [&](int64_t s) { return on[(*phase + s) % length] != 0; };
  const int32_t room = ScreenSide(g);
  auto* pixels = static_cast<Pixel*>(NAPDRAW_ALLOC(room, sizeof(Pixel)));
  auto* steps = static_cast<int64_t*>(NAPDRAW_ALLOC(room, sizeof(int64_t)));
  int32_t result = kNapNoMemory;
  if (pixels != nullptr && steps != nullptr) {
    const int32_t count = SidePixels(g, from, to, pixels, steps);
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
      // The pel at every k-th step the texture has on, at every step between two such, and
      // at the far end; a stamp whose next would fall past the end reaches the end when that
      // next one would be on.
      const int64_t s = steps[i] / k;
      const bool stamped =
          steps[i] == n || (lit(s) && (steps[i] % k == 0 || lit(s + 1)));
      if (stamped) pixels[kept++] = pixels[i];
    }
    result = AddStampedSet(ctx, g, pixels, kept);
  }
  if (pixels != nullptr) NAPDRAW_FREE(pixels);
  if (steps != nullptr) NAPDRAW_FREE(steps);
  *phase = static_cast<int32_t>((*phase + n / k + 1) % length);
  return result;
}

int32_t AddPixelFill(NapContext* ctx, const VertexEntry* points, int32_t count) {
  return AddPixelPatternFill(ctx, points, count, nullptr);
}

int32_t AddPixelPatternFill(NapContext* ctx, const VertexEntry* points, int32_t count,
                            const FillPattern* shown) {
  if (!SinkTakesShapes(ctx) || count <= 0) return kNapOk;
  const Grid g = GridOf(ctx);
  auto* v = static_cast<Pixel*>(NAPDRAW_ALLOC(count, sizeof(Pixel)));
  if (v == nullptr) return kNapNoMemory;
  for (int32_t i = 0; i < count; ++i) v[i] = PixelOf(g, points[i].x, points[i].y);
  Window w = WindowOver(g, v, count);   // the vertices' box, reached by the pel
  int32_t result = kNapOk;
  // The drawing's objects keep no vertices of it, but each side is walked.
  if (w.cols > 0 && ChargeWork(ctx, kWorkVertex * int64_t{count})) {
    auto* pixels = static_cast<Pixel*>(NAPDRAW_ALLOC(ScreenSide(g), sizeof(Pixel)));
    result = kNapNoMemory;
    if (pixels != nullptr && TakeBits(&w)) {
      for (int32_t i = 0; i < count; ++i) {
        MarkPixels(g, w, pixels, SidePixels(g, v[i], v[(i + 1) % count], pixels));
      }
      result = MarkInside(ctx, w, v, count);
      if (shown != nullptr) KeepPatternPixels(g, w, *shown);
      if (result == kNapOk) result = shown != nullptr ? AddMarkedBoxes(ctx, g, w) : AddMarked(ctx, g, w);
      NAPDRAW_FREE(w.bits);
    }
    if (pixels != nullptr) NAPDRAW_FREE(pixels);
  }
  NAPDRAW_FREE(v);
  return result;
}
