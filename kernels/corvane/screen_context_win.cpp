// The screen's device context on Windows: the real screen DC of GDI, which GetDeviceCaps reads
// (wine and Windows at 100 % scaling report 96 logical pixels per inch).
#if defined(_WIN32)
#include <windows.h>

#include "kernels/corvane/corvane_host.h"

extern "C" {

DeviceContext NAP_CDECL ScreenContextGet(void* window, int32_t line, const char16_t* module) {
  (void)line;
  (void)module;
  return GetDC(static_cast<HWND>(window));   // window 0: the whole screen
}

int32_t NAP_CDECL ScreenContextRelease(void* window, DeviceContext context, int32_t line,
                                       const char16_t* module) {
  (void)line;
  (void)module;
  if (context == nullptr) return kCvErrBadHandle;
  return ReleaseDC(static_cast<HWND>(window), context) == 1 ? 1 : kCvErrBadHandle;
}

}  // extern "C"
#endif  // _WIN32
