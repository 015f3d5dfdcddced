// The frame of a drawing. NAPLPS coordinates are whole operand units, and a terminal showed
// a picture of multi-value length L on a screen 2^(3L-1) units wide with the 256 x 200 shape
// of the usual L = 3; so a picture is shown on its screen, not zoomed to its objects. The
// kernel sees only coordinates, hence the choice by where most points lie.
#include "kernels/vextrel/vextrel_extent.h"

#include <algorithm>
#include <cmath>
#include <limits>

void VxBoxTally::Add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (!any_) {
    minX_ = maxX_ = x;
    minY_ = maxY_ = y;
    any_ = true;
    return;
  }
  minX_ = std::min(minX_, x);
  maxX_ = std::max(maxX_, x);
  minY_ = std::min(minY_, y);
  maxY_ = std::max(maxY_, y);
}

VxExtent VxBoxTally::Box() const {
  if (!any_) return {0.0, 0.0, 256.0, 200.0};   // no finite point at all
  double minX = minX_;
  double maxX = maxX_;
  double minY = minY_;
  double maxY = maxY_;
  // Widen about the centre; the width may overflow to infinity for extreme spreads, which
  // the transform refuses.
  if (maxX - minX < 1.0) {
    const double c = (minX + maxX) / 2;
    minX = c - 0.5;
    maxX = c + 0.5;
  }
  if (maxY - minY < 1.0) {
    const double c = (minY + maxY) / 2;
    minY = c - 0.5;
    maxY = c + 0.5;
  }
  return {minX, minY, maxX, maxY};
}

void VxFitAspect(const VxExtent& extent, int32_t* width, int32_t* height) {
  const double w = std::max<int32_t>(*width, 1);
  const double h = std::max<int32_t>(*height, 1);
  const double ew = extent.maxX - extent.minX;
  const double eh = extent.maxY - extent.minY;
  if (!(ew > 0) || !(eh > 0) || !std::isfinite(ew) || !std::isfinite(eh)) {
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return;
  }
  if (w * eh > h * ew) {   // the request is wider than the extent: height limits
    *height = static_cast<int32_t>(h);
    *width = static_cast<int32_t>(std::clamp(std::floor(h * ew / eh), 1.0, w));
  } else {
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(std::clamp(std::floor(w * eh / ew), 1.0, h));
  }
}

bool VxMakeTransform(const VxExtent& extent, double left, double top, double right,
                     double bottom, bool stretch, VxTransform* t) {
  const double vw = right - left;
  const double vh = bottom - top;
  const double ew = extent.maxX - extent.minX;
  const double eh = extent.maxY - extent.minY;
  if (!(vw > 0) || !(vh > 0) || !(ew > 0) || !(eh > 0) || !std::isfinite(ew) ||
      !std::isfinite(eh)) {
    return false;
  }
  if (stretch) {
    t->scaleX = vw / ew;
    t->scaleY = vh / eh;
  } else {
    t->scaleX = t->scaleY = std::min(vw / ew, vh / eh);
  }
  if (!(t->scaleX > 0) || !std::isfinite(t->scaleX) || !(t->scaleY > 0) ||
      !std::isfinite(t->scaleY)) {
    return false;
  }
  t->originX = left + (vw - ew * t->scaleX) / 2;
  t->originY = top + (vh - eh * t->scaleY) / 2;
  t->minX = extent.minX;
  t->maxY = extent.maxY;
  t->clipLeft = t->originX;
  t->clipTop = t->originY;
  t->clipRight = t->originX + ew * t->scaleX;
  t->clipBottom = t->originY + eh * t->scaleY;
  return true;
}
