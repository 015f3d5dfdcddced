#include <string>

#include "kernels/vextrel/vextrel_instruments.h"
#include "kernels/vextrel/vextrel_store.h"

extern "C" {

VEXTREL_API int32_t NAP_CDECL DrawingPaint(DeviceContext context, DrawingHandle* drawing,
                                           int32_t mode) {
  (void)context;
  const int32_t result = VxLookupStore(drawing) != nullptr ? 1 : kVxNoDrawing;
  VxLogCall("DrawingPaint(" + std::to_string(mode) + ") -> " + std::to_string(result));
  return result;
}

}  // extern "C"
