// The crossings of a closed outline with a line along one axis: where hatch bands and pattern
// rows find a shape's inside (even-odd rule).
#pragma once

#include <cstdint>

#include "platform/object_records.h"

constexpr int32_t kMaxCrossings = 64;   // crossings of one middle line kept; more are dropped

// The sorted crossings of the closed outline with the line at coordinate c on the axis
// (vertical: x = c, crossings in y; horizontal: y = c, crossings in x).
[[nodiscard]] int32_t Crossings(const VertexEntry* pts, int32_t n, double c, bool vertical,
                                double* out);

// The extent across the band axis of the closed outline's sides where they lie in the strip
// a..b along it (vertical: x in a..b, extent in y). False when no side reaches the strip.
[[nodiscard]] bool StripExtent(const VertexEntry* pts, int32_t n, double a, double b, bool vertical,
                               double* low, double* high);
