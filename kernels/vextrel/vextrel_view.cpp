// The view calls and the size adjustment: bookkeeping for the first two view calls, the
// extent settled by the third, the picture size with the extent's aspect ratio.
#include <string>
#include <vector>

#include "kernels/vextrel/vextrel_extent.h"
#include "kernels/vextrel/vextrel_instruments.h"
#include "kernels/vextrel/vextrel_store.h"

namespace {

// The one point of a circle, an arc or a filled arc (its centre) or of a text (its position);
// null for the other kinds.
const VertexEntry* SinglePoint(uint32_t type, const void* r) {
  switch (type) {
    // Each cast relies on type having been stored together with its record; a mismatch would read
    // the wrong layout. The pointer aims into the record itself, so it lasts only as long as that
    // record.
    case kObjectCircle: return &static_cast<const CircleRecord*>(r)->center;
    case kObjectArc: return &static_cast<const ArcRecord*>(r)->center;
    case kObjectFilledArc: return &static_cast<const FilledArcRecord*>(r)->center;
    case kObjectText: return &static_cast<const TextRecord*>(r)->position;
    default: return nullptr;   // ObjectAdd stores known kinds only
  }
}

// Calls visit(x, y) for every object's points, each once (corners, vertices, centres and text
// positions), in the order of the objects, until visit returns false.
template <class Visit>
void VisitPoints(const DrawingStore& store, Visit&& visit) {
  // Passes the visitor's answer straight back, so each call below can leave the whole walk, not
  // just the current object, on false.
  auto at = [&visit](const VertexEntry& v) { return visit(v.x, v.y); };
  for (const auto& o : store.objects) {
    const void* r = o->record.data();
    switch (o->type) {
      case kObjectLine:
        if (!at(static_cast<const LineRecord*>(r)->start)) return;
        if (!at(static_cast<const LineRecord*>(r)->end)) return;
        break;
      case kObjectRectangle:
        if (!at(static_cast<const RectangleRecord*>(r)->corner1)) return;
        if (!at(static_cast<const RectangleRecord*>(r)->corner2)) return;
        break;
      case kObjectPolyline:
      case kObjectPolygon:
        // The count comes from the entry's own span, so an object with no vertices adds no point
        // and the walk goes on.
        for (const VertexEntry& v : o->vertices) {
          if (!at(v)) return;
        }
        break;
      default: {
        const VertexEntry* single = SinglePoint(o->type, r);
        // A null here skips the object; only a visitor's false ends the walk.
        if (single != nullptr && !at(*single)) return;
        break;
      }
    }
  }
}

VxExtent ChooseStoreExtent(const DrawingStore& store) {
  // Hands over the walk instead of a list of points, so no vertex is copied here. The lambda holds
  // store by reference and must not outlive this call.
  return VxChooseExtentOver([&store](auto&& visit) { VisitPoints(store, visit); });
}

std::string Result(int32_t result) { return " -> " + std::to_string(result); }

}  // namespace

// The flag is set last: if the choice throws, the old extent and the false flag both stay, and the
// next call tries again. Code that changes the objects has to clear the flag, or the old extent is
// kept.
void VxSettleExtent(DrawingStore& store) {
  if (store.extentSettled) return;
  store.extent = ChooseStoreExtent(store);
  store.extentSettled = true;
}

extern "C" {

VEXTREL_API int32_t NAP_CDECL ViewPrepFirst(DrawingHandle* drawing, int32_t a, int32_t b) {
  int32_t result = kVxNoDrawing;
  if (DrawingStore* store = VxLookupStore(drawing)) {
    // ViewPrepSecond raises the same counter, so one call of each on a fresh store leaves 2. The
    // arguments go only to the log.
    ++store->viewPrepCount;
    result = 1;
  }
  if (VxCallLogOn()) {
    VxLogCall("ViewPrepFirst(" + std::to_string(a) + ", " + std::to_string(b) + ")" +
              Result(result));
  }
  return result;
}

VEXTREL_API int32_t NAP_CDECL ViewPrepSecond(DrawingHandle* drawing, int32_t a) {
  int32_t result = kVxNoDrawing;
  if (DrawingStore* store = VxLookupStore(drawing)) {
    ++store->viewPrepCount;
    result = 1;
  }
  if (VxCallLogOn()) VxLogCall("ViewPrepSecond(" + std::to_string(a) + ")" + Result(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL ViewPrepThird(DrawingHandle* drawing, int32_t a) {
  int32_t result = 1;
  // When this returns true, the drawing is not even looked up and the extent stays as it was; the
  // caller gets whatever result then holds.
  if (!VxTakeForced(kVxOpViewPrepThird, &result)) {
    result = kVxNoDrawing;
    if (DrawingStore* store = VxLookupStore(drawing)) {
      try {
        VxSettleExtent(*store);
        result = 1;
      } catch (const std::bad_alloc&) {
        // Turned into a code here because an exception must not reach a caller across the C
        // interface.
        result = kVxNoMemory;
      }
    }
  }
  if (VxCallLogOn()) VxLogCall("ViewPrepThird(" + std::to_string(a) + ")" + Result(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL ViewPrepPoint(DrawingHandle* drawing, const int32_t* point) {
  int32_t result = kVxNoDrawing;
  if (DrawingStore* store = VxLookupStore(drawing)) {
    // Assumed until the pointer proves usable, so a missing drawing is reported ahead of a null
    // point.
    result = kVxBadArgument;
    if (point != nullptr) {
      store->viewPoint[0] = point[0];
      store->viewPoint[1] = point[1];
      result = 1;
    }
  }
  if (VxCallLogOn()) {
    // Tested again because the log line is written for failed calls too.
    const std::string args =
        point != nullptr ? std::to_string(point[0]) + ", " + std::to_string(point[1]) : "null";
    VxLogCall("ViewPrepPoint(" + args + ")" + Result(result));
  }
  return result;
}

VEXTREL_API int32_t NAP_CDECL PictureSizeAdjust(DrawingHandle* drawing, int32_t sizeMode,
                                                int32_t* width, int32_t* height) {
  int32_t result = kVxNoDrawing;
  if (DrawingStore* store = VxLookupStore(drawing)) {
    result = kVxBadArgument;
    if (width != nullptr && height != nullptr) {
      result = 1;
      // Mode 1 succeeds with both sizes untouched and leaves the extent unsettled.
      if (sizeMode != 1) {
        try {
          VxSettleExtent(*store);
          // Runs after settling, so when memory runs out there the caller's sizes are still the
          // ones passed in.
          VxFitAspect(store->extent, width, height);
        } catch (const std::bad_alloc&) {
          result = kVxNoMemory;
        }
      }
    }
  }
  if (VxCallLogOn()) {
    // Read after the adjustment, so the log shows the final size: mode 1 with 400 by 300 on a live
    // drawing ends in "-> 1 400x300".
    const std::string size = width != nullptr && height != nullptr
                                 ? " " + std::to_string(*width) + "x" + std::to_string(*height)
                                 : "";
    VxLogCall("PictureSizeAdjust(" + std::to_string(sizeMode) + ")" + Result(result) + size);
  }
  return result;
}

// The handle is const, yet the call may settle and cache the extent in the store. The caller's
// extent is written only on success.
VEXTREL_API int32_t NAP_CDECL VxDrawingExtent(const DrawingHandle* drawing, VxExtent* extent) {
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  if (extent == nullptr) return kVxBadArgument;
  try {
    VxSettleExtent(*store);
  } catch (const std::bad_alloc&) {
    return kVxNoMemory;
  }
  *extent = store->extent;
  return 1;
}

}  // extern "C"
