// Recording the fill patterns A to D from DEF TEXTURE bodies, and TEXTURE's mask size
// (faithful_pattern.h).
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/diagnostics.h"

#include <cmath>

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_status.h"

namespace {

// Cells of side pel (units of the mask's unit screen) across a side of span (of longer).
int32_t CellsAcross(double span, double longer, int32_t pel) {
  // A pel of 0 counts as one unit, which keeps the division below finite; the sign only gives a
  // direction, so it is dropped.
  const double side = pel == 0 ? 1.0 : std::fabs(static_cast<double>(pel));
  // Rounds to the nearest whole cell: a side of 51 with a longer side of 80 and a pel of 32 gives
  // 2048 * 51 / 80 / 32 = 40.8, so 41 cells.
  const double cells = std::floor(kUnitScreen * (span / longer) / side + 0.5);
  // At least 1, because DrawPatternBody divides by the cell counts; at most 64, because a row is
  // one 64-bit word.
  return cells < 1 ? 1 : cells > kPatternSide ? kPatternSide : static_cast<int32_t>(cells);
}

}  // namespace

// The group carries over from byte to byte, so with 4 bits per pel two operand bytes make three
// pels. Bits left over at the end that don't fill a group set nothing, and bits past the top row
// are ignored.
void LayPatternBits(FillPattern* p, const uint8_t* bits, uint32_t count, int32_t bitsPerPel) {
  int32_t column = 0;
  int32_t row = 0;
  uint64_t group = 0;
  int32_t inGroup = 0;
  for (uint32_t i = 0; i < count && row < p->rowCount; ++i) {
    for (int32_t b = 5; b >= 0 && row < p->rowCount; --b) {
      group = (group << 1) | ((bits[i] >> b) & 1);
      if (++inGroup < bitsPerPel) continue;
      if (group != 0) p->rows[row] |= uint64_t{1} << column;
      group = 0;
      inGroup = 0;
      if (++column == p->columns) {
        column = 0;
        ++row;
      }
    }
  }
}

void DefinePattern(NapContext* ctx, int32_t index, const uint8_t* body, uint32_t length,
                   int32_t eightBit) {
  FaithfulState* s = ctx->faithful;
  if (s == nullptr || index < 0 || index >= kPatterns) return;
  FillPattern* p = &s->patterns[index];
  for (uint64_t& r : p->rows) r = 0;
  const double w = s->maskWidth > 0 ? s->maskWidth : 1;
  const double h = s->maskHeight > 0 ? s->maskHeight : 1;
  const double longer = w > h ? w : h;
  p->columns = CellsAcross(w, longer, s->pelX);
  p->rowCount = CellsAcross(h, longer, s->pelY);
  const bool pdiInGl = eightBit != 1 && !GlHoldsCharacters(ctx);
  // The grid must be set before this call, which scales by it. Zero columns is the mark that both
  // fill tests below read.
  if (!DrawPatternBody(ctx, p, body, length, eightBit, pdiInGl)) p->columns = 0;   // undefined
}

int32_t PdiTextureWithMask(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t count = CountOperands(in, bytes);
  (void)PdiTextureFaithful(ByteAt(in, bytes, uint64_t{in->readPosition} + 1), ctx);   // 1
  const int32_t pattern = ctx->faithful->fillPattern;
  if (count >= 1 && pattern >= 4 && ctx->faithful->patterns[pattern - 4].columns == 0) {
    Emit(in, ctx, kRuleUndefinedPattern, in->readPosition, 2,
         ByteAt(in, bytes, in->readPosition), pattern - 4);
  }
  // A mask cut short leaves the earlier mask size in force.
  if (count < 1 + ctx->multiValueLength) return kNapOk;
  in->readPosition += 1;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1; readPosition on the mask's last byte
  const int32_t mw = ctx->deltaX < 0 ? -ctx->deltaX : ctx->deltaX;
  const int32_t mh = ctx->deltaY < 0 ? -ctx->deltaY : ctx->deltaY;
  ctx->faithful->maskWidth = mw;
  ctx->faithful->maskHeight = mh;
  return kNapOk;
}

bool FillsWithPattern(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return s != nullptr && s->fillPattern >= 4 && s->fillPattern <= 7 &&
         s->patterns[s->fillPattern - 4].columns > 0 && s->maskWidth > 0 && s->maskHeight > 0;
}

// A defined pattern with a mask side of 0 fails this test and FillsWithPattern alike, so the two
// are not opposites.
bool FillsWithEmptyPattern(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return s != nullptr && s->fillPattern >= 4 && s->fillPattern <= 7 &&
         s->patterns[s->fillPattern - 4].columns == 0;
}
