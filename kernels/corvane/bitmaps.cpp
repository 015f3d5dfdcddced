// Bitmaps, their pixel storage, drawing surfaces on them and row copying.
//
// The storage is the painter's own surface: 4 bytes per pixel, 0x00RRGGBB in native order
// (cairo's RGB24), rows top first, stride width × 4 (what cairo gives for RGB24). It is the only
// copy of the picture; RowCopy packs one row at a time into the 24-bit row the host receives.
// Storage and surface records are internal ledger blocks, so leak checks and peak-memory
// figures include them.
//
// Only the fields before `reserved` are touched, so a record of kRenderBitmapBytes is enough on
// every target (pointer fields widen on 64-bit hosts, but they still end well before byte 168).
#include <cstddef>
#include <cstring>

#include "kernels/corvane/corvane_host.h"
#include "kernels/corvane/forced_results.h"
#include "kernels/corvane/ledger.h"
#include "kernels/corvane/row_pack.h"
#include "platform/render_bitmap.h"
#if defined(_WIN32)
#include "kernels/corvane/bitmaps_win.h"   // surfaces are GDI memory DCs there
#endif

namespace {

constexpr int32_t kMaxSide = 32767;
constexpr uint64_t kMaxStorageBytes = 1ull << 30;
constexpr int32_t kBytesPerStoredPixel = 4;
constexpr int32_t kLogPixels = 96;

// RenderBitmap::state bits.
constexpr int32_t kStateRowAccess = 1;  // between RowAccessBegin and RowAccessEnd

static_assert(offsetof(RenderBitmap, reserved) <= static_cast<size_t>(kRenderBitmapBytes),
              "the kernel's fields must fit the filter's record on every target");

#if !defined(_WIN32)
// A surface: the device context handed out, and the bitmap it paints into.
struct SurfaceRecord {
  DeviceContextRecord context;  // first, so the context's address is the record's
  RenderBitmap* owner;          // null once the bitmap's storage is gone
};
#endif

bool IsSetUp(const RenderBitmap* record) {
  return record != nullptr && record->magic == kRenderBitmapMagic;
}

#if !defined(_WIN32)
SurfaceRecord* LiveSurface(void* context) {
  if (context == nullptr || !corvane::LedgerIsLiveInternal(context)) return nullptr;
  auto* surface = static_cast<SurfaceRecord*>(context);
  return surface->context.magic == kDeviceContextMagic ? surface : nullptr;
}
#endif

}  // namespace

extern "C" {

int32_t NAP_CDECL BitmapSetup(RenderBitmap* record, int32_t recordSize, int32_t width,
                              int32_t height, int32_t bitsPerPixel) {
  int32_t forced = 0;
  if (corvane::TakeForcedResult(kCvOpBitmapSetup, &forced) && forced != 1) return forced;
  if (record == nullptr || recordSize < kRenderBitmapBytes) return kCvErrBadRecord;
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide || bitsPerPixel != 24) {
    return kCvErrBadBitmapSize;
  }
  const uint64_t stride = static_cast<uint64_t>(width) * kBytesPerStoredPixel;
  const uint64_t storageBytes = stride * static_cast<uint64_t>(height);
  if (storageBytes > kMaxStorageBytes) return kCvErrBadBitmapSize;
  const uint64_t bytesPerRow = ((24ull * static_cast<uint64_t>(width) + 31) >> 5) * 4;

  // Setting up a record again gives back the storage it had, rather than losing it.
  if (IsSetUp(record) && record->pixels != nullptr) (void)BitmapStorageFree(record);

  record->recordSize = static_cast<uint32_t>(recordSize);
  record->magic = kRenderBitmapMagic;
  record->width = width;
  record->bitsPerPixel = 24;
  record->rowCount = height;
  record->state = 0;
  record->bytesPerRow = static_cast<int32_t>(bytesPerRow);
  record->stride = static_cast<int32_t>(stride);
  record->storageBytes = static_cast<uint32_t>(storageBytes);
  record->pixels = nullptr;
  record->surface = nullptr;
  // hostField52 is the host's: the filter writes it after set-up.
  return 1;
}

int32_t NAP_CDECL BitmapStorageAlloc(RenderBitmap* record, int32_t mode) {
  (void)mode;  // one kind of storage: the painter's surface
  int32_t forced = 0;
  if (corvane::TakeForcedResult(kCvOpBitmapStorageAlloc, &forced) && forced != 1) return forced;
  if (!IsSetUp(record)) return kCvErrBadRecord;
  if (record->pixels != nullptr) return 1;  // already there
  // Zero-filled: black, 0x00000000 in RGB24.
  void* pixels = corvane::LedgerAllocInternal(record->storageBytes, __LINE__);
  if (pixels == nullptr) return kCvErrNoMemory;
  record->pixels = static_cast<uint8_t*>(pixels);
  return 1;
}

int32_t NAP_CDECL BitmapStorageFree(RenderBitmap* record) {
  if (!IsSetUp(record)) return kCvErrBadRecord;
  if (record->pixels == nullptr) return 1;  // freed already, or never allocated
  // A surface still open on the storage loses it rather than painting into freed memory.
#if defined(_WIN32)
  corvane::DetachSurfacesWin(record);
#else
  if (SurfaceRecord* surface = LiveSurface(record->surface)) {
    surface->context.pixels = nullptr;
    surface->owner = nullptr;
  }
  record->surface = nullptr;
#endif
  const bool freed = corvane::LedgerFreeInternal(record->pixels);
  record->pixels = nullptr;
  return freed ? 1 : kCvErrBadBlock;
}

#if !defined(_WIN32)  // Windows: bitmaps_win.cpp
DeviceContext NAP_CDECL SurfaceOpen(RenderBitmap* record) {
  int32_t forced = 0;
  if (corvane::TakeForcedResult(kCvOpSurfaceOpen, &forced) && forced == 0) return nullptr;
  if (!IsSetUp(record) || record->pixels == nullptr) return nullptr;
  auto* surface = static_cast<SurfaceRecord*>(
      corvane::LedgerAllocInternal(sizeof(SurfaceRecord), __LINE__));
  if (surface == nullptr) return nullptr;
  surface->context.magic = kDeviceContextMagic;
  surface->context.pixels = record->pixels;
  surface->context.width = record->width;
  surface->context.height = record->rowCount;
  surface->context.stride = record->stride;
  surface->context.logPixelsX = kLogPixels;
  surface->owner = record;
  record->surface = &surface->context;
  return &surface->context;
}

int32_t NAP_CDECL SurfaceClose(DeviceContext context) {
  SurfaceRecord* surface = LiveSurface(context);
  if (surface == nullptr) return kCvErrBadHandle;
  if (surface->owner != nullptr && surface->owner->surface == &surface->context) {
    surface->owner->surface = nullptr;
  }
  surface->context.magic = 0;
  (void)corvane::LedgerFreeInternal(surface);  // known live: checked above
  return 1;
}
#endif

int32_t NAP_CDECL BitmapPrepare(RenderBitmap* record, int32_t mode) {
  // The storage is already what the painter draws into; nothing to convert.
  (void)record;
  (void)mode;
  return 1;
}

int32_t NAP_CDECL RowAccessBegin(RenderBitmap* record) {
  if (!IsSetUp(record)) return kCvErrBadRecord;
  if (record->pixels == nullptr) return kCvErrNoStorage;
  record->state |= kStateRowAccess;
  return 1;
}

int32_t NAP_CDECL RowCopy(RenderBitmap* record, void* buffer, int32_t row, int32_t byteCount) {
  if (!IsSetUp(record)) return kCvErrBadRecord;
  if (record->pixels == nullptr) return kCvErrNoStorage;
  if (row < 0 || row >= record->rowCount || buffer == nullptr || byteCount < 0) {
    return kCvErrBadRow;
  }
  // Rows count from the bottom, as in a device-independent bitmap; the storage is top first.
  const uint8_t* source =
      record->pixels + static_cast<size_t>(record->rowCount - 1 - row) * record->stride;
  auto* out = static_cast<uint8_t*>(buffer);
  const uint32_t limit = static_cast<uint32_t>(byteCount < record->bytesPerRow ? byteCount
                                                                             : record->bytesPerRow);
  const uint32_t wholePixels = limit / 3 < static_cast<uint32_t>(record->width)
                                   ? limit / 3
                                   : static_cast<uint32_t>(record->width);
  corvane::BestRowPack()(source, out, wholePixels);
  uint32_t done = wholePixels * 3;
  if (wholePixels < static_cast<uint32_t>(record->width) && done < limit) {
    // The count ends inside a pixel: as many of its bytes as fit.
    uint32_t pixel;
    std::memcpy(&pixel, source + static_cast<size_t>(wholePixels) * kBytesPerStoredPixel,
                sizeof(pixel));
    const uint8_t rgb[3] = {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                            static_cast<uint8_t>(pixel)};
    for (uint32_t i = 0; done < limit && i < 3; ++i) out[done++] = rgb[i];
  }
  if (done < limit) std::memset(out + done, 0, limit - done);  // row padding
  return 1;
}

int32_t NAP_CDECL RowAccessEnd(RenderBitmap* record) {
  if (!IsSetUp(record)) return kCvErrBadRecord;
  record->state &= ~kStateRowAccess;
  return 1;
}

}  // extern "C"
