// Rectangles of one colour as paths (vextrel_svg_rectangles.h).
//
// A pattern fill comes as cells: rectangles of one size a fixed step apart along a row, the
// rows cut where the filled shape ends. A row of kRowCells cells or more (a cut cell may end
// it) is one dashed line through their middle, as thick as a cell, each dash a cell and each
// gap the space between two: a row costs a few numbers however long it is. The rest are one
// path. A run's order does not change its picture (it is all one colour), so the rows may
// follow the other rectangles.
#include "kernels/vextrel/vextrel_svg_rectangles.h"

#include <map>
#include <memory>
#include <tuple>

namespace {

constexpr size_t kRowCells = 3;   // shorter rows are cheaper as rectangles

// The rows of one kind of cell: their dashed lines.
struct Rows {
  int64_t width, height, step;   // the cell, and from one to the next
  VxSvgText path;
  int64_t atX = 0, atY = 0;      // where the last line ended
  bool any = false;
};

// Cells of r from first: how many make a row (one when the next does not continue it).
size_t RowLength(const std::vector<VxSvgRectangle>& r, size_t first) {
  const VxSvgRectangle& a = r[first];
  if (first + 1 >= r.size()) return 1;
  const int64_t step = r[first + 1].x - a.x;
  size_t n = 1;
  while (first + n < r.size()) {
    const VxSvgRectangle& last = r[first + n - 1];
    const VxSvgRectangle& next = r[first + n];
    if (next.y != a.y || next.height != a.height || next.x - last.x != step ||
        last.width != a.width || next.width > a.width || step <= a.width) {
      break;
    }
    ++n;
    if (next.width != a.width) break;   // a cut cell ends the row
  }
  return n;
}

void Line(Rows& rows, const VxSvgRectangle& first, const VxSvgRectangle& last) {
  const int64_t y = first.y + first.height / 2;
  rows.path.Put(rows.any ? 'm' : 'M');
  rows.path.Milli(first.x - rows.atX);
  if (y - rows.atY >= 0) rows.path.Put(' ');
  rows.path.Milli(y - rows.atY);
  rows.path.Put('h');
  const int64_t end = last.x + last.width;
  rows.path.Milli(end - first.x);
  rows.atX = end;
  rows.atY = y;
  rows.any = true;
}

void Box(const VxSvgRectangle& c, int64_t* atX, int64_t* atY, bool first, VxSvgText& out) {
  out.Put(first ? 'M' : 'm');
  out.Milli(c.x - *atX);
  if (c.y - *atY >= 0) out.Put(' ');
  out.Milli(c.y - *atY);
  *atX = c.x;
  *atY = c.y;
  out.Put('h');
  out.Milli(c.width);
  out.Put('v');
  out.Milli(c.height);
  out.Put('h');
  out.Milli(-c.width);
  out.Put('z');
}

}  // namespace

void VxSvgWriteRectangles(const std::vector<VxSvgRectangle>& rectangles, uint32_t color,
                          VxSvgOut& out) {
  std::vector<std::unique_ptr<Rows>> kinds;   // in order of first use
  std::map<std::tuple<int64_t, int64_t, int64_t>, size_t> kindAt;   // (cell, step): kinds' entry
  bool opened = false;
  int64_t atX = 0;
  int64_t atY = 0;
  for (size_t i = 0; i < rectangles.size();) {
    const size_t n = RowLength(rectangles, i);
    const VxSvgRectangle& a = rectangles[i];
    if (n >= kRowCells) {
      const int64_t step = rectangles[i + 1].x - a.x;
      const auto [at, added] = kindAt.try_emplace({a.width, a.height, step}, kinds.size());
      if (added) {
        kinds.push_back(std::make_unique<Rows>());
        kinds.back()->width = a.width;
        kinds.back()->height = a.height;
        kinds.back()->step = step;
      }
      Rows* rows = kinds[at->second].get();
      Line(*rows, a, rectangles[i + n - 1]);
      i += n;
      continue;
    }
    for (size_t k = i; k < i + n; ++k) {
      if (!opened) {
        out.Put("<path fill=\"");
        out.Color(color);
        out.Put("\" fill-rule=\"nonzero\" d=\"");
      }
      Box(rectangles[k], &atX, &atY, !opened, out);
      opened = true;
      out.Pass();
    }
    i += n;
  }
  if (opened) out.Put("\"/>\n");
  for (const auto& rows : kinds) {
    out.Put("<path stroke=\"");
    out.Color(color);
    out.Put("\" stroke-width=\"");
    out.Milli(rows->height);
    out.Put("\" stroke-linecap=\"butt\" stroke-dasharray=\"");
    out.Milli(rows->width);
    out.Put(' ');
    out.Milli(rows->step - rows->width);
    out.Put("\" d=\"");
    out.Put(rows->path);
    out.Put("\"/>\n");
  }
}
