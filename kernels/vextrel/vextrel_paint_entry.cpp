// DrawingPaint and VxPaintFirst: the same entry on every platform, painting through the
// platform's backend, or handing the drawing to the thread's tap (VxSetPaintTap).
#include <string>

#include "kernels/vextrel/vextrel_host.h"
#include "kernels/vextrel/vextrel_instruments.h"
#include "kernels/vextrel/vextrel_painter.h"

namespace {

struct Tap {
  VxPaintTap tap = nullptr;
  void* closure = nullptr;
};

// One a thread: parallel loads each hand their own drawing to their own host.
thread_local Tap threadTap;

}  // namespace

extern "C" {

VEXTREL_API void NAP_CDECL VxSetPaintTap(VxPaintTap tap, void* closure) {
  threadTap = {tap, closure};
}

VEXTREL_API int32_t NAP_CDECL DrawingPaint(DeviceContext context, DrawingHandle* drawing,
                                           int32_t mode) {
  const int32_t result = threadTap.tap != nullptr ? threadTap.tap(threadTap.closure, drawing)
                                                  : VxBackendPaint(context, drawing, -1);
  VxLogCall("DrawingPaint(" + std::to_string(mode) + ") -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL VxPaintFirst(DeviceContext context, DrawingHandle* drawing,
                                           int32_t objectLimit) {
  return VxBackendPaint(context, drawing, objectLimit);
}

}  // extern "C"
