// DrawingPaint and VxPaintFirst: the same entry on every platform, painting through the
// platform's backend.
#include <string>

#include "kernels/vextrel/vextrel_host.h"
#include "kernels/vextrel/vextrel_instruments.h"
#include "kernels/vextrel/vextrel_painter.h"

extern "C" {

VEXTREL_API int32_t NAP_CDECL DrawingPaint(DeviceContext context, DrawingHandle* drawing,
                                           int32_t mode) {
  const int32_t result = VxBackendPaint(context, drawing, -1);
  VxLogCall("DrawingPaint(" + std::to_string(mode) + ") -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL VxPaintFirst(DeviceContext context, DrawingHandle* drawing,
                                           int32_t objectLimit) {
  return VxBackendPaint(context, drawing, objectLimit);
}

}  // extern "C"
