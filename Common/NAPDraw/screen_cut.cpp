// Cutting a raster load's filled polygons to the display and its margin (screen_cut.h): one
// pass per side, each keeping the part of the polygon on the display's side of that side's
// line (points on the line added where an edge crosses it).
#include "Common/NAPDraw/screen_cut.h"

#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/draw_memory.h"

namespace {

constexpr int32_t kMostCutVertices = 1 << 20;   // 2n + 2 stays well inside int32

struct CutSide {
  int32_t axis;    // 0: x, 1: y
  double limit;
  bool keepBelow;  // true: keep coordinates <= limit
};

double Coordinate(const VertexEntry& v, int32_t axis) { return axis == 0 ? v.x : v.y; }

bool Inside(const VertexEntry& v, const CutSide& side) {
  const double c = Coordinate(v, side.axis);
  return side.keepBelow ? c <= side.limit : c >= side.limit;
}

VertexEntry Crossing(const VertexEntry& a, const VertexEntry& b, const CutSide& side) {
  const double ca = Coordinate(a, side.axis);
  const double cb = Coordinate(b, side.axis);
  const double t = (side.limit - ca) / (cb - ca);   // a and b lie on either side: cb != ca
  VertexEntry v{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0, 0};
  if (side.axis == 0) {
    v.x = side.limit;
  } else {
    v.y = side.limit;
  }
  return v;
}

// One pass: in (n vertices) into out, which has room for 2n; the count written.
int32_t CutBySide(const VertexEntry* in, int32_t n, const CutSide& side, VertexEntry* out) {
  int32_t m = 0;
  for (int32_t i = 0; i < n; ++i) {
    const VertexEntry& a = in[i];
    const VertexEntry& b = in[(i + 1) % n];
    const bool aIn = Inside(a, side);
    const bool bIn = Inside(b, side);
    if (aIn) out[m++] = a;
    if (aIn != bIn) out[m++] = Crossing(a, b, side);
  }
  return m;
}

bool NeedsCut(const VertexEntry* points, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const VertexEntry& v = points[i];
    if (!(v.x >= -kScreenCutMargin && v.x <= kUnitScreen + kScreenCutMargin &&
          v.y >= -kScreenCutMargin && v.y <= kDisplayHeight + kScreenCutMargin)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void CutFillToScreen(const NapContext* ctx, const VertexEntry* points, int32_t count,
                     VertexEntry** cut, int32_t* cutCount) {
  *cut = nullptr;
  *cutCount = 0;
  if (ctx->rasterWidth <= 0 || count < 3 ||
      !NeedsCut(points, count)) {
    return;
  }
  const CutSide sides[4] = {{0, -kScreenCutMargin, false},
                            {0, kUnitScreen + kScreenCutMargin, true},
                            {1, -kScreenCutMargin, false},
                            {1, kDisplayHeight + kScreenCutMargin, true}};
  auto* list = static_cast<VertexEntry*>(NAPDRAW_ALLOC(static_cast<uint32_t>(count), sizeof(VertexEntry)));
  if (list == nullptr) return;
  for (int32_t i = 0; i < count; ++i) list[i] = points[i];
  int32_t n = count;
  for (const CutSide& side : sides) {
    if (n > kMostCutVertices) {   // a list this long is drawn as it is
      NAPDRAW_FREE(list);
      return;
    }
    auto* next = static_cast<VertexEntry*>(
        NAPDRAW_ALLOC(static_cast<uint32_t>(2 * n + 2), sizeof(VertexEntry)));
    if (next == nullptr) {
      NAPDRAW_FREE(list);
      return;
    }
    n = CutBySide(list, n, side, next);
    NAPDRAW_FREE(list);
    list = next;
    if (n == 0) break;
  }
  *cut = list;
  *cutCount = n;
}
