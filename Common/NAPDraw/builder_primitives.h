// The pel stamped along a segment, for the builders of paths and fill modes
// (builder_primitives.cpp; the other primitives are declared in builders.h).
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDraw/stamp_hull.h"

// The area the pel covers stamped along the segment a-b (rightward and upward from each end):
// the hull of the pel's corners at both ends, a and b first put on whole pixels in place when
// snap. Into hull (room for 16); the number of points.
[[nodiscard]] int32_t StampArea(const NapContext* ctx, VertexEntry* a, VertexEntry* b, bool snap,
                                HullPoint* hull);

// That area as one solid polygon, cut to the display.
[[nodiscard]] int32_t AddSolidStamp(NapContext* ctx, VertexEntry a, VertexEntry b, bool snap);
