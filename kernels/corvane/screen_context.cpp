// The screen's device context: one immutable record shared by every caller, so that getting
// and releasing it needs no allocation and no lock. It carries no pixels; GetDeviceCaps reads
// logPixelsX from it.
#include "kernels/corvane/corvane_host.h"

namespace {

constexpr int32_t kScreenLogPixels = 96;

// Never written after start-up; DeviceContext is a non-const pointer by its definition.
DeviceContextRecord gScreenContext = {kScreenContextMagic, nullptr, 0, 0, 0, kScreenLogPixels};

}  // namespace

extern "C" {

DeviceContext NAP_CDECL ScreenContextGet(void* window, int32_t line, const char16_t* module) {
  (void)window;  // every window shows on the one screen
  (void)line;
  (void)module;
  return &gScreenContext;
}

int32_t NAP_CDECL ScreenContextRelease(void* window, DeviceContext context, int32_t line,
                                       const char16_t* module) {
  (void)window;
  (void)line;
  (void)module;
  return context == &gScreenContext ? 1 : kCvErrBadHandle;
}

}  // extern "C"
