// The two Windows calls the filter makes, GetDeviceCaps(LOGPIXELSX) and SetRect.
//
// On Windows these are the real GDI and USER functions; elsewhere a small layer of ours with
// the same names and meaning, on our own DeviceContext.
#pragma once

#include "platform/device_context.h"

#if defined(_WIN32)
#include <windows.h>
using NapRect = RECT;
#else
struct NapRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
constexpr int LOGPIXELSX = 88;

// The screen's horizontal logical pixels per inch for LOGPIXELSX (96); 0 for other indexes
// or a missing context.
int GetDeviceCaps(DeviceContext context, int index);
// Sets the four sides; 0 when rect is null.
int SetRect(NapRect* rect, int left, int top, int right, int bottom);
#endif
