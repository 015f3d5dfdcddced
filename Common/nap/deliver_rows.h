// Raster delivery: hands a painted RenderBitmap to the host's RowCallback one row at a time,
// from one reusable row buffer.
#pragma once

#include <cstdint>

#include "platform/host_records.h"
#include "platform/render_bitmap.h"

// 1 when every row was accepted (also for no rows); -1 when the row buffer cannot be
// allocated; otherwise the first callback result that was not 1.
[[nodiscard]] int32_t DeliverRows(RenderBitmap* bitmap, void* callbackArg, HostBitmap* host,
                                  RowCallback callback, void* userData);
