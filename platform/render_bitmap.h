// RenderBitmap: the imaging kernel's 168-byte bitmap record, allocated by the filter for a
// raster load and set up by BitmapSetup. The filter reads rowCount and bytesPerRow and writes
// hostField52; everything else belongs to the kernel.
#pragma once

#include "platform/nap_platform.h"

NAP_PACK_BEGIN
struct RenderBitmap {
  uint32_t recordSize;       // 0: 168, as handed to BitmapSetup
  uint32_t magic;            // 4: kRenderBitmapMagic once set up
  int32_t width;             // 8: pixels, 1..32767
  int32_t bitsPerPixel;      // 12: 24
  int32_t rowCount;          // 16: rows (the height)
  int32_t state;             // 20: kernel's bitmap state flags
  int32_t bytesPerRow;       // 24: ((24 × width + 31) >> 5) × 4, the packed 24-bit row
  int32_t stride;            // 28: bytes per row of the 4-byte-per-pixel storage
  uint32_t storageBytes;     // 32: size of the storage block
  uint8_t reserved36[16];    // 36..51
  uint32_t hostField52;      // 52: copied from the HostBitmap before storage is allocated
  uint8_t* pixels;           // 56: the storage: painter's surface, top row first
  void* surface;             // 60 (32-bit): the open device context, if any
  uint8_t reserved[168 - 64];
};
NAP_PACK_END

constexpr uint32_t kRenderBitmapMagic = 0x504D4252u;   // "RBMP"
constexpr int32_t kRenderBitmapBytes = 168;
