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

// The screen of the smallest multi-value length L = 1..8 (P = 2^(3L-1) units wide, 25P/32
// high) that holds at least 80 % of the points inside its margins of 1/8 each side; 256 x 200
// when there are no points; else the points' bounding box, at least 1 unit each way.
VxExtent VxChooseExtent(const VxPoint* points, size_t count);

// VxChooseExtent's answer gathered one point at a time, so that a drawing's points need not be
// collected first. The screens are nested (each holds the one before), so a point is inside
// every screen from the smallest that holds it on: one count per smallest screen tells how
// many points each screen holds.
class VxExtentTally {
 public:
  void Add(double x, double y);
  VxExtent Choose() const;

 private:
  size_t count_ = 0;
  size_t smallest_[8] = {};   // points whose smallest screen is L = index + 1
  bool anyFinite_ = false;
  double minX_ = 0.0;   // the finite points' box, once there is one
  double minY_ = 0.0;
  double maxX_ = 0.0;
  double maxY_ = 0.0;
};

// The largest size with the extent's aspect ratio inside *width x *height (each at least 1).
void VxFitAspect(const VxExtent& extent, int32_t* width, int32_t* height);

// Operand units to pixels: the extent centred in a view rectangle with its aspect kept, y up.
struct VxTransform {
  double scale;     // pixels per operand unit
  double originX;   // pixel x of extent.minX
  double originY;   // pixel y of extent.maxY (y grows downwards in pixels)
  double minX;
  double maxY;
  // The extent's rectangle in pixels.
  double clipLeft, clipTop, clipRight, clipBottom;
};

// False when the view rectangle or the extent has no area.
bool VxMakeTransform(const VxExtent& extent, double left, double top, double right,
                     double bottom, VxTransform* transform);

inline VxPoint VxToPixels(const VxTransform& t, double x, double y) {
  return {t.originX + (x - t.minX) * t.scale, t.originY + (t.maxY - y) * t.scale};
}
