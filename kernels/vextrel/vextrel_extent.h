// Pure arithmetic of the drawing's frame: which screen of a period terminal holds the
// drawing, the picture size with that screen's aspect, and the map from operand units to
// pixels. No cairo here, so every painting backend shares it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/vextrel/vextrel_host.h"

struct VxPoint {
  double x;
  double y;
};

// The extent of a drawing: the screen of the smallest multi-value length L = 1..8
// (P = 2^(3L-1) units wide, 25P/32 high) that holds at least 80 % of the points inside its
// margins of 1/8 each side; 256 x 200 when there are no points; else the points' bounding
// box, at least 1 unit each way. The points need not lie in one array: forEach(visit) calls
// visit(x, y) for each point in a fixed order and stops early when visit returns false. The
// screens nest (each holds the one before it), so one walk over the points tallies each by
// the smallest screen that holds it and settles every screen at once; only a drawing that no
// screen holds is walked again, for its box.
struct VxScreen {
  double width, height;       // P and H = 25P/32
  double loX, hiX, loY, hiY;  // with the margins: [-P/8, 9P/8] x [-H/8, 9H/8]
};
// Every value is a power of two times a small whole number, so each is exact in a double.
constexpr VxScreen VxScreenOf(int32_t length) {
  double p = 1.0;
  for (int32_t i = 0; i < 3 * length - 1; ++i) p *= 2.0;
  const double h = p * 25.0 / 32.0;
  return {p, h, -p / 8, p * 9 / 8, -h / 8, h * 9 / 8};
}

// The bounding box of the finite points, at least 1 unit each way; 256 x 200 without one.
class VxBoxTally {
 public:
  void Add(double x, double y);
  VxExtent Box() const;

 private:
  bool any_ = false;
  double minX_ = 0.0;
  double minY_ = 0.0;
  double maxX_ = 0.0;
  double maxY_ = 0.0;
};

// The screens of lengths 1 to 8.
inline constexpr VxScreen kVxScreens[8] = {VxScreenOf(1), VxScreenOf(2), VxScreenOf(3),
                                           VxScreenOf(4), VxScreenOf(5), VxScreenOf(6),
                                           VxScreenOf(7), VxScreenOf(8)};

// The smallest length whose screen holds (x, y) inside its margins, or 9 when none does
// (NaN: never inside).
inline int32_t VxSmallestScreen(double x, double y) {
  auto holds = [x, y](int32_t length) {
    const VxScreen& s = kVxScreens[length - 1];
    return x >= s.loX && x <= s.hiX && y >= s.loY && y <= s.hiY;
  };
  // Most points lie on the usual screen (length 3) and off the one before it: asked first.
  if (holds(3)) return !holds(2) ? 3 : holds(1) ? 1 : 2;
  for (int32_t length = 4; length <= 8; ++length) {
    if (holds(length)) return length;
  }
  return 9;
}

template <class ForEach>
VxExtent VxChooseExtentOver(ForEach forEach) {
  size_t smallest[10] = {};   // points by the smallest length whose screen holds them
  forEach([&smallest](double x, double y) {
    ++smallest[VxSmallestScreen(x, y)];
    return true;
  });
  size_t count = 0;
  for (const size_t n : smallest) count += n;
  if (count == 0) return {0.0, 0.0, 256.0, 200.0};
  size_t inside = 0;   // points inside the screen of the length reached
  for (int32_t length = 1; length <= 8; ++length) {
    inside += smallest[length];
    if (inside * 5 >= count * 4) {
      return {0.0, 0.0, kVxScreens[length - 1].width, kVxScreens[length - 1].height};
    }
  }
  VxBoxTally box;
  forEach([&box](double x, double y) {
    box.Add(x, y);
    return true;
  });
  return box.Box();
}

// The largest size with the extent's aspect ratio inside *width x *height (each at least 1).
void VxFitAspect(const VxExtent& extent, int32_t* width, int32_t* height);

// Operand units to pixels: the extent centred in a view rectangle with its aspect kept, or
// stretched over the whole rectangle (x and y scaled apart, the period screen's non-square
// pixels); y up.
struct VxTransform {
  double scaleX;    // pixels per operand unit, across
  double scaleY;    // and up; equal to scaleX unless stretched
  double originX;   // pixel x of extent.minX
  double originY;   // pixel y of extent.maxY (y grows downwards in pixels)
  double minX;
  double maxY;
  // The extent's rectangle in pixels.
  double clipLeft, clipTop, clipRight, clipBottom;
};

// False when the view rectangle or the extent has no area.
bool VxMakeTransform(const VxExtent& extent, double left, double top, double right,
                     double bottom, bool stretch, VxTransform* transform);

inline VxPoint VxToPixels(const VxTransform& t, double x, double y) {
  return {t.originX + (x - t.minX) * t.scaleX, t.originY + (t.maxY - y) * t.scaleY};
}
