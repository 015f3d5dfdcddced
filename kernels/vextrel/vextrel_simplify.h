// Paths at the resolution they are painted at. A polyline or polygon of a million vertices
// covers no more pixels than the picture has, but a backend's stroker and scan converter pay
// for every vertex (cairo's stroke grows with the square of overlapping segments), so the
// walker drops what no pixel can show before a backend sees the path.
#pragma once

#include <cstddef>

#include "kernels/vextrel/vextrel_extent.h"

// In place over count points in pixels: of each run of consecutive points inside one pixel
// (the unit square at floor(x), floor(y)) only the first and the last stay. The path outside
// that pixel is unchanged (it still enters the pixel at the run's first point and leaves from
// its last), so a fill or a stroke differs at most inside the pixel and within the pen's reach
// of it. Points that are not finite are kept and end a run. Returns the new count.
size_t VxCollapsePixelRuns(VxPoint* points, size_t count);

// In place over the count corners of a closed polygon: drops repeated corners and spikes (a
// corner whose neighbours are one point, so the path runs out to it and straight back), also
// across the closing edge and where dropping one uncovers the next. Such edges cross every
// ray twice, once each way, so the fill is the same under the even-odd and the non-zero rule
// and to the last pixel; for the stroke they are not dropped. Returns the new count.
size_t VxDropSpikes(VxPoint* points, size_t count);
