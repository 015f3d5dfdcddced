// Recording the fill patterns A to D from DEF TEXTURE bodies, and TEXTURE's mask size
// (standard_pattern.h).
#include "Common/NAPDesc/standard_pattern.h"

#include <cmath>

#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/nap_status.h"

namespace {

bool IsOperand(uint8_t b, int32_t eightBit) {
  return eightBit == 1 ? b >= 0xC0 : b >= 0x40 && b <= 0x7F;
}

// Pels of side pel (units of the mask's unit screen) across a side of span (of longer).
int32_t PelsAcross(double span, double longer, int32_t pel) {
  const double side = pel == 0 ? 1.0 : std::fabs(static_cast<double>(pel));
  const double pels = std::floor(kUnitScreen * (span / longer) / side + 0.5);
  return pels < 1 ? 1 : pels > kPatternSide ? kPatternSide : static_cast<int32_t>(pels);
}

// The bits of body[first..end) six to a byte, laid in groups of bits into pattern p.
void LayBits(FillPattern* p, const uint8_t* body, uint32_t first, uint32_t end, int32_t bits) {
  int32_t column = 0;
  int32_t row = 0;
  uint64_t group = 0;
  int32_t inGroup = 0;
  for (uint32_t i = first; i < end && row < p->rowCount; ++i) {
    for (int32_t b = 5; b >= 0 && row < p->rowCount; --b) {
      group = (group << 1) | ((body[i] >> b) & 1);
      if (++inGroup < bits) continue;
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

}  // namespace

void DefinePattern(NapContext* ctx, int32_t index, const uint8_t* body, uint32_t length,
                   int32_t eightBit) {
  StandardState* s = ctx->standard;
  if (s == nullptr || index < 0 || index >= kPatterns) return;
  FillPattern* p = &s->patterns[index];
  for (uint64_t& r : p->rows) r = 0;
  p->columns = 0;   // undefined (a solid fill) unless the body lays pels
  const double w = s->maskWidth > 0 ? s->maskWidth : 1;
  const double h = s->maskHeight > 0 ? s->maskHeight : 1;
  const double longer = w > h ? w : h;
  const uint8_t opcode = eightBit == 1 ? 0xB9 : 0x39;   // INCREMENTAL POINT
  for (uint32_t i = 0; i + 1 < length; ++i) {
    if (body[i] != opcode || !IsOperand(body[i + 1], eightBit)) continue;
    const int32_t bits = body[i + 1] & 0x3F;
    uint32_t end = i + 2;
    while (end < length && IsOperand(body[end], eightBit)) ++end;
    if (bits < 1 || bits > 48) return;
    p->columns = PelsAcross(w, longer, s->pelX);
    p->rowCount = PelsAcross(h, longer, s->pelY);
    LayBits(p, body, i + 2, end, bits);
    return;
  }
}

int32_t PdiTextureWithMask(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t count = CountOperands(in, bytes);
  (void)PdiTextureStandard(ByteAt(in, bytes, uint64_t{in->readPosition} + 1), ctx);   // 1
  if (count < 1 + ctx->multiValueLength) return kNapOk;
  in->readPosition += 1;
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1; readPosition on the mask's last byte
  const int32_t mw = ctx->deltaX < 0 ? -ctx->deltaX : ctx->deltaX;
  const int32_t mh = ctx->deltaY < 0 ? -ctx->deltaY : ctx->deltaY;
  ctx->standard->maskWidth = mw;
  ctx->standard->maskHeight = mh;
  return kNapOk;
}

bool FillsWithPattern(const NapContext* ctx) {
  const StandardState* s = ctx->standard;
  return s != nullptr && s->fillPattern >= 4 && s->fillPattern <= 7 &&
         s->patterns[s->fillPattern - 4].columns > 0 && s->maskWidth > 0 && s->maskHeight > 0;
}
