// fltLoad: a vector load into the caller's drawing, or a raster load painted into a bitmap of
// the requested size and delivered row by row.
#include "Common/NAPParser/parse_nap.h"
#include "Common/nap/load_common.h"
#include "Common/nap/nap_filter.h"
#include "Common/nap/nap_memory.h"
#include "Common/nap/render_raster.h"
#include "Common/nap_status.h"
#include "platform/corvane.h"

namespace {

// Clean-up of every path after the read handle is open: colour map, own drawing, drawing
// state, and the read handle last.
int32_t Finish(NapContext* ctx, FileHandle readHandle, int32_t result) {
  ReleaseDrawingState(ctx);
  (void)ReadHandleClose(readHandle);
  return result;
}

}  // namespace

extern "C" int32_t NAP_CDECL fltLoad(LoadRequest* request) {
  if (request == nullptr) return kNapBadRequest;
  NapContext* ctx = NewDrawingState();
  if (ctx == nullptr) return kNapNoMemory;

  const int32_t mode = request->loadMode;
  if (mode == kLoadModeVector && request->drawing == nullptr) {
    NAP_FREE(ctx);
    return kNapNoDrawing;
  }
  if (mode != kLoadModeRaster && mode != kLoadModeVector) {
    NAP_FREE(ctx);
    return kNapBadRequest;
  }
  // A raster load without a callback could deliver nowhere; refuse it before reading.
  if (mode == kLoadModeRaster && request->callback == nullptr) {
    NAP_FREE(ctx);
    return kNapBadRequest;
  }
  const int32_t settled = SettleDrawing(ctx, mode == kLoadModeVector ? request->drawing : nullptr);
  if (settled != kNapOk) {
    NAP_FREE(ctx);
    return settled;
  }

  if (mode == kLoadModeRaster) {   // the faithful reading draws to the bitmap's pixels
    ctx->rasterWidth = request->width;
    ctx->rasterHeight = request->height;
  }
  const FileHandle readHandle =
      ReadHandleOpen(request->fileHandle, kReadHandleBufferSize, kReadHandleFlags);
  const int32_t parsed = ParseNap(readHandle, ctx);
  if (parsed != kNapOk) return Finish(ctx, readHandle, parsed);
  const int32_t viewed = RunViewCalls(ctx->drawing);
  if (mode == kLoadModeVector) return Finish(ctx, readHandle, viewed);
  return Finish(ctx, readHandle, RenderRaster(request, ctx));
}
