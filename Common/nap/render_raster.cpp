// Painting a drawing into the filter's own RenderBitmap and handing it to the host.
#include "Common/nap/render_raster.h"

#include "Common/nap/deliver_rows.h"
#include "Common/nap/load_common.h"
#include "Common/nap/nap_memory.h"
#include "Common/nap_status.h"
#include "platform/corvane.h"
#include "platform/render_bitmap.h"
#include "platform/vextrel.h"
#include "platform/win_layer.h"

namespace {

struct RasterBitmap {
  RenderBitmap* record;   // the 168-byte bitmap record, or null
  bool hasStorage;        // BitmapStorageAlloc succeeded and the storage is not yet released
};

void ReleaseBitmap(RasterBitmap* bitmap) {
  if (bitmap->hasStorage) (void)BitmapStorageFree(bitmap->record);
  bitmap->hasStorage = false;
  if (bitmap->record != nullptr) NAP_FREE(bitmap->record);
  bitmap->record = nullptr;
}

// The failure order: colour map, own drawing, then the bitmap; the drawing state and the read
// handle are left to fltLoad.
int32_t FailRaster(NapContext* ctx, RasterBitmap* bitmap, int32_t result) {
  if (ctx->colorMap != nullptr) NAP_FREE(ctx->colorMap);
  ctx->colorMap = nullptr;
  ReleaseOwnDrawing(ctx);
  ReleaseBitmap(bitmap);
  return result;
}

void CopyHostOptions(const LoadRequest* request) {
  HostBitmap* host = request->bitmap;
  if (host == nullptr) return;
  if (request->options != nullptr) {
    host->option4 = request->options->value4;
    host->option8 = request->options->value8;
  }
  host->field52 = 1;
}

// DrawingPaint's result, the surface closed either way. A negative result is a painter that
// could not paint (no painting module, a bad surface): delivering the untouched black bitmap
// as a picture would report a failure as success. Other results are the kernel's own business.
int32_t PaintDrawing(const LoadRequest* request, NapContext* ctx, DeviceContext surface,
                     RenderBitmap* record, int32_t width, int32_t height) {
  (void)BitmapPrepare(record, 0);       // prepares the bitmap; nothing to act on
  (void)ViewPrepThird(ctx->drawing, 0);  // settles the view once more before painting
  (void)SetRect(&ctx->drawing->viewRect, 0, 0, width, height);
  const int32_t origin[2] = {0, 0};
  (void)ViewPrepPoint(ctx->drawing, origin);
  if (request->paintOption == 1) ctx->drawing->paintFlag = 1;
  const int32_t painted = DrawingPaint(surface, ctx->drawing, 1);
  (void)SurfaceClose(surface);   // the surface is ours alone; nothing to act on
  return painted;
}

}  // namespace

int32_t RenderRaster(const LoadRequest* request, NapContext* ctx) {
  const int32_t width = request->width;
  const int32_t height = request->height;
  RasterBitmap bitmap{nullptr, false};

  bitmap.record = static_cast<RenderBitmap*>(NAP_ALLOC(sizeof(RenderBitmap), 1));
  if (bitmap.record == nullptr) return FailRaster(ctx, &bitmap, kNapNoMemory);
  const int32_t setup =
      BitmapSetup(bitmap.record, static_cast<int32_t>(sizeof(RenderBitmap)), width, height, 24);
  if (setup != kNapOk) return FailRaster(ctx, &bitmap, setup);
  if (request->bitmap != nullptr) bitmap.record->hostField52 = request->bitmap->field52;
  const int32_t storage = BitmapStorageAlloc(bitmap.record, 1);
  if (storage != kNapOk) return FailRaster(ctx, &bitmap, storage);
  bitmap.hasStorage = true;

  const DeviceContext surface = SurfaceOpen(bitmap.record);
  if (surface == nullptr) {
    // The storage goes back here, once; the failure path must not release it again.
    (void)BitmapStorageFree(bitmap.record);
    bitmap.hasStorage = false;
    return FailRaster(ctx, &bitmap, kNapNoMemory);
  }
  const int32_t painted = PaintDrawing(request, ctx, surface, bitmap.record, width, height);
  if (painted < 0) return FailRaster(ctx, &bitmap, painted);
  CopyHostOptions(request);

  const int32_t result = DeliverRows(bitmap.record, request->callbackArg, request->bitmap,
                                     request->callback, request->userData);
  ReleaseBitmap(&bitmap);
  return result;
}
