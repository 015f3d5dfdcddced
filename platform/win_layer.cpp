// Our stand-ins for GDI's GetDeviceCaps and USER's SetRect where there is no Windows.
#include "platform/win_layer.h"

#if !defined(_WIN32)
int GetDeviceCaps(DeviceContext context, int index) {
  if (context == nullptr || index != LOGPIXELSX) return 0;
  return context->logPixelsX;
}

int SetRect(NapRect* rect, int left, int top, int right, int bottom) {
  if (rect == nullptr) return 0;
  rect->left = left;
  rect->top = top;
  rect->right = right;
  rect->bottom = bottom;
  return 1;
}
#endif
