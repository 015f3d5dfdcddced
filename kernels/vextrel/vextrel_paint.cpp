// The walker between the drawing store and a painting backend: pen widths and their offset,
// flattening of circles and arcs, clipping to a guard band, text layout, and the screen a host
// chose (the stretch and the colour register). Pure arithmetic; the backend behind VxPainter
// does the drawing.
//
// The pen lies right of and above its path, as the NAPLPS logical pel does: strokes move by
// half the pen width in +x and +y (operand space), so a line on the screen's bottom or left
// edge stays whole.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "kernels/shared/utf8.h"
#include "kernels/vextrel/vextrel_painter.h"
#include "kernels/vextrel/vextrel_screen.h"
#include "kernels/vextrel/vextrel_simplify.h"
#include "kernels/vextrel/vextrel_store.h"
#include "kernels/vextrel/vextrel_textcells.h"

namespace {

// Points this far outside the clip rectangle go through our own clipping, so that backends
// (cairo keeps 24.8 fixed point) never see huge values.
constexpr double kSafeBand = 65536.0;
constexpr double kFlatness = 0.2;      // pixels between an arc and its chords
constexpr int32_t kMaxArcSegments = 4096;
// Polylines and polygons of more vertices than this lose the runs that stay inside one pixel
// (vextrel_simplify.h): what a long path costs a backend then follows the pixels it crosses,
// while the usual short ones paint exactly as drawn.
constexpr size_t kCollapseAbove = 256;

struct Box {
  double left, top, right, bottom;
  bool Holds(const VxPoint& p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;   // false for NaN
  }
};

Box Widen(const VxFrame& f, double by) {
  return {f.clipLeft - by, f.clipTop - by, f.clipRight + by, f.clipBottom + by};
}

// Liang-Barsky: clips the segment a-b to box; false when nothing (or NaN) remains.
bool ClipSegment(const Box& box, VxPoint* a, VxPoint* b) {
  if (!std::isfinite(a->x) || !std::isfinite(a->y) || !std::isfinite(b->x) ||
      !std::isfinite(b->y)) {
    return false;
  }
  const double dx = b->x - a->x;
  const double dy = b->y - a->y;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a->x - box.left, box.right - a->x, a->y - box.top, box.bottom - a->y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const VxPoint start = {a->x + t0 * dx, a->y + t0 * dy};
  const VxPoint end = {a->x + t1 * dx, a->y + t1 * dy};
  *a = start;
  *b = end;
  return true;
}

// Sutherland-Hodgman against one edge of box (edge 0 left, 1 right, 2 top, 3 bottom).
void ClipPolygonEdge(const std::vector<VxPoint>& in, std::vector<VxPoint>* out, const Box& box,
                     int edge) {
  out->clear();
  auto inside = [&](const VxPoint& p) {
    switch (edge) {
      case 0: return p.x >= box.left;
      case 1: return p.x <= box.right;
      case 2: return p.y >= box.top;
      default: return p.y <= box.bottom;
    }
  };
  auto cross = [&](const VxPoint& a, const VxPoint& b) {
    double t;
    if (edge == 0) t = (box.left - a.x) / (b.x - a.x);
    else if (edge == 1) t = (box.right - a.x) / (b.x - a.x);
    else if (edge == 2) t = (box.top - a.y) / (b.y - a.y);
    else t = (box.bottom - a.y) / (b.y - a.y);
    VxPoint p = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    // Round-off must not carry the point back out of the band.
    p.x = std::clamp(p.x, box.left, box.right);
    p.y = std::clamp(p.y, box.top, box.bottom);
    return p;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const VxPoint& cur = in[i];
    const VxPoint& prev = in[(i + in.size() - 1) % in.size()];
    const bool curIn = inside(cur);
    if (curIn != inside(prev)) out->push_back(cross(prev, cur));
    if (curIn) out->push_back(cur);
  }
}

class Walker {
 public:
  Walker(const VxTransform& t, const VxFrame& f, const VxCellTable& cells, double rightEdge,
         int32_t dacBits, VxPainter& painter)
      : t_(t), frame_(f), cells_(cells), rightEdge_(rightEdge), dacBits_(dacBits),
        painter_(painter) {
    // The picture: the extent's rectangle on the surface. A pen wider than its diagonal or a
    // character larger than its longer side shows nothing more, but costs a backend time in
    // proportion (a GDI pen near 10^7 units took minutes under wine), so both stop there.
    const double w = std::max(f.clipRight - f.clipLeft, 1);
    const double h = std::max(f.clipBottom - f.clipTop, 1);
    pictureSide_ = std::max(w, h);
    pictureDiagonal_ = std::hypot(w, h);
    // Strokes and fills reaching further out than twice the picture's size are clipped first:
    // the clipped fill and solid stroke are the same inside the picture, and GDI under wine
    // spends time on a polygon's whole height (a random stream's shapes 65 536 pixels out of a
    // 64 x 48 picture took 80 s).
    shapeBand_ = std::min(kSafeBand, std::max(64.0, 2.0 * pictureSide_));
    // A pen is one width, so on a stretched screen it takes the mean of the two scales.
    penScale_ = std::sqrt(t.scaleX * t.scaleY);
  }

  void Paint(const StoredObject& o) {
    const void* r = o.record.data();
    switch (o.type) {
      case kObjectLine: {
        const auto* rec = static_cast<const LineRecord*>(r);
        const VxPoint pts[2] = {Map(rec->start), Map(rec->end)};
        StrokeShape(pts, 2, false, rec->pen);
        break;
      }
      case kObjectRectangle: {
        const auto* rec = static_cast<const RectangleRecord*>(r);
        const VertexEntry& a = rec->corner1;
        const VertexEntry& b = rec->corner2;
        const VxPoint pts[4] = {Map(a.x, a.y), Map(b.x, a.y), Map(b.x, b.y), Map(a.x, b.y)};
        FillShape(pts, 4, rec->brush);
        StrokeShape(pts, 4, true, rec->pen);
        break;
      }
      case kObjectPolyline:
      case kObjectPolygon: {
        points_.clear();
        for (const VertexEntry& v : o.vertices) points_.push_back(Map(v));
        if (points_.size() > kCollapseAbove) {
          points_.resize(VxCollapsePixelRuns(points_.data(), points_.size()));
        }
        if (o.type == kObjectPolyline) {
          StrokeShape(points_.data(), points_.size(), false,
                      static_cast<const PolylineRecord*>(r)->pen);
        } else {
          const auto* rec = static_cast<const PolygonRecord*>(r);
          FillShape(points_.data(), points_.size(), rec->brush);
          StrokeShape(points_.data(), points_.size(), true, rec->pen);
        }
        break;
      }
      case kObjectCircle: {
        const auto* rec = static_cast<const CircleRecord*>(r);
        ArcShape(rec->center, rec->radius, 0.0, 360.0, rec->pen, &rec->brush, true);
        break;
      }
      case kObjectArc: {
        const auto* rec = static_cast<const ArcRecord*>(r);
        ArcShape(rec->center, rec->radius, rec->startAngle, rec->sweepAngle, rec->pen, nullptr,
                 false);
        break;
      }
      case kObjectFilledArc: {
        const auto* rec = static_cast<const FilledArcRecord*>(r);
        ArcShape(rec->center, rec->radius, rec->startAngle, rec->sweepAngle, rec->pen,
                 &rec->brush, true);
        break;
      }
      case kObjectText:
        TextShape(*static_cast<const TextRecord*>(r), o.text);
        break;
      default:
        break;   // ObjectAdd stores known kinds only
    }
  }

 private:
  VxPoint Map(double x, double y) const { return VxToPixels(t_, x, y); }
  VxPoint Map(const VertexEntry& v) const { return VxToPixels(t_, v.x, v.y); }
  uint32_t Shown(uint32_t color) const { return VxThroughDac(color & 0xFFFFFFu, dacBits_); }

  // The pen's width in pixels: mode 1 is penWidth × 72/96 operand units (the filter scaled
  // the logical pel by 96 dpi), other modes pixels; at least one pixel, at most the picture's
  // diagonal.
  double PenPixels(const PenBlock& pen) const {
    double w = 1.0;
    if (pen.width > 0) w = pen.widthMode == 1 ? pen.width * 0.75 * penScale_ : pen.width;
    if (!(w >= 1.0)) w = 1.0;
    return std::min(w, pictureDiagonal_);
  }

  void StrokeShape(const VxPoint* pts, size_t count, bool closed, const PenBlock& pen) {
    if (count == 0) return;
    VxStroke stroke = {Shown(pen.color), PenPixels(pen), pen.lineStyle};
    const double d = stroke.width / 2;
    stroke_.clear();
    bool safe = true;
    const Box band = Widen(frame_, shapeBand_);
    for (size_t i = 0; i < count; ++i) {
      const VxPoint p = {pts[i].x + d, pts[i].y - d};   // right and above the path
      safe = safe && band.Holds(p);
      stroke_.push_back(p);
    }
    if (safe) {
      if (stroke_.size() == 1) stroke_.push_back(stroke_[0]);   // a dot: one pel
      const int32_t run = static_cast<int32_t>(stroke_.size());
      painter_.Stroke(stroke_.data(), &run, 1, closed && stroke_.size() > 2, stroke);
      return;
    }
    // Some point is far out: clip each segment to a band just wider than the pen, so the
    // cut ends and their caps lie outside the visible rectangle.
    const Box guard = Widen(frame_, stroke.width + 2.0);
    clipped_.clear();
    runs_.clear();
    const size_t segments = closed && count > 2 ? count : count - 1;
    for (size_t i = 0; i < std::max<size_t>(segments, 1); ++i) {
      VxPoint a = stroke_[i];
      VxPoint b = stroke_[(i + 1) % count];
      if (!ClipSegment(guard, &a, &b)) continue;
      const bool joins = !runs_.empty() && clipped_.back().x == a.x && clipped_.back().y == a.y;
      if (joins) {
        clipped_.push_back(b);
        ++runs_.back();
      } else {
        clipped_.push_back(a);
        clipped_.push_back(b);
        runs_.push_back(2);
      }
    }
    if (runs_.empty()) return;
    painter_.Stroke(clipped_.data(), runs_.data(), static_cast<int32_t>(runs_.size()), false,
                    stroke);
  }

  void FillShape(const VxPoint* pts, size_t count, const BrushBlock& brush) {
    if (brush.fillStyle != kFillSolid || count < 3) return;
    fill_.clear();
    bool safe = true;
    const Box band = Widen(frame_, shapeBand_);
    for (size_t i = 0; i < count; ++i) {
      if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) continue;   // dropped
      safe = safe && band.Holds(pts[i]);
      fill_.push_back(pts[i]);
    }
    fill_.resize(VxDropSpikes(fill_.data(), fill_.size()));
    if (!safe) {
      const Box guard = Widen(frame_, 2.0);
      std::vector<VxPoint> other;
      for (int edge = 0; edge < 4; ++edge) {
        ClipPolygonEdge(fill_, &other, guard, edge);
        fill_.swap(other);
      }
    }
    if (fill_.size() < 3) return;
    painter_.Fill(fill_.data(), static_cast<int32_t>(fill_.size()), Shown(brush.color));
  }

  // Circles, arcs and filled arcs. Angles in degrees from +x towards +y (y up), sweep signed;
  // a sweep of 360° or more is the whole circle. A filled arc is closed by its chord. Round in
  // operand units, so a stretched screen shows it as an ellipse.
  void ArcShape(const VertexEntry& center, double radius, double startDeg, double sweepDeg,
                const PenBlock& pen, const BrushBlock* brush, bool closed) {
    const VxPoint c = Map(center);
    const double rx = std::fabs(radius) * t_.scaleX;
    const double ry = std::fabs(radius) * t_.scaleY;
    const double r = std::max(rx, ry);
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(r) ||
        !std::isfinite(startDeg) || !std::isfinite(sweepDeg)) {
      return;
    }
    const bool full = std::fabs(sweepDeg) >= 360.0;
    const double sweep = (full ? 360.0 : sweepDeg) * std::numbers::pi / 180.0;
    const double start = std::fmod(startDeg, 360.0) * std::numbers::pi / 180.0;
    const double step = r > kFlatness ? 2.0 * std::acos(1.0 - kFlatness / r) : std::numbers::pi / 2;
    int32_t n = static_cast<int32_t>(
        std::clamp(std::ceil(std::fabs(sweep) / std::max(step, 1e-9)), 1.0,
                   static_cast<double>(kMaxArcSegments)));
    if (full) n = std::max(n, 8);
    arc_.clear();
    const int32_t last = full ? n - 1 : n;
    for (int32_t i = 0; i <= last; ++i) {
      const double a = start + sweep * i / n;
      arc_.push_back({c.x + rx * std::cos(a), c.y - ry * std::sin(a)});
    }
    if (brush != nullptr) FillShape(arc_.data(), arc_.size(), *brush);
    StrokeShape(arc_.data(), arc_.size(), full || closed, pen);
  }

  // Text: the position is the top-left corner of the first character cell; the cell is
  // charHeight high and as wide as the drawing's spacing of that height says (cells_). Each
  // character takes one cell, control characters too (they draw nothing); CR LF starts the
  // next line one height lower. Alignment 1 turns the run by 180°, 4 by 90° clockwise,
  // about the cell's lower-left corner.
  void TextShape(const TextRecord& rec, std::u16string_view text) {
    const int32_t turns = rec.alignment == 1 ? 2 : rec.alignment == 4 ? 1 : 0;
    // Across the run and along it: a quarter-turned run goes down the screen.
    const double across = turns == 1 ? t_.scaleX : t_.scaleY;
    const double along = turns == 1 ? t_.scaleY : t_.scaleX;
    const double height = rec.charHeight * across;
    if (!(height >= 0.5)) return;   // too small to see, negative or NaN
    const double size = std::min(height, pictureSide_);
    const VxPoint pivot = Map(rec.position.x, rec.position.y - rec.charHeight);
    if (!Widen(frame_, kSafeBand).Holds(pivot)) return;
    auto isBreak = [&](size_t i) {
      return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    };
    auto draws = [](uint32_t ch) { return ch > 0x20 && !(ch >= 0x7F && ch <= 0x9F); };
    // The widest line's cells up to its last drawn character, for the fit on the page.
    int32_t visible = 0;
    bool lineBreak = false;
    for (size_t i = 0, column = 0; i < text.size(); ++i) {
      if (isBreak(i)) {
        ++i;
        column = 0;
        continue;
      }
      if (text[i] == u'\r' || text[i] == u'\n') lineBreak = true;
      ++column;
      if (draws(text[i])) visible = std::max(visible, static_cast<int32_t>(column));
    }
    if (visible == 0) return;   // nothing to draw
    const VxTextRun run = {rec.position.x, rec.position.y, rec.charHeight, rec.alignment,
                           static_cast<int32_t>(text.size()), lineBreak, false};
    const double fitted =
        VxFitCellWidth(cells_.WidthFor(rec.charHeight), run, visible, rightEdge_) * along;
    if (!(fitted > 0)) return;   // also NaN
    const double cell = std::min(fitted, pictureSide_);
    static constexpr double kCos[3] = {1, 0, -1};
    static constexpr double kSin[3] = {0, 1, 0};
    const uint32_t color = Shown(rec.pen.color);
    int32_t line = 0;
    bool drawn = false;   // the line so far holds something to draw
    codes_.clear();
    auto flush = [&]() {
      if (drawn) {
        // Down the text's own frame by the descent, then a height per line, then turned.
        const double dy = line * size - 0.24 * size;
        const VxPoint origin = {pivot.x - dy * kSin[turns], pivot.y + dy * kCos[turns]};
        ShowVisibleCells(origin, size, cell, turns, color);
      }
      codes_.clear();
      drawn = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
      if (isBreak(i)) {
        flush();
        ++line;
        ++i;
        continue;
      }
      const uint32_t ch = text[i];
      if (!draws(ch)) {
        codes_.push_back(' ');   // an empty cell
        continue;
      }
      drawn = true;
      codes_.push_back(ch);   // one cell a unit: a lone surrogate shows U+FFFD
    }
    flush();
  }

  // The cells of one line (codes_) that can reach the picture, as one TextCells call: a glyph
  // keeps within an em of its cell, and the cells beyond cost a backend their glyphs all the
  // same (a random stream's runs of hundreds of characters, mostly off a small picture).
  void ShowVisibleCells(VxPoint origin, double size, double cell, int32_t turns,
                        uint32_t color) {
    static constexpr double kAlongX[3] = {1, 0, -1};
    static constexpr double kAlongY[3] = {0, 1, 0};
    auto reaches = [&](size_t i) {
      const double ax = origin.x + i * cell * kAlongX[turns];
      const double ay = origin.y + i * cell * kAlongY[turns];
      const double bx = ax + cell * kAlongX[turns];
      const double by = ay + cell * kAlongY[turns];
      return std::max(ax, bx) + size >= frame_.clipLeft &&
             std::min(ax, bx) - size <= frame_.clipRight &&
             std::max(ay, by) + size >= frame_.clipTop &&
             std::min(ay, by) - size <= frame_.clipBottom;
    };
    size_t first = 0;
    while (first < codes_.size() && !reaches(first)) ++first;
    size_t end = codes_.size();
    while (end > first && !reaches(end - 1)) --end;
    if (first == end) return;
    utf8_.clear();
    for (size_t i = first; i < end; ++i) {
      naptext::AppendUtf8(utf8_, codes_[i]);
    }
    const VxPoint at = {origin.x + first * cell * kAlongX[turns],
                        origin.y + first * cell * kAlongY[turns]};
    painter_.TextCells(at, size, cell, turns, utf8_.c_str(), color);
  }

  const VxTransform& t_;
  const VxFrame& frame_;
  const VxCellTable& cells_;   // cell width per text height
  double rightEdge_;           // operand units: the page's right edge, for the fit
  int32_t dacBits_;            // the colour register's bits a channel (8: as given)
  VxPainter& painter_;
  double pictureSide_;         // pixels: the picture's longer side, the largest text size
  double pictureDiagonal_;     // and its diagonal, the widest pen
  double shapeBand_;           // pixels round the picture that strokes and fills keep unclipped
  double penScale_;            // pixels per operand unit of a pen
  // Scratch, reused across objects.
  std::vector<VxPoint> points_, stroke_, clipped_, fill_, arc_;
  std::vector<int32_t> runs_;
  std::vector<uint32_t> codes_;   // one line of text, a character (or ' ') a cell
  std::string utf8_;
};

// The text objects of the whole store (not only the first objectLimit, so that a replay's
// frames agree) as the cell inference reads them.
void InferCells(const DrawingStore& store, VxCellTable* cells) {
  std::vector<VxTextRun> runs;
  bool afterText = false;
  for (const auto& o : store.objects) {
    if (o->type != kObjectText) {
      afterText = false;
      continue;
    }
    const auto* rec = static_cast<const TextRecord*>(static_cast<const void*>(o->record.data()));
    bool lineBreak = false;
    for (const char16_t ch : o->text) lineBreak = lineBreak || ch == u'\r' || ch == u'\n';
    runs.push_back({rec->position.x, rec->position.y, rec->charHeight, rec->alignment,
                    static_cast<int32_t>(o->text.size()), lineBreak, afterText});
    afterText = true;
  }
  VxInferCellWidths(runs.data(), runs.size(), cells);
}

}  // namespace

int32_t VxPaintStore(DrawingStore& store, const NapRect& view, int32_t surfaceWidth,
                     int32_t surfaceHeight, bool antialias, int32_t objectLimit,
                     VxPainter& painter) {
  return VxPaintStoreFrom(store, view, surfaceWidth, surfaceHeight, antialias, 0, objectLimit,
                          painter);
}

int32_t VxPaintStoreFrom(DrawingStore& store, const NapRect& view, int32_t surfaceWidth,
                         int32_t surfaceHeight, bool antialias, int32_t firstObject,
                         int32_t objectLimit, VxPainter& painter) {
  if (surfaceWidth <= 0 || surfaceHeight <= 0) return 1;
  VxSettleExtent(store);
  const VxScreenOptions screen = VxCurrentScreen();
  VxTransform t;
  if (!VxMakeTransform(store.extent, view.left, view.top, view.right, view.bottom,
                       screen.stretch == 1, &t)) {
    return 1;   // no area: nothing to paint
  }
  VxFrame frame;
  frame.surfaceWidth = surfaceWidth;
  frame.surfaceHeight = surfaceHeight;
  auto px = [](double v, int32_t hi) {
    return static_cast<int32_t>(std::clamp(std::round(v), 0.0, static_cast<double>(hi)));
  };
  frame.clipLeft = px(std::max<double>(t.clipLeft, view.left), surfaceWidth);
  frame.clipTop = px(std::max<double>(t.clipTop, view.top), surfaceHeight);
  frame.clipRight = px(std::min<double>(t.clipRight, view.right), surfaceWidth);
  frame.clipBottom = px(std::min<double>(t.clipBottom, view.bottom), surfaceHeight);
  frame.antialias = antialias;
  frame.keepSurface = firstObject > 0;
  painter.Begin(frame);
  if (frame.clipRight > frame.clipLeft && frame.clipBottom > frame.clipTop) {
    VxCellTable cells;
    InferCells(store, &cells);
    Walker walker(t, frame, cells, store.extent.maxX, screen.dacBits, painter);
    const size_t count = objectLimit < 0
                             ? store.objects.size()
                             : std::min(store.objects.size(), static_cast<size_t>(objectLimit));
    for (size_t i = static_cast<size_t>(std::max(firstObject, 0)); i < count; ++i) {
      walker.Paint(*store.objects[i]);
    }
  }
  painter.End();
  return 1;
}
