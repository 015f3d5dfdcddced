// (Placeholder until the object builders land.)
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

int32_t AddLineObject(NapContext*, int32_t, int32_t, int32_t, int32_t) { return kNapOk; }
int32_t AddRectangleObject(NapContext*, int32_t, int32_t, int32_t, int32_t) { return kNapOk; }
int32_t AddPolylineObject(NapContext*) { return kNapOk; }
int32_t AddPolygonObject(NapContext*) { return kNapOk; }
int32_t AddCircleObject(NapContext*, double, double, double) { return kNapOk; }
int32_t AddArcObject(NapContext*) { return kNapOk; }
int32_t AddFilledArcObject(NapContext*) { return kNapOk; }
int32_t AddTextObject(NapContext*, const char16_t*) { return kNapOk; }
uint32_t ColorWord(const NapContext* ctx) {
  return (static_cast<uint32_t>(ctx->blue & 0xFF) << 16) |
         (static_cast<uint32_t>(ctx->green & 0xFF) << 8) | static_cast<uint32_t>(ctx->red & 0xFF);
}
