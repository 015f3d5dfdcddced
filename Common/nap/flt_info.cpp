// fltInfo: accepts a file by its ".nap" name and reports the picture a load will give.
// The parse result is not reported: a ".nap" file that cannot be read still gets a
// PictureInfo of the requested or default size.
#include "Common/NAPParser/parse_nap.h"
#include "Common/nap/load_common.h"
#include "Common/nap/nap_filter.h"
#include "Common/nap/nap_memory.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

namespace {

constexpr int32_t kDefaultSide = 400;
constexpr int32_t kBitsPerPixel = 24;

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

// True when the text from the last '.' of name to its end is ".nap" in any letter case.
bool HasNapExtension(const char16_t* name) {
  if (name == nullptr) return false;
  const char16_t* dot = nullptr;
  for (const char16_t* p = name; *p != 0; ++p) {
    if (*p == u'.') dot = p;
  }
  if (dot == nullptr) return false;
  constexpr char16_t kExtension[] = u".nap";
  for (int i = 0; i < 4; ++i) {
    if (AsciiLower(dot[i]) != kExtension[i]) return false;
  }
  return dot[4] == 0;
}

// Rows padded to a multiple of 4 bytes; unsigned 32-bit arithmetic, as hosts compute it.
uint32_t ImageSize(int32_t bitsPerPixel, int32_t width, int32_t height) {
  const uint32_t rowBytes =
      ((static_cast<uint32_t>(bitsPerPixel) * static_cast<uint32_t>(width) + 31u) >> 5) * 4u;
  return rowBytes * static_cast<uint32_t>(height);
}

void FillPictureInfo(const InfoRequest* request, int32_t width, int32_t height) {
  PictureInfo* info = request->info;
  if (info == nullptr) return;
  info->format = kNapFormatCode;
  info->flag1092 = 1;
  info->flag1096 = 1;
  info->bitsPerPixel = kBitsPerPixel;
  info->width = width;
  info->height = height;
  if (request->options != nullptr) {
    info->option4 = request->options->value4;
    info->option8 = request->options->value8;
  }
  info->imageSize = ImageSize(info->bitsPerPixel, info->width, info->height);
}

}  // namespace

extern "C" int32_t NAP_CDECL fltInfo(InfoRequest* request) {
  if (request == nullptr || !HasNapExtension(request->fileName)) return kNapBadRequest;

  NapContext* ctx = NewDrawingState();
  if (ctx == nullptr) return kNapNoMemory;
  const int32_t settled = SettleDrawing(ctx, request->drawing);
  if (settled != kNapOk) {
    NAP_FREE(ctx);
    return settled;
  }
  if (ctx->ownsDrawing == 1) (void)DrawingAfterInit(ctx->drawing);   // no result to act on

  (void)ParseNap(request->fileHandle, ctx);   // the picture information does not depend on it
  (void)RunViewCalls(ctx->drawing);

  int32_t width = request->width < 1 ? kDefaultSide : request->width;
  int32_t height = request->height < 1 ? kDefaultSide : request->height;
  if (request->sizeMode != 1) {
    (void)PictureSizeAdjust(ctx->drawing, request->sizeMode, &width, &height);
  }
  FillPictureInfo(request, width, height);

  ReleaseOwnDrawing(ctx);
  if (ctx->colorMap != nullptr) NAP_FREE(ctx->colorMap);
  NAP_FREE(ctx);
  return kNapOk;
}
