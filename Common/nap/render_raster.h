// The raster half of fltLoad: paints the parsed drawing into a 24-bit RenderBitmap of the
// requested size and delivers it row by row.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "platform/host_records.h"

// Returns 1 or the first callback result other than 1 when the picture was delivered; -1 when
// the bitmap record cannot be allocated or no surface opens; BitmapSetup's or
// BitmapStorageAlloc's failure unchanged. On success the bitmap is released before returning;
// on failure the colour map and own drawing are released first, then the bitmap (so the
// caller's clean-up finds only the drawing state and the read handle left).
[[nodiscard]] int32_t RenderRaster(const LoadRequest* request, NapContext* ctx);
