// Windows surfaces (bitmaps_win.cpp): what bitmaps.cpp needs from them.
#pragma once

#include "platform/render_bitmap.h"

namespace corvane {

// The bitmap's storage is going away: every surface open on it stops copying its picture
// back when it closes (it still closes normally).
void DetachSurfacesWin(RenderBitmap* record);

}  // namespace corvane
