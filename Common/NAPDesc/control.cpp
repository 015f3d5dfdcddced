// Control and attribute instructions: RESET, DOMAIN with its logical pel size, TEXT, TEXTURE
// and FIELD. They draw nothing; they set the operand lengths, the pen width, the line style,
// the character field and the current point that later instructions use.
#include <cmath>

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/nap_bytes.h"
#include "Common/nap_status.h"
#include "platform/corvane.h"
#include "platform/win_layer.h"

namespace {


// The screen's horizontal logical pixels per inch, asked afresh on every DOMAIN.
int32_t ScreenDpi() {
  DeviceContext screen = ScreenContextGet(nullptr, __LINE__, u"NAPDesc");
  const int32_t dpi = GetDeviceCaps(screen, LOGPIXELSX);
  // Releasing the screen context cannot fail in a way that changes the width.
  (void)ScreenContextRelease(nullptr, screen, __LINE__, u"NAPDesc");
  return dpi;
}

// ceil((dpi / 72) * dx) in double precision, quotient first; wrapped into int32 (it stays far
// inside the range for any real screen).
int32_t PenWidthFor(int32_t dpi, int32_t dx) {
  return TruncateToInt32(std::ceil((static_cast<double>(dpi) / 72.0) * static_cast<double>(dx)));
}

}  // namespace

// RESET restores nothing: every attribute keeps its value. Its operands are passed over.
int32_t PdiReset(uint8_t, NapContext*) { return kNapOk; }

int32_t PdiDomain(uint8_t firstOperand, NapContext* ctx) {
  ctx->singleValueLength = (firstOperand & 3) + 1;
  ctx->multiValueLength = ((firstOperand >> 2) & 7) + 1;
  return kNapOk;
}

// Called with readPosition on DOMAIN's first operand byte; the driver adds nothing afterwards.
// A whole operand leaves readPosition on its last byte; a short one (1 <= count < L) on the
// last pel byte present, so that the instruction after it is still dispatched; none leaves it
// where it is and moves the current point to (0, 0). -1 when the scratch operand cannot be
// allocated (pen and read position unchanged).
int32_t LogicalPelSize(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t dpi = ScreenDpi();
  const int32_t count = CountOperands(in, bytes);
  const int32_t len = ctx->multiValueLength;
  if (count >= len) {
    (void)DecodeMultiValue(in, bytes, ctx);   // always 1
    ctx->penWidth = PenWidthFor(dpi, ctx->deltaX);
    ctx->penWidthMode = 1;
    return kNapOk;
  }
  if (count == 0) {
    ctx->currentX = 0;
    ctx->currentY = 0;
    return kNapOk;
  }
  // The bytes present are the most significant ones; the missing low digits read as 0.
  auto* scratch = static_cast<uint8_t*>(NAPDESC_ALLOC(static_cast<uint32_t>(len) + 1, 1));
  if (scratch == nullptr) return kNapNoMemory;
  CopyShortOperand(in, bytes, count, len, scratch);
  DecodeMultiValueBytes(scratch, len, ctx);
  const int32_t width = PenWidthFor(dpi, ctx->deltaX);
  ctx->penWidth = width < 0 ? 1 : width;
  ctx->penWidthMode = 1;
  NAPDESC_FREE(scratch);
  in->readPosition += static_cast<uint32_t>(count);
  return kNapOk;
}

// Sets the alignment from the first operand byte, steps over two bytes whatever they are, and
// takes the character field from the next operand if a whole one follows. readPosition ends
// on the last byte consumed (the second step byte, or the field's last byte). Always 1.
int32_t PdiText(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const uint8_t first = ByteAt(in, bytes, uint64_t{in->readPosition} + 1);
  static constexpr int32_t kAlignment[4] = {0, 1, 0, 4};
  ctx->text->alignment = kAlignment[(first >> 2) & 3];
  in->readPosition += 2;
  if (CountOperands(in, bytes) < ctx->multiValueLength) return kNapOk;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  ctx->text->charWidth = ctx->deltaX;
  ctx->text->charHeight = ctx->deltaY;
  return kNapOk;
}

int32_t PdiTexture(uint8_t firstOperand, NapContext* ctx) {
  // Our pen styles number dash and dot the other way round from the operand.
  static constexpr int32_t kLineStyle[4] = {0, 2, 1, 3};
  ctx->lineStyle = kLineStyle[firstOperand & 3];
  return kNapOk;
}

// Field origin and size: the current point goes to the origin's x and one character height
// below the field's top edge. Needs two whole operands; with fewer it changes nothing,
// consumes nothing and returns -506, so the instruction after it is still dispatched.
int32_t PdiField(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  if (CountOperands(in, bytes) < 2 * ctx->multiValueLength) return kNapNoOperands;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1
  const int32_t y0 = ctx->deltaY;
  ctx->currentX = ctx->deltaX;
  ctx->currentY = y0;
  (void)DecodeMultiValue(in, bytes, ctx);
  ctx->currentY = TruncateToInt32(static_cast<double>(y0) + static_cast<double>(ctx->deltaY) -
                                  ctx->text->charHeight);
  return kNapOk;
}
