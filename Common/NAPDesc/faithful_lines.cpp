// LINE and SET & LINE, ABS and REL, in the faithful reading. A LINE without any operand byte
// is read as one operand of zeros, as PP3 reads it: LINE REL draws the pel at the drawing point
// (the dot of a full stop drawn so), LINE ABS a line from it to (0, 0); the standard gives a
// LINE at least one operand. SET & LINE ABS and SET & LINE REL: the instruction's operand set is
// a point and a line end (absolute, or a displacement from the point); further operands
// repeat the instruction, so every pair is a line of its own from its own point, as the
// standard repeats an instruction whose operands come again (PP3 draws them so: a probe of
// four and six operands drew two and three separate lines, and pages written for it, graph
// curves and logo outlines, come out whole). A point without its line end only moves the
// drawing point there. The drawing point ends on the last operand's place.
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

int32_t PdiSetLineFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool relative) {
  const int32_t n = CountOperands(in, bytes) / ctx->multiValueLength;
  if (n == 0) return kNapNoOperands;
  int32_t result = kNapOk;
  for (int32_t k = 0; k < n; k += 2) {
    (void)DecodeMultiValue(in, bytes, ctx);   // always 1
    const int32_t x1 = ctx->deltaX;
    const int32_t y1 = ctx->deltaY;
    ctx->currentX = x1;
    ctx->currentY = y1;
    if (k + 1 == n) break;   // a point without its line end
    (void)DecodeMultiValue(in, bytes, ctx);
    ctx->currentX = relative ? WrapToInt32(int64_t{x1} + ctx->deltaX) : ctx->deltaX;
    ctx->currentY = relative ? WrapToInt32(int64_t{y1} + ctx->deltaY) : ctx->deltaY;
    const int32_t r = AddStampedLine(ctx, x1, y1, ctx->currentX, ctx->currentY);
    if (r != kNapOk) result = r;
  }
  return result;
}

int32_t PdiLineFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool relative) {
  if (CountOperands(in, bytes) > 0) {
    return PdiLineListFaithful(in, bytes, ctx, relative);
  }
  const int32_t x = ctx->currentX;
  const int32_t y = ctx->currentY;
  if (!relative) {
    ctx->currentX = 0;
    ctx->currentY = 0;
  }
  return AddStampedLine(ctx, x, y, ctx->currentX, ctx->currentY);
}
