// Drawing surfaces on Windows. SurfaceOpen hands out a GDI memory device context with a
// bottom-up 32-bit DIB section selected into it, so that the GDI painter (or any host code)
// draws into the bitmap with plain GDI calls.
//
// The bitmap's storage stays the one copy of the picture that RowCopy reads: the DIB starts as
// a copy of the storage and is copied back when the surface closes. Both hold B, G, R, 0 per
// pixel (0x00RRGGBB, cairo's RGB24 on Linux) with rows of width × 4 bytes; only the row order
// differs: DIB row 0 is the bottom row, the numbering RowCopy uses, storage row 0 the top one.
// The entry that ties a context to its bitmap is an internal ledger block, as on Linux, so leak
// checks see a surface left open; the DIB's own pixels are GDI's.
#if defined(_WIN32)
#include "kernels/corvane/bitmaps_win.h"

#include <windows.h>

#include <cstring>
#include <mutex>

#include "kernels/corvane/corvane_host.h"
#include "kernels/corvane/forced_results.h"
#include "kernels/corvane/ledger.h"

namespace {

struct SurfaceEntry {
  HDC context;            // the memory DC handed out
  HBITMAP dib;            // the DIB section selected into it
  HGDIOBJ previous;       // the DC's bitmap before ours, put back on close
  uint8_t* bits;          // the DIB's pixels, bottom row first
  RenderBitmap* owner;    // the bitmap it paints; null once its storage is gone
  SurfaceEntry* next;     // the list of open surfaces
};

// Open surfaces, looked up by context. Few are open at once (one per raster load).
std::mutex& SurfaceMutex() {
  static auto* m = new std::mutex;
  return *m;
}
SurfaceEntry* gSurfaces = nullptr;   // guarded by SurfaceMutex

// Copies between top-first storage and the bottom-up DIB of the same size.
void CopyRows(const RenderBitmap* record, uint8_t* dib, bool toDib) {
  const size_t stride = static_cast<size_t>(record->stride);
  for (int32_t y = 0; y < record->rowCount; ++y) {
    uint8_t* stored = record->pixels + static_cast<size_t>(y) * stride;
    uint8_t* shown = dib + static_cast<size_t>(record->rowCount - 1 - y) * stride;
    if (toDib) {
      std::memcpy(shown, stored, stride);
    } else {
      std::memcpy(stored, shown, stride);
    }
  }
}

}  // namespace

namespace corvane {

void DetachSurfacesWin(RenderBitmap* record) {
  std::lock_guard<std::mutex> lock(SurfaceMutex());
  for (SurfaceEntry* s = gSurfaces; s != nullptr; s = s->next) {
    if (s->owner == record) s->owner = nullptr;
  }
  record->surface = nullptr;
}

}  // namespace corvane

extern "C" {

DeviceContext NAP_CDECL SurfaceOpen(RenderBitmap* record) {
  int32_t forced = 0;
  if (corvane::TakeForcedResult(kCvOpSurfaceOpen, &forced) && forced == 0) return nullptr;
  if (record == nullptr || record->magic != kRenderBitmapMagic || record->pixels == nullptr) {
    return nullptr;
  }
  // The storage's stride is width × 4, exactly a 32-bit DIB row: one copy per row suffices.
  if (record->stride != record->width * 4) return nullptr;
  auto* entry = static_cast<SurfaceEntry*>(
      corvane::LedgerAllocInternal(sizeof(SurfaceEntry), __LINE__));
  if (entry == nullptr) return nullptr;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = record->width;
  info.bmiHeader.biHeight = record->rowCount;   // positive: bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC context = CreateCompatibleDC(nullptr);
  HBITMAP dib = context != nullptr
                    ? CreateDIBSection(context, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                    : nullptr;
  if (dib == nullptr || bits == nullptr) {
    if (dib != nullptr) DeleteObject(dib);
    if (context != nullptr) DeleteDC(context);
    (void)corvane::LedgerFreeInternal(entry);   // just allocated: live
    return nullptr;
  }
  CopyRows(record, static_cast<uint8_t*>(bits), true);
  entry->context = context;
  entry->dib = dib;
  entry->previous = SelectObject(context, dib);
  entry->bits = static_cast<uint8_t*>(bits);
  entry->owner = record;
  {
    std::lock_guard<std::mutex> lock(SurfaceMutex());
    entry->next = gSurfaces;
    gSurfaces = entry;
  }
  record->surface = context;
  return context;
}

int32_t NAP_CDECL SurfaceClose(DeviceContext context) {
  SurfaceEntry* entry = nullptr;
  {
    std::lock_guard<std::mutex> lock(SurfaceMutex());
    for (SurfaceEntry** link = &gSurfaces; *link != nullptr; link = &(*link)->next) {
      if ((*link)->context == context) {
        entry = *link;
        *link = entry->next;
        break;
      }
    }
  }
  if (entry == nullptr || context == nullptr) return kCvErrBadHandle;
  GdiFlush();   // GDI may batch calls: the DIB must be complete before it is read
  if (RenderBitmap* owner = entry->owner) {
    CopyRows(owner, entry->bits, false);
    if (owner->surface == context) owner->surface = nullptr;
  }
  SelectObject(context, entry->previous);
  DeleteObject(entry->dib);
  DeleteDC(context);
  (void)corvane::LedgerFreeInternal(entry);   // unlinked above: live until now
  return 1;
}

}  // extern "C"
#endif  // _WIN32
