// Operations of the vector kernel (Vextrel): drawing records, layers, object records, the view
// calls, size adjustment and painting. C linkage; ordinals noted for the Windows build.
#pragma once

#include "platform/device_context.h"
#include "platform/nap_platform.h"
#include "platform/win_layer.h"

#if defined(_WIN32) && defined(VEXTREL_BUILDING)
#define VEXTREL_API NAP_EXPORT
#elif defined(_WIN32)
#define VEXTREL_API NAP_IMPORT
#else
#define VEXTREL_API NAP_EXPORT
#endif

struct DrawingStore;   // the kernel's object store behind a drawing
struct NapFinding;     // platform/nap_findings.h
struct LayerRecord;    // one layer of a drawing
using LayerHandle = LayerRecord*;

NAP_PACK_BEGIN

// The vector kernel's 908-byte drawing record. The filter writes viewRect and paintFlag
// before painting; everything else is the kernel's.
struct DrawingHandle {
  uint32_t magic;                  // 0: kDrawingMagic once initialised
  uint32_t reserved4[3];           // 4..15
  NapRect viewRect;                // 16..31: left, top, right, bottom (pixels)
  uint8_t reserved32[468 - 32];    // 32..467
  int32_t paintFlag;               // 468: 1 = anti-aliased painting
  DrawingStore* store;             // 472: the objects, layers and extent (after the fixed
                                   //      fields, so that they stay put on 64-bit hosts)
  uint8_t reserved476[908 - 476];  // 476..907
};

// The record handed to LayerAdd for the default layer.
struct LayerDescriptor {
  uint32_t recordSize;             // 0: 144
  char16_t name[64];               // 4..131: 0-terminated
  uint32_t word132;                // 132: 1 (the kernel's layer flags: only these values are
  uint32_t word136;                // 136: 0  given, so the fields are named after where they
  uint32_t word140;                // 140: 0  lie)
};

NAP_PACK_END

constexpr uint32_t kDrawingMagic = 0x57524458u;   // "XDRW"
constexpr int32_t kDrawingHandleBytes = 908;
constexpr int32_t kLayerDescriptorBytes = 144;

extern "C" {

VEXTREL_API int32_t NAP_CDECL DrawingInit(DrawingHandle* drawing);                     // 109
VEXTREL_API int32_t NAP_CDECL DrawingAfterInit(DrawingHandle* drawing);                // 46
VEXTREL_API int32_t NAP_CDECL DrawingFree(DrawingHandle* drawing);                     // 58
VEXTREL_API int32_t NAP_CDECL LayerAdd(DrawingHandle* drawing,
                                       const LayerDescriptor* descriptor,
                                       LayerHandle* layer, int32_t flags);             // 3
VEXTREL_API int32_t NAP_CDECL LayerSelect(DrawingHandle* drawing,
                                          LayerHandle* layer);                         // 156
// record: one of the object records of platform/object_records.h, zero-filled.
VEXTREL_API int32_t NAP_CDECL ObjectInit(void* record);                                // 110
// Copies the record, and the vertex array or string it points to, into the drawing.
VEXTREL_API int32_t NAP_CDECL ObjectAdd(DrawingHandle* drawing, LayerHandle layer,
                                        uint32_t objectType, const void* record,
                                        int32_t flags);                                // 4
VEXTREL_API int32_t NAP_CDECL ViewPrepFirst(DrawingHandle* drawing, int32_t a,
                                            int32_t b);                                // 177
VEXTREL_API int32_t NAP_CDECL ViewPrepSecond(DrawingHandle* drawing, int32_t a);       // 174
VEXTREL_API int32_t NAP_CDECL ViewPrepThird(DrawingHandle* drawing, int32_t a);        // 159
VEXTREL_API int32_t NAP_CDECL PictureSizeAdjust(DrawingHandle* drawing, int32_t sizeMode,
                                                int32_t* width, int32_t* height);      // 100
VEXTREL_API int32_t NAP_CDECL ViewPrepPoint(DrawingHandle* drawing,
                                            const int32_t* point);                     // 176
VEXTREL_API int32_t NAP_CDECL DrawingPaint(DeviceContext context, DrawingHandle* drawing,
                                           int32_t mode);                              // 154

// The finding store's side for the filter (platform/vextrel_findings.h has the host's).
VEXTREL_API int32_t NAP_CDECL VxFindingsWanted(void);                                  // 210
VEXTREL_API void NAP_CDECL VxFindingsBegin(void);                                      // 211
VEXTREL_API void NAP_CDECL VxFindingPut(const NapFinding* finding);                    // 212

}  // extern "C"
