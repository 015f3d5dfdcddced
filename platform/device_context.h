// The device context that SurfaceOpen hands out and DrawingPaint paints through.
//
// On Windows it is a GDI HDC. Elsewhere it is our own small record: the pixels of a bitmap's
// storage, 4 bytes per pixel (0x00RRGGBB in native byte order, cairo's RGB24), rows top first.
#pragma once

#include "platform/nap_platform.h"

#if defined(_WIN32)
#include <windows.h>
using DeviceContext = HDC;
#else
constexpr uint32_t kDeviceContextMagic = 0x44435658u;   // "XVCD"
constexpr uint32_t kScreenContextMagic = 0x53435658u;   // "XVCS": a screen, no pixels

struct DeviceContextRecord {
  uint32_t magic;        // kDeviceContextMagic or kScreenContextMagic
  uint8_t* pixels;       // first byte of the top row; null for a screen context
  int32_t width;         // pixels, 1..32767
  int32_t height;        // pixels, 1..32767
  int32_t stride;        // bytes from one row to the next, a multiple of 4
  int32_t logPixelsX;    // logical pixels per inch (96)
};
using DeviceContext = DeviceContextRecord*;
#endif
