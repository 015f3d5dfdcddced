// The SVG writer (vextrel_svg.h): a VxPainter that writes what the walker hands it as SVG.
//
// Colour groups: everything the walker paints in one colour, call after call, is gathered
// and written when the colour changes. All of it is opaque and of that one colour, so its
// order within the group does not change the picture. A group is written as at most one
// path of fills (simple polygons, all drawn clockwise, whose union the nonzero rule fills),
// its rectangles (the rows of pattern fills as dashed lines, vextrel_svg_rectangles.h),
// a path of its own for each polygon that is not simple (even-odd, as the painter fills it),
// and one path for each pen (each run a subpath, as cairo strokes a multi-run call).
// A rectangle's fill followed by its outline in the same colour and a solid pen (how the
// filter hands over every filled rectangle, pels and pattern fills among them) is the one
// rectangle that the two cover: the outline lies half a pen right of and above the fill, so
// together they are the fill grown by the pen right and up.
//
// Path data is relative, in thousandths of a pixel on the tenths, counted in whole
// thousandths so that rounding never drifts along a path.
#include "kernels/vextrel/vextrel_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <new>
#include <vector>

#include "kernels/vextrel/vextrel_painter.h"
#include "kernels/vextrel/vextrel_store.h"
#include "kernels/vextrel/vextrel_svg_glyphs.h"
#include "kernels/vextrel/vextrel_svg_out.h"
#include "kernels/vextrel/vextrel_svg_polygons.h"
#include "kernels/vextrel/vextrel_svg_rectangles.h"
#include "kernels/vextrel/vextrel_svg_text.h"

namespace {

// A point of path data, to the tenth of a pixel, counted in thousandths: within 0.05 pixels,
// a fifth of the walker's own flatness for arcs, and it changes an edge pixel's coverage by
// less than the eye or a viewer's anti-aliasing tells apart.
constexpr int64_t kGridMilli = 100;
int64_t ToGridMilli(double v) {
  const int64_t milli = VxSvgOut::ToMilli(v);
  const int64_t half = kGridMilli / 2;
  return (milli + (milli < 0 ? -half : half)) / kGridMilli * kGridMilli;
}
VxSvgPoint ToGrid(const VxPoint& p) { return {ToGridMilli(p.x), ToGridMilli(p.y)}; }

// Path data: absolute first move, relative after, a command letter only where it changes.
class PathData {
 public:
  explicit PathData(VxSvgText& out) : out_(out) {}

  // A new element's path: the next move is absolute.
  void Restart() {
    first_ = true;
    command_ = 0;
    number_ = false;
  }

  void MoveTo(VxSvgPoint p) {
    if (first_) {
      Command('M', true);
      Arg(p.x);
      Arg(p.y);
      first_ = false;
    } else {
      Command('m', true);
      Arg(p.x - at_.x);
      Arg(p.y - at_.y);
    }
    at_ = start_ = p;
  }
  void LineTo(VxSvgPoint p) {
    const int64_t dx = p.x - at_.x;
    const int64_t dy = p.y - at_.y;
    if (dy == 0) {
      Command('h', false);
      Arg(dx);   // h0 keeps a dot's square cap
    } else if (dx == 0) {
      Command('v', false);
      Arg(dy);
    } else {
      Command('l', false);
      Arg(dx);
      Arg(dy);
    }
    at_ = p;
  }
  void Close() {
    Command('z', true);
    at_ = start_;
  }

 private:
  void Command(char c, bool always) {
    if (always || c != command_) {
      out_.Put(c);
      number_ = false;
    }
    command_ = c;
  }
  void Arg(int64_t v) {
    if (number_ && v >= 0) out_.Put(' ');
    out_.Milli(v);
    number_ = true;
  }

  VxSvgText& out_;
  bool first_ = true;
  char command_ = 0;
  bool number_ = false;   // the last thing written was a number
  VxSvgPoint at_ = {0, 0};
  VxSvgPoint start_ = {0, 0};
};

struct Rectangle {
  double left, top, right, bottom;
};

// points as an upright rectangle of some area, corner after corner either way round.
bool AsRectangle(const VxPoint* p, int32_t count, Rectangle* r) {
  if (count != 4) return false;
  const bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!across && !down) return false;
  r->left = std::min(p[0].x, p[2].x);
  r->right = std::max(p[0].x, p[2].x);
  r->top = std::min(p[0].y, p[2].y);
  r->bottom = std::max(p[0].y, p[2].y);
  return r->right > r->left && r->bottom > r->top;
}

// The strokes of one pen in the open group.
struct PenPath {
  int64_t width;    // thousandths of a pixel
  int32_t style;    // 0 solid, 1 dash, 2 dot, 3 dash-dot
  double pixels;    // the width as given, for the dashes
  VxSvgText text;
  PathData path{text};
};

// Square caps make a solid pel-wide line whole at both ends (the group's default); a dashed
// one has butt ends and its pattern in units of the pen (at least 2 pixels), as the cairo
// painter draws it. Written as attributes after an open one.
void WritePen(const PenPath& pen, VxSvgText& out) {
  if (pen.width != 1000) {
    out.Put("\" stroke-width=\"");
    out.Milli(pen.width);
  }
  if (pen.style == 0) return;
  static constexpr double kPattern[4][4] = {{0}, {4, 2}, {1, 1}, {4, 2, 1, 2}};
  static constexpr int kLength[4] = {0, 2, 2, 4};
  const double u = std::max(pen.pixels, 2.0);
  out.Put("\" stroke-linecap=\"butt\" stroke-dasharray=\"");
  for (int i = 0; i < kLength[pen.style]; ++i) {
    if (i > 0) out.Put(' ');
    out.Number(kPattern[pen.style][i] * u);
  }
}

class SvgPainter final : public VxPainter {
 public:
  SvgPainter(VxSvgOut& out, uint32_t background) : out_(out), background_(background) {}

  void Begin(const VxFrame& frame) override {
    out_.Put("<rect width=\"");
    out_.Milli(int64_t{frame.surfaceWidth} * 1000);
    out_.Put("\" height=\"");
    out_.Milli(int64_t{frame.surfaceHeight} * 1000);
    out_.Put("\" fill=\"");
    out_.Color(background_);
    out_.Put("\"/>\n<clipPath id=\"picture\"><rect x=\"");
    out_.Milli(int64_t{frame.clipLeft} * 1000);
    out_.Put("\" y=\"");
    out_.Milli(int64_t{frame.clipTop} * 1000);
    out_.Put("\" width=\"");
    out_.Milli(int64_t{frame.clipRight - frame.clipLeft} * 1000);
    out_.Put("\" height=\"");
    out_.Milli(int64_t{frame.clipBottom - frame.clipTop} * 1000);
    out_.Put("\"/></clipPath>\n<g clip-path=\"url(#picture)\" fill=\"none\" "
             "fill-rule=\"evenodd\" stroke-linecap=\"square\" stroke-miterlimit=\"10\"");
    if (!frame.antialias) out_.Put(" shape-rendering=\"crispEdges\"");
    antialias_ = frame.antialias;
    out_.Put(">\n");
  }

  void Stroke(const VxPoint* points, const int32_t* runLengths, int32_t runCount, bool closed,
              const VxStroke& stroke) override {
    const int32_t style = stroke.lineStyle >= 0 && stroke.lineStyle <= 3 ? stroke.lineStyle : 0;
    if (pending_ != Pending::kNone &&
        OutlinesPending(points, runLengths, runCount, closed, stroke, style)) {
      if (pending_ == Pending::kRectangle) {
        const Rectangle& f = pendingRect_;
        AddRectangle({f.left, f.top - stroke.width, f.right + stroke.width, f.bottom});
      } else {
        AddPolygon(Pen(&outlined_, VxSvgOut::ToMilli(stroke.width), style, stroke.width).path);
      }
      pending_ = Pending::kNone;
      return;
    }
    FlushPending();
    JoinGroup(stroke.color);
    PathData& path = Pen(&pens_, VxSvgOut::ToMilli(stroke.width), style, stroke.width).path;
    const VxPoint* p = points;
    for (int32_t run = 0; run < runCount; ++run) {
      const int32_t n = runLengths[run];
      if (n > 0) {
        path.MoveTo(ToGrid(p[0]));
        for (int32_t i = 1; i < n; ++i) path.LineTo(ToGrid(p[i]));
        if (n == 1) path.LineTo(ToGrid(p[0]));
        if (closed) path.Close();
      }
      p += std::max(n, 0);
    }
  }

  void Fill(const VxPoint* points, int32_t count, uint32_t color) override {
    FlushPending();
    JoinGroup(color);
    pendingPoints_.assign(points, points + count);
    if (AsRectangle(points, count, &pendingRect_)) {
      pending_ = Pending::kRectangle;   // until the next call says whether its outline follows
      return;
    }
    grid_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) grid_[static_cast<size_t>(i)] = ToGrid(points[i]);
    const VxSvgPolygon shape = VxSvgClassifyPolygon(grid_.data(), grid_.size());
    if (shape == VxSvgPolygon::kOther) {
      apart_.Put("<path fill=\"");
      apart_.Color(color_);
      apart_.Put("\" d=\"");
      PathData path(apart_);
      AddPolygon(path);
      apart_.Put("\"/>\n");
      return;
    }
    if (shape == VxSvgPolygon::kCounterClockwise) std::reverse(grid_.begin(), grid_.end());
    pending_ = Pending::kPolygon;
  }

  void TextCells(VxPoint origin, double size, double cellWidth, int32_t quarterTurns,
                 const char* utf8, uint32_t color) override {
    static constexpr double kAlongX[3] = {1, 0, -1};
    static constexpr double kAlongY[3] = {0, 1, 0};
    FlushPending();
    CloseGroup();
    if (glyphs_ == nullptr) glyphs_ = std::make_unique<VxSvgGlyphs>();
    if (!glyphs_->Ready() || !glyphs_->Indices(utf8, &indices_)) return;
    // As the cairo painter scales them: the stretch in steps of 1/32.
    const double stretch = std::max(
        std::round(cellWidth / (glyphs_->Advance() * size) * 32.0) / 32.0, 1.0 / 32.0);
    const double along = size * stretch / kVxSvgEm;
    const double across = size / kVxSvgEm;
    const int32_t turns = quarterTurns >= 0 && quarterTurns <= 2 ? quarterTurns : 0;
    double m[4] = {along, 0, 0, across};   // upright
    if (turns == 1) {                      // 90° clockwise
      m[0] = 0;
      m[1] = along;
      m[2] = -across;
      m[3] = 0;
    } else if (turns == 2) {   // 180°
      m[0] = -along;
      m[3] = -across;
    }
    // A use's place in the group's frame: the inverse of m at the glyph's origin. Without
    // anti-aliasing cairo draws each glyph at the nearest whole pixel, and so does the SVG.
    const double det = m[0] * m[3] - m[2] * m[1];
    bool opened = false;
    for (size_t i = 0; i < indices_.size(); ++i) {
      if (!glyphs_->Define(indices_[i], out_)) continue;   // a space
      if (!opened) {
        opened = true;
        out_.Put("<g fill=\"");
        out_.Color(color);
        out_.Put("\" transform=\"matrix(");
        for (double v : m) {
          out_.Factor(v);
          out_.Put(' ');
        }
        out_.Put("0 0)\">");
      }
      double x = origin.x + static_cast<double>(i) * cellWidth * kAlongX[turns];
      double y = origin.y + static_cast<double>(i) * cellWidth * kAlongY[turns];
      if (!antialias_) {
        x = std::round(x);
        y = std::round(y);
      }
      out_.Put("<use xlink:href=\"#g");
      out_.Milli(int64_t{indices_[i]} * 1000);
      out_.Put('"');
      out_.Attribute("x", (m[3] * x - m[2] * y) / det);
      out_.Attribute("y", (m[0] * y - m[1] * x) / det);
      out_.Put("/>");
    }
    if (opened) out_.Put("</g>\n");
    out_.Pass();
  }

  void End() override {
    FlushPending();
    CloseGroup();
    out_.Put("</g>\n");
  }

 private:
  // The stroke that outlines the pending fill in its colour (a rectangle's with a solid pen):
  // its one closed run is the fill's corners, half the pen right and up.
  bool OutlinesPending(const VxPoint* points, const int32_t* runLengths, int32_t runCount,
                       bool closed, const VxStroke& stroke, int32_t style) const {
    if (runCount != 1 || static_cast<size_t>(runLengths[0]) != pendingPoints_.size() ||
        !closed || (pending_ == Pending::kRectangle && style != 0) || stroke.color != color_) {
      return false;
    }
    const double d = stroke.width / 2;
    for (size_t i = 0; i < pendingPoints_.size(); ++i) {
      if (points[i].x != pendingPoints_[i].x + d || points[i].y != pendingPoints_[i].y - d) {
        return false;
      }
    }
    return true;
  }

  void FlushPending() {
    if (pending_ == Pending::kRectangle) AddRectangle(pendingRect_);
    if (pending_ == Pending::kPolygon) AddPolygon(fillPath_);
    pending_ = Pending::kNone;
  }

  void AddRectangle(const Rectangle& r) {
    const VxSvgPoint a = ToGrid({r.left, r.top});
    const VxSvgPoint b = ToGrid({r.right, r.bottom});
    if (b.x > a.x && b.y > a.y) rectangles_.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
  }

  // grid_ as a closed subpath.
  void AddPolygon(PathData& path) {
    path.MoveTo(grid_[0]);
    for (size_t i = 1; i < grid_.size(); ++i) path.LineTo(grid_[i]);
    path.Close();
  }

  // Paths by pen, in order of first use (the order they are written in).
  struct Pens {
    std::vector<std::unique_ptr<PenPath>> list;
    std::map<std::pair<int64_t, int32_t>, size_t> index;   // (width, style): list's entry
    void clear() {
      list.clear();
      index.clear();
    }
  };

  // The path of pens for this pen, made when it is first asked for.
  static PenPath& Pen(Pens* pens, int64_t width, int32_t style, double pixels) {
    const auto [at, added] = pens->index.try_emplace({width, style}, pens->list.size());
    if (!added) return *pens->list[at->second];
    pens->list.push_back(std::make_unique<PenPath>());
    PenPath& pen = *pens->list.back();
    pen.width = width;
    pen.style = style;
    pen.pixels = pixels;
    return pen;
  }

  void JoinGroup(uint32_t color) {
    if (grouped_ && color == color_) return;
    CloseGroup();
    grouped_ = true;
    color_ = color;
  }

  void CloseGroup() {
    if (!grouped_) return;
    grouped_ = false;
    if (!fills_.Empty()) {
      out_.Put("<path fill=\"");
      out_.Color(color_);
      out_.Put("\" fill-rule=\"nonzero\" d=\"");
      out_.Put(fills_);
      out_.Put("\"/>\n");
    }
    VxSvgWriteRectangles(rectangles_, color_, out_);
    out_.Put(apart_);
    for (const auto& pen : outlined_.list) WriteOutlined(*pen);
    for (const auto& pen : pens_.list) {
      out_.Put("<path stroke=\"");
      out_.Color(color_);
      WritePen(*pen, out_);
      out_.Put("\" d=\"");
      out_.Put(pen->text);
      out_.Put("\"/>\n");
    }
    outlined_.clear();
    fills_.Clear();
    fillPath_.Restart();
    rectangles_.clear();
    apart_.Clear();
    pens_.clear();
    out_.Pass();
  }

  // Polygons filled and outlined by pen: their path once, filled (its fill from a group), and
  // a use of it half the pen right and up, stroked (its stroke from the use).
  void WriteOutlined(const PenPath& pen) {
    ++shapes_;
    out_.Put("<g fill=\"");
    out_.Color(color_);
    out_.Put("\"><path id=\"a");
    out_.Milli(int64_t{shapes_} * 1000);
    out_.Put("\" fill-rule=\"nonzero\" d=\"");
    out_.Put(pen.text);
    out_.Put("\"/></g><use xlink:href=\"#a");
    out_.Milli(int64_t{shapes_} * 1000);
    out_.Put("\" x=\"");
    out_.Milli(ToGridMilli(pen.pixels / 2));
    out_.Put("\" y=\"");
    out_.Milli(-ToGridMilli(pen.pixels / 2));
    out_.Put("\" stroke=\"");
    out_.Color(color_);
    WritePen(pen, out_);
    out_.Put("\"/>\n");
  }

  VxSvgOut& out_;
  uint32_t background_;
  bool grouped_ = false;   // a colour group is open
  uint32_t color_ = 0;     // its colour
  VxSvgText fills_;        // its simple polygons, clockwise
  PathData fillPath_{fills_};
  std::vector<VxSvgRectangle> rectangles_;
  VxSvgText apart_;        // its polygons that are not simple, a path each
  Pens pens_;       // its strokes, by pen in order of first use
  Pens outlined_;   // its simple polygons outlined in its colour, by the outline's pen
  // A fill held until the next call says whether its outline follows.
  enum class Pending { kNone, kRectangle, kPolygon };
  Pending pending_ = Pending::kNone;
  Rectangle pendingRect_ = {};
  std::vector<VxPoint> pendingPoints_;   // as the walker gave them
  std::vector<VxSvgPoint> grid_;   // a pending polygon on the grid of the path data, clockwise
  int32_t shapes_ = 0;             // polygons written for a use, for their ids
  bool antialias_ = true;                 // the frame's
  std::unique_ptr<VxSvgGlyphs> glyphs_;   // made with the first text
  std::vector<uint32_t> indices_;
};

void WriteHeader(VxSvgOut& out, int32_t width, int32_t height) {
  out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"");
  out.Milli(int64_t{width} * 1000);
  out.Put("px\" height=\"");
  out.Milli(int64_t{height} * 1000);
  out.Put("px\" viewBox=\"0 0 ");
  out.Milli(int64_t{width} * 1000);
  out.Put(' ');
  out.Milli(int64_t{height} * 1000);
  out.Put("\" version=\"1.1\">\n");
}

}  // namespace

extern "C" {

VEXTREL_API int32_t NAP_CDECL VxWriteSvg(DrawingHandle* drawing, int32_t width, int32_t height,
                                         int32_t objectLimit, uint32_t background,
                                         const VxSvgTextRun* runs, int32_t runCount,
                                         VxSvgSink sink, void* closure) {
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  if (sink == nullptr || width < 1 || height < 1) return kVxBadArgument;
  try {
    VxSvgOut out(sink, closure);
    WriteHeader(out, width, height);
    SvgPainter painter(out, background);
    const NapRect view = {0, 0, width, height};
    const int32_t painted = VxPaintStore(*store, view, width, height, drawing->paintFlag == 1,
                                         objectLimit, painter);
    if (painted != 1) return painted;
    VxSvgWriteTextLayer(runs, runCount, out);
    out.Put("</svg>\n");
    return out.Flush() ? 1 : kVxSvgWriteFailed;
  } catch (const std::bad_alloc&) {
    return kVxNoMemory;
  }
}

}  // extern "C"
