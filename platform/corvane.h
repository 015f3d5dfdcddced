// Operations of the imaging kernel (Corvane): memory blocks, reading the host's file, bitmap
// set-up and storage, a drawing surface on a bitmap, row copying and the screen context.
//
// C linkage; the ordinal of each operation is noted for the Windows build, which imports them
// by ordinal. Line and module only tag a call (the module is 16-bit text).
#pragma once

#include "platform/device_context.h"
#include "platform/host_records.h"
#include "platform/nap_platform.h"

#if defined(_WIN32) && defined(CORVANE_BUILDING)
#define CORVANE_API NAP_EXPORT
#elif defined(_WIN32)
#define CORVANE_API NAP_IMPORT
#else
#define CORVANE_API NAP_EXPORT
#endif

struct RenderBitmap;  // platform/render_bitmap.h

constexpr int32_t kSeekStart = 0;
constexpr int32_t kSeekEnd = 2;
constexpr int32_t kReadHandleBufferSize = 32768;  // the arguments the filter passes to
constexpr int32_t kReadHandleFlags = 256;         // ReadHandleOpen

extern "C" {

// Memory blocks.
CORVANE_API void* NAP_CDECL BlockAlloc(uint32_t count, uint32_t elementSize, int32_t line,
                                       const char16_t* module);                        // 135
CORVANE_API int32_t NAP_CDECL BlockFree(void* block, int32_t line,
                                        const char16_t* module);                       // 137
CORVANE_API void* NAP_CDECL BlockResize(void* block, uint32_t newSize, int32_t line,
                                        const char16_t* module);                       // 138
CORVANE_API int32_t NAP_CDECL BlockFill(void* address, int32_t value, uint32_t count); // 146

// Files: FileSeek and FileRead take a host file handle or a read handle alike.
CORVANE_API FileHandle NAP_CDECL ReadHandleOpen(FileHandle hostFile, int32_t bufferSize,
                                                int32_t flags);                        // 184
CORVANE_API int32_t NAP_CDECL ReadHandleClose(FileHandle readHandle);                  // 183
CORVANE_API uint32_t NAP_CDECL FileSeek(FileHandle file, int32_t offset,
                                        int32_t origin);                               // 187
CORVANE_API uint32_t NAP_CDECL FileRead(FileHandle file, void* buffer,
                                        uint32_t count);                               // 185

// Bitmaps.
CORVANE_API int32_t NAP_CDECL BitmapSetup(RenderBitmap* record, int32_t recordSize,
                                          int32_t width, int32_t height,
                                          int32_t bitsPerPixel);                       // 116
CORVANE_API int32_t NAP_CDECL BitmapStorageAlloc(RenderBitmap* record, int32_t mode);  // 2
CORVANE_API int32_t NAP_CDECL BitmapStorageFree(RenderBitmap* record);                 // 67
CORVANE_API DeviceContext NAP_CDECL SurfaceOpen(RenderBitmap* record);                 // 45
CORVANE_API int32_t NAP_CDECL SurfaceClose(DeviceContext context);                     // 52
CORVANE_API int32_t NAP_CDECL BitmapPrepare(RenderBitmap* record, int32_t mode);       // 61
CORVANE_API int32_t NAP_CDECL RowAccessBegin(RenderBitmap* record);                    // 1
CORVANE_API int32_t NAP_CDECL RowCopy(RenderBitmap* record, void* buffer, int32_t row,
                                      int32_t byteCount);                              // 79
CORVANE_API int32_t NAP_CDECL RowAccessEnd(RenderBitmap* record);                      // 190

// The screen's device context, for GetDeviceCaps.
CORVANE_API DeviceContext NAP_CDECL ScreenContextGet(void* window, int32_t line,
                                                     const char16_t* module);          // 320
CORVANE_API int32_t NAP_CDECL ScreenContextRelease(void* window, DeviceContext context,
                                                   int32_t line,
                                                   const char16_t* module);            // 332

}  // extern "C"
