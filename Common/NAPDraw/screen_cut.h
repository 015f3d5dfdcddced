// A raster load's fills cut to the screen: a period terminal drew into its display memory and
// nothing beyond it, so a filled shape that reaches far past the display is drawn as its part
// near the display. The frame of the picture is then the display's, whatever lies beyond.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "platform/object_records.h"

// The margin kept round the display (units): the cut edges lie this far outside it, so the
// pel stamped along them shows nothing.
inline constexpr double kScreenCutMargin = 128.0;

// When the faithful reading draws a raster load and a vertex of the polygon at points lies
// beyond the display and its margin, *cut is a new list (NAPDRAW_FREE it) of the polygon cut to
// them, with *cutCount vertices; *cut is null otherwise (nothing to cut, or no memory: the
// polygon is then drawn as it is). Winding and parity inside the display are kept.
void CutFillToScreen(const NapContext* ctx, const VertexEntry* points, int32_t count,
                     VertexEntry** cut, int32_t* cutCount);
