// Control in the faithful reading: RESET with its operand bits, NSR, CS, DOMAIN's logical
// pel, and POINT, which draws one pel. A screen clear is a rectangle over the displayed part
// of the unit screen, so a picture gets its background.
#include <cmath>

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_drcs.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_text_scroll.h"
#include "Common/NAPDesc/faithful_text_sink.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {


// The character field at power-up, in units: 1/40 by 5/128 of the unit screen; Prodigy's
// pages assume its own 3/128 by 5/128.
void DefaultTextAttributes(NapContext* ctx) {
  if (ctx->text == nullptr) return;
  ctx->text->charWidth = ctx->faithful->prodigy == 1 ? kUnitScreen * 3.0 / 128.0
                                                     : kUnitScreen / 40.0;
  ctx->text->charHeight = kUnitScreen * 5.0 / 128.0;
  ctx->text->alignment = 0;
  FaithfulTextDefaults(&ctx->faithful->text);
}

// The cursor's home: the top left character field of the display.
void HomeCursor(NapContext* ctx) {
  const double height = ctx->text != nullptr ? ctx->text->charHeight : 0.0;
  ctx->currentX = 0;
  ctx->currentY = TruncateToInt32(kDisplayHeight - height);
}

// DOMAIN's defaults: one-byte single values, three-byte multi-values, the smallest pel.
void DefaultDomain(NapContext* ctx) {
  ctx->singleValueLength = 1;
  ctx->multiValueLength = 3;
  ctx->faithful->pelX = 0;
  ctx->faithful->pelY = 0;
  NotePelPen(ctx);
}

// RESET's colour bits (b3 b2 of its first byte).
void ResetColor(NapContext* ctx, int32_t bits) {
  FaithfulState* s = ctx->faithful;
  if (bits == 0) return;
  LoadDefaultMap(s);
  if (bits == 1) {
    s->colorMode = 0;
    SelectDirectColor(s, {255, 255, 255});
  } else if (bits == 3 || s->colorMode == 0) {
    s->colorMode = 1;
    s->foreground = NominalWhite(s);
  }
  ApplyDrawingColor(ctx);
}

// RESET's screen bits (b6 b5 b4): 1 and 7 clear the display to nominal black; 2, 5 and 6 to
// the drawing colour; 3 and 4 concern only a border, which this picture has not.
int32_t ResetScreen(NapContext* ctx, int32_t bits) {
  if (bits != 1 && bits != 7 && bits != 2 && bits != 5 && bits != 6) return kNapOk;
  ForgetScrolledText(ctx);
  const RgbColor black = EntryColor(ctx, kNominalBlack);
  const RgbColor drawing = {static_cast<uint8_t>(ctx->red), static_cast<uint8_t>(ctx->green),
                            static_cast<uint8_t>(ctx->blue)};
  const int32_t result = AddScreenClearObject(ctx, bits == 1 || bits == 7 ? black : drawing);
  EmitTextClear(ctx);   // after the clear's object, so that it falls in the frame it starts
  return result;
}

// C0 and C1 controls, which act wherever they stand.
bool IsControl(uint8_t b) { return b <= 0x1F || (b >= 0x80 && b <= 0x9F); }

bool IsPositionByte(uint8_t b) { return b >= 0x40 && b <= 0x7F; }

}  // namespace

void NotePelPen(NapContext* ctx) {
  // The painter's mode-1 width is 3/4 of a unit per step (the compatible reading scales the
  // pel by 96/72), so a width of u units is 4u/3 steps.
  FaithfulState* s = ctx->faithful;
  const int32_t px = s->pelX < 0 ? -s->pelX : s->pelX;
  const int32_t py = s->pelY < 0 ? -s->pelY : s->pelY;
  const double side = px > py ? px : py;
  double outline = side;
  double fill = side;
  if (ctx->rasterWidth > 0 && side > 0) {
    const double unitsPerPixel = static_cast<double>(kUnitScreen) / ctx->rasterWidth;
    const double pixels = PelPixels(static_cast<int32_t>(side), ctx->rasterWidth, kUnitScreen);
    outline = pixels * unitsPerPixel;
    fill = (pixels < 2 ? 0 : pixels) * unitsPerPixel;
  }
  s->outlinePen = TruncateToInt32(std::floor(outline * 4.0 / 3.0 + 0.5));
  s->fillPen = TruncateToInt32(std::floor(fill * 4.0 / 3.0 + 0.5));
  ctx->penWidth = s->outlinePen;
  ctx->penWidthMode = 1;
}

void FaithfulDefaults(NapContext* ctx) {
  FaithfulTextPowerUp(&ctx->faithful->text);
  DefaultTextAttributes(ctx);
  CursorPowerUp(ctx);
  NotePelPen(ctx);
  ApplyDrawingColor(ctx);
}

// Actions in the standard's order: DOMAIN, colour, screen, then the second byte's text and
// texture attributes, blinking, the macros and the DRCS characters. Protection has nothing to
// reset here.
// readPosition on the last of the (at most two) bytes read. The screen clear's result, else 1.
int32_t PdiResetFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t count = CountOperands(in, bytes);
  const uint8_t first = FixedByte(in, bytes, count, 1);
  const uint8_t second = FixedByte(in, bytes, count, 2);
  if ((first & 0x01) != 0) DefaultDomain(ctx);
  ResetColor(ctx, (first >> 1) & 3);
  const int32_t cleared = ResetScreen(ctx, (first >> 3) & 7);
  if ((second & 0x01) != 0) {
    DefaultTextAttributes(ctx);
    HomeCursor(ctx);
  }
  if ((second & 0x02) != 0) ctx->faithful->blinkCount = 0;   // every blink stopped
  if ((second & 0x08) != 0) {
    ctx->lineStyle = 0;
    ctx->faithful->fillPattern = 0;
    ctx->faithful->highlight = 0;
    ctx->faithful->maskWidth = kUnitScreen / 40;
    ctx->faithful->maskHeight = kUnitScreen * 5 / 128;
  }
  if ((second & 0x10) != 0) DeleteAllMacros(ctx);
  if ((second & 0x20) != 0) DeleteAllDrcs(ctx);
  in->readPosition += static_cast<uint32_t>(count < 2 ? count : 2);
  return cleared;
}

// The fill pattern in bits b6 b5 b4 of the first byte, highlight in b3; the line texture as
// ever. A following mask size is read by PdiTextureWithMask. Always 1.
int32_t PdiTextureFaithful(uint8_t firstOperand, NapContext* ctx) {
  (void)PdiTexture(firstOperand, ctx);   // always 1
  const bool operand = firstOperand >= 0x40;
  ctx->faithful->fillPattern = operand ? (firstOperand >> 3) & 7 : 0;
  ctx->faithful->highlight = operand ? (firstOperand >> 2) & 1 : 0;
  return kNapOk;
}

// NSR: DOMAIN, text attributes, textures and colour mode 0 back to their defaults; the map is
// kept. The two bytes after it are its row and column, taken whatever they are unless one is
// a control (which acts as itself): from 0x40-0x7F they place the cursor from the top left,
// any others leave it home. A period terminal took them so: a picture opcode and its operand
// right after NSR were swallowed, not drawn. After an SO, NSR reopens the file's coding: its
// G0 in GL is read as characters, and a picture opcode in GR marks 8-bit coding. Always 1.
int32_t PdiNonSelectiveReset(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  FaithfulTextPowerUp(&ctx->faithful->text);
  DefaultDomain(ctx);
  DefaultTextAttributes(ctx);
  ctx->lineStyle = 0;
  ctx->faithful->fillPattern = 0;
  ctx->faithful->highlight = 0;
  ctx->faithful->colorMode = 0;
  SelectDirectColor(ctx->faithful, {255, 255, 255});
  ApplyDrawingColor(ctx);
  HomeCursor(ctx);
  if (in->glText == -1) in->glText = kCodingReopened;
  const uint64_t at = uint64_t{in->readPosition} + 1;
  const uint8_t row = ByteAt(in, bytes, at);
  const uint8_t column = ByteAt(in, bytes, at + 1);
  if (!HasByte(in, at + 1) || IsControl(row) || IsControl(column)) return kNapOk;
  if (IsPositionByte(row) && IsPositionByte(column)) {
    const double w = ctx->text != nullptr ? ctx->text->charWidth : 0.0;
    const double h = ctx->text != nullptr ? ctx->text->charHeight : 0.0;
    ctx->currentX = TruncateToInt32((column - 0x40) * w);
    ctx->currentY = TruncateToInt32(kDisplayHeight - (row - 0x40 + 1) * h);
  }
  in->readPosition += 2;
  return kNapOk;
}

// CS: the display cleared to nominal black (mode 2: to the background entry), the cursor
// home. The clear's result.
int32_t PdiClearScreen(NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  const int32_t e = s->colorMode == 2 ? s->background : kNominalBlack;
  HomeCursor(ctx);
  ForgetScrolledText(ctx);
  const int32_t result = AddScreenClearObject(ctx, EntryColor(ctx, e));
  EmitTextClear(ctx);
  return result;
}

// DOMAIN's logical pel, called as LogicalPelSize is (readPosition on DOMAIN's first operand
// byte). A short operand has zeros for its missing bytes; none at all is the smallest pel.
// Always 1.
int32_t FaithfulPelSize(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t count = CountOperands(in, bytes);
  const int32_t len = ctx->multiValueLength;
  const int32_t taken = count < len ? count : len;
  uint8_t operand[8] = {};   // len <= 8
  CopyShortOperand(in, bytes, taken, len, operand);
  DecodeMultiValueBytes(operand, len, ctx);
  ctx->faithful->pelX = ctx->deltaX;
  ctx->faithful->pelY = ctx->deltaY;
  NotePelPen(ctx);
  in->readPosition += static_cast<uint32_t>(taken);
  return kNapOk;
}

// POINT SET ABS/REL and POINT ABS/REL: for each whole operand, move there (or by it), and for
// POINT draw one pel. The last failing result, 1, or -506 without a whole operand.
int32_t PdiPointFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool relative,
                         bool draw) {
  const int32_t n = CountOperands(in, bytes) / ctx->multiValueLength;
  if (n == 0) return kNapNoOperands;
  int32_t result = kNapOk;
  for (int32_t i = 0; i < n; ++i) {
    (void)DecodeMultiValue(in, bytes, ctx);   // always 1
    ctx->currentX = relative ? WrapToInt32(int64_t{ctx->currentX} + ctx->deltaX) : ctx->deltaX;
    ctx->currentY = relative ? WrapToInt32(int64_t{ctx->currentY} + ctx->deltaY) : ctx->deltaY;
    const int32_t r = draw ? AddPelObject(ctx, ctx->currentX, ctx->currentY) : kNapOk;
    if (r != kNapOk) result = r;
  }
  return result;
}
