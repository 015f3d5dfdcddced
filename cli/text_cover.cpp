#include "cli/text_cover.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "kernels/vextrel/vextrel_host.h"
#include "platform/even_odd.h"
#include "platform/object_records.h"
#include "platform/vextrel_text.h"

namespace napcli {

namespace {

constexpr double kEdgeShare = 0.1;   // of a field's side, left out at each edge
constexpr int32_t kGridSide = 32;    // cells a side of the grid that finds the characters

struct Shape {
  const VertexEntry* vertices = nullptr;   // a polygon's; null for a rectangle
  int32_t count = 0;
  double box[4] = {};                      // left, bottom, right, top
};

// The inner part of a character's field that a shape must cover.
void InnerBox(const ScreenCharacter& c, double inner[4]) {
  const double dx = kEdgeShare * (c.box[2] - c.box[0]);
  const double dy = kEdgeShare * (c.box[3] - c.box[1]);
  inner[0] = c.box[0] + dx;
  inner[1] = c.box[1] + dy;
  inner[2] = c.box[2] - dx;
  inner[3] = c.box[3] - dy;
}

// A solid rectangle or polygon of the record, false for any other object.
bool SolidShape(const void* record, Shape& shape) {
  const auto* header = static_cast<const ObjectHeader*>(record);
  if (header->objectType == kObjectRectangle) {
    const auto* r = static_cast<const RectangleRecord*>(record);
    if (r->brush.fillStyle != kFillSolid) return false;
    // (the records are packed: their numbers are read by value)
    const double x1 = r->corner1.x;
    const double y1 = r->corner1.y;
    const double x2 = r->corner2.x;
    const double y2 = r->corner2.y;
    shape.vertices = nullptr;
    shape.box[0] = std::min(x1, x2);
    shape.box[1] = std::min(y1, y2);
    shape.box[2] = std::max(x1, x2);
    shape.box[3] = std::max(y1, y2);
    return true;
  }
  if (header->objectType != kObjectPolygon) return false;
  const auto* p = static_cast<const PolygonRecord*>(record);
  if (p->brush.fillStyle != kFillSolid || p->vertices == nullptr || p->vertexCount < 3) return false;
  shape.vertices = p->vertices;
  shape.count = p->vertexCount;
  shape.box[0] = shape.box[2] = p->vertices[0].x;
  shape.box[1] = shape.box[3] = p->vertices[0].y;
  for (int32_t i = 1; i < p->vertexCount; ++i) {
    const double x = p->vertices[i].x;
    const double y = p->vertices[i].y;
    shape.box[0] = std::min(shape.box[0], x);
    shape.box[1] = std::min(shape.box[1], y);
    shape.box[2] = std::max(shape.box[2], x);
    shape.box[3] = std::max(shape.box[3], y);
  }
  return true;
}

bool Covers(const Shape& s, const double inner[4]) {
  if (inner[0] < s.box[0] || inner[1] < s.box[1] || inner[2] > s.box[2] || inner[3] > s.box[3]) {
    return false;
  }
  if (s.vertices == nullptr) return true;
  const auto in = [&s](double x, double y) { return InsideEvenOdd(s.vertices, s.count, x, y); };
  return in(inner[0], inner[1]) && in(inner[2], inner[1]) && in(inner[0], inner[3]) &&
         in(inner[2], inner[3]);
}

// The characters by the grid cells their inner boxes touch.
class CharacterGrid {
 public:
  explicit CharacterGrid(const std::vector<ScreenCharacter>& characters) : cells_(kGridSide * kGridSide) {
    bounds_[0] = bounds_[1] = 1e300;
    bounds_[2] = bounds_[3] = -1e300;
    for (const ScreenCharacter& c : characters) {
      bounds_[0] = std::min(bounds_[0], c.box[0]);
      bounds_[1] = std::min(bounds_[1], c.box[1]);
      bounds_[2] = std::max(bounds_[2], c.box[2]);
      bounds_[3] = std::max(bounds_[3], c.box[3]);
    }
    for (size_t i = 0; i < characters.size(); ++i) {
      double inner[4];
      InnerBox(characters[i], inner);
      Visit(inner, [this, i](size_t cell) { cells_[cell].push_back(i); });
    }
  }
  // visit(index) for the characters in the cells that box touches (a character may come twice).
  template <class F>
  void ForEachNear(const double box[4], F&& visit) const {
    Visit(box, [this, &visit](size_t cell) {
      for (size_t i : cells_[cell]) visit(i);
    });
  }

 private:
  int32_t Cell(double v, int axis) const {
    const double span = bounds_[axis + 2] - bounds_[axis];
    if (!(span > 0)) return 0;
    const double at = std::floor((v - bounds_[axis]) / span * kGridSide);
    return static_cast<int32_t>(std::clamp(at, 0.0, kGridSide - 1.0));
  }
  template <class F>
  void Visit(const double box[4], F&& cell) const {
    if (box[2] < bounds_[0] || box[0] > bounds_[2] || box[3] < bounds_[1] || box[1] > bounds_[3]) {
      return;
    }
    for (int32_t gy = Cell(box[1], 1); gy <= Cell(box[3], 1); ++gy) {
      for (int32_t gx = Cell(box[0], 0); gx <= Cell(box[2], 0); ++gx) {
        cell(static_cast<size_t>(gy) * kGridSide + static_cast<size_t>(gx));
      }
    }
  }

  std::vector<std::vector<size_t>> cells_;
  double bounds_[4];
};

// The objects of the blink phases' repaints, [first, end) each: the picture drawn again hides
// none of its own words.
std::vector<std::pair<int32_t, int32_t>> Repaints(const Drawing& drawing) {
  std::vector<std::pair<int32_t, int32_t>> ranges;
  const int32_t count = VxTextCount(drawing.get());
  for (int32_t i = 0; i < count; ++i) {
    const TextEventRecord* r = VxTextAt(drawing.get(), i);
    if (r->kind == kTextEventRepaintBegin) ranges.emplace_back(r->objects, INT32_MAX);
    if (r->kind == kTextEventRepaintEnd && !ranges.empty()) ranges.back().second = r->objects;
  }
  return ranges;
}

}  // namespace

void HideCoveredCharacters(const Drawing& drawing, int32_t objects,
                           std::vector<ScreenCharacter>& characters) {
  if (characters.empty()) return;
  double narrowest = 1e300;   // the smallest inner width and height: thinner shapes cover none
  double lowest = 1e300;
  int32_t first = characters.front().objects;
  for (const ScreenCharacter& c : characters) {
    double inner[4];
    InnerBox(c, inner);
    narrowest = std::min(narrowest, inner[2] - inner[0]);
    lowest = std::min(lowest, inner[3] - inner[1]);
    first = std::min(first, c.objects);
  }
  const int32_t count = drawing.ObjectCount();
  const int32_t end = objects < 0 ? count : std::min(objects, count);
  const CharacterGrid grid(characters);
  std::vector<char> hidden(characters.size(), 0);
  const auto repaints = Repaints(drawing);
  size_t repaint = 0;
  for (int32_t k = std::max(first, 0); k < end; ++k) {
    while (repaint < repaints.size() && repaints[repaint].second <= k) ++repaint;
    if (repaint < repaints.size() && repaints[repaint].first <= k) {
      k = std::min(repaints[repaint].second, end) - 1;   // on past the repaint
      continue;
    }
    const void* record = drawing.ObjectAt(k);
    Shape shape;
    if (record == nullptr || !SolidShape(record, shape) || shape.box[2] - shape.box[0] < narrowest ||
        shape.box[3] - shape.box[1] < lowest) {
      continue;
    }
    grid.ForEachNear(shape.box, [&](size_t i) {
      const ScreenCharacter& c = characters[i];
      if (hidden[i] != 0 || k < c.objects) return;   // drawn over it only when drawn after
      double inner[4];
      InnerBox(c, inner);
      if (Covers(shape, inner)) hidden[i] = 1;
    });
  }
  size_t kept = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    if (hidden[i] != 0) continue;
    if (kept != i) characters[kept] = std::move(characters[i]);
    ++kept;
  }
  characters.resize(kept);
}

}  // namespace napcli
