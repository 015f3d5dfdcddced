// Colour in the faithful reading: the three colour modes chosen by SELECT COLOR's operand
// count, a 16-entry map keyed by the operand's most significant bits, SET COLOR loading the
// selected entry and the entries after it, the standard's default map and Prodigy's fixed
// palette. Drawing colours are entries, resolved through the map of the walk in hand.
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_bytes.h"
#include "Common/nap_status.h"

namespace {

// The standard's default map of n entries: the lower half greys from black to white, the upper
// half saturated hues equally spaced round the colour circle from blue (blue at 0 degrees, red
// at 120, green at 240): the nearest primary full, the next one 255 x its distance / 60 degrees.
// For 16 entries: the greys 0, 36, 72, 109, 145, 182, 218, 255; then blue, (191, 0, 255),
// (255, 0, 127), (255, 63, 0), yellow, (63, 255, 0), (0, 255, 127), (0, 191, 255).
RgbColor Grey(int32_t i, int32_t half) {
  const auto level = static_cast<uint8_t>(i * 255 / (half - 1));
  return {level, level, level};
}

RgbColor Hue(int32_t i, int32_t half) {
  const int32_t angle = i * 360;   // degrees x half, so that every angle is whole
  const int32_t full = 360 * half;
  auto distance = [&](int32_t primaryDegrees) {
    const int32_t d = angle > primaryDegrees * half ? angle - primaryDegrees * half
                                                    : primaryDegrees * half - angle;
    return d < full - d ? d : full - d;
  };
  const int32_t d[3] = {distance(120), distance(240), distance(0)};   // red, green, blue
  int32_t first = 0;
  for (int32_t p = 1; p < 3; ++p) {
    if (d[p] < d[first]) first = p;
  }
  int32_t second = first == 0 ? 1 : 0;
  for (int32_t p = 0; p < 3; ++p) {
    if (p != first && d[p] < d[second]) second = p;
  }
  int32_t level[3] = {0, 0, 0};
  level[first] = 255;
  level[second] = d[first] * 255 / (60 * half);
  return {static_cast<uint8_t>(level[0]), static_cast<uint8_t>(level[1]),
          static_cast<uint8_t>(level[2])};
}

// Prodigy's reception system: sixteen fixed colours in the order of its palette.
constexpr RgbColor kProdigyMap[kMapEntries] = {
    {0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x55, 0x55, 0x55}, {0x00, 0x00, 0xAA},
    {0xAA, 0xAA, 0xAA}, {0xAA, 0x55, 0x00}, {0x00, 0xAA, 0x00}, {0xFF, 0xFF, 0xFF},
    {0x55, 0x55, 0xFF}, {0xAA, 0x00, 0xAA}, {0xFF, 0x55, 0xFF}, {0xFF, 0x55, 0x55},
    {0xFF, 0xFF, 0x55}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF}, {0x00, 0xAA, 0xAA},
};

constexpr RgbColor kWhite = {255, 255, 255};
constexpr RgbColor kBlack = {0, 0, 0};

// One colour operand of len bytes from the run at first (count bytes long): two bits of green,
// red and blue per byte, most significant first; bytes missing from the run read as zero.
RgbColor DecodeColorOperand(const uint8_t* bytes, uint64_t first, int32_t count,
                            int32_t len) {
  uint32_t green = 0;
  uint32_t red = 0;
  uint32_t blue = 0;
  for (int32_t k = 0; k < len; ++k) {
    const uint32_t b = RunByte(bytes, first, count, k);
    green = (green << 2) | ((b >> 4) & 2u) | ((b >> 2) & 1u);
    red = (red << 2) | ((b >> 3) & 2u) | ((b >> 1) & 1u);
    blue = (blue << 2) | ((b >> 2) & 2u) | (b & 1u);
  }
  const uint32_t full = (uint32_t{1} << (2 * len)) - 1;   // at most 65535: v x 255 fits
  return {static_cast<uint8_t>(red * 255u / full), static_cast<uint8_t>(green * 255u / full),
          static_cast<uint8_t>(blue * 255u / full)};
}

}  // namespace

void LoadDefaultMap(FaithfulState* s) {
  const int32_t half = s->mapEntries / 2;
  for (int32_t e = 0; e < s->mapEntries; ++e) {
    if (s->prodigy == 1) {
      s->map[e] = kProdigyMap[e & (kMapEntries - 1)];
    } else {
      s->map[e] = e < half ? Grey(e, half) : Hue(e - half, half);
    }
  }
  for (uint32_t& word : s->usedEntries) word = 0;
}

void FaithfulPowerUp(FaithfulState* s) {
  s->colorMode = 0;
  s->foreground = NominalWhite(s);   // white, for a later mode 1 without a selection
  s->background = 0;
  LoadDefaultMap(s);
  SelectDirectColor(s, kWhite);
  s->pelX = 0;
  s->pelY = 0;
  s->operandRestX = 0;
  s->operandRestY = 0;
  s->fillPattern = 0;
  s->highlight = 0;
  s->fieldX = 0;   // the active field: the whole display
  s->fieldY = 0;
  s->fieldWidth = kUnitScreen;
  s->fieldHeight = kDisplayHeight;
  s->maskWidth = kUnitScreen / 40;   // 1/40 by 5/128 of the unit screen
  s->maskHeight = kUnitScreen * 5 / 128;
  for (FillPattern& p : s->patterns) p.columns = 0;
}

RgbColor EntryColor(const NapContext* ctx, int32_t e) {
  const FaithfulState* s = ctx->faithful;
  const int32_t i = e & (s->mapEntries - 1);
  if (s->walk != kWalkDraw) return s->map[i];
  return s->phaseMapOn == 1 ? s->phaseMap[i] : s->stillMap[i];
}

void ApplyDrawingColor(NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  const RgbColor c = EntryColor(ctx, s->colorMode == 0 ? s->directEntry : s->foreground);
  ctx->red = c.red;
  ctx->green = c.green;
  ctx->blue = c.blue;
}

int32_t EntryOfSingleValue(int32_t value, int32_t singleValueLength, int32_t bits) {
  const int32_t width = 6 * singleValueLength;   // 6..24
  const int32_t entry = width >= bits ? value >> (width - bits) : value << (bits - width);
  return entry & ((1 << bits) - 1);
}

int32_t NextEntry(int32_t e, int32_t bits) {
  const int32_t mask = (1 << bits) - 1;
  auto reverse = [bits](int32_t v) {
    int32_t r = 0;
    for (int32_t b = 0; b < bits; ++b) r |= ((v >> b) & 1) << (bits - 1 - b);
    return r;
  };
  return reverse((reverse(e & mask) + 1) & mask);
}

// Mode 0: the first colour is drawn with. Modes 1 and 2: the selected entry takes the first
// colour and each further colour the entry after the one before (not on Prodigy, whose
// palette is fixed). Without operands the drawing colour is black (the transparent colour,
// which has nothing to show through here). readPosition moves over the run. Always 1.
int32_t PdiSetColorFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  FaithfulState* s = ctx->faithful;
  const int32_t n = CountOperands(in, bytes);
  const int32_t len = ctx->multiValueLength;
  const uint64_t first = uint64_t{in->readPosition} + 1;
  if (n == 0) {
    if (s->colorMode == 0) {
      SelectDirectColor(s, kBlack);
      ApplyDrawingColor(ctx);
    }
    return kNapOk;
  }
  if (s->colorMode == 0) {
    SelectDirectColor(s, DecodeColorOperand(bytes, first, n, len));
  } else if (s->prodigy != 1) {
    int32_t e = s->foreground;
    for (int32_t at = 0; at < n; at += len) {
      s->map[e] = DecodeColorOperand(bytes, first + static_cast<uint32_t>(at), n - at, len);
      MarkEntryUsed(s, e);
      e = NextEntry(e, s->mapBits);
    }
  }
  ApplyDrawingColor(ctx);
  in->readPosition += static_cast<uint32_t>(n);
  return kNapOk;
}

// No operand: colour mode 0. One single value: mode 1, drawing with that entry. Two or more:
// mode 2, drawing with the first on the background of the second. A value cut short by the
// run's end has zeros for its missing bytes. readPosition moves over the run. Always 1.
namespace {

// A colour index finer than the map: its bits below the map's entry bits select an entry the
// map does not have, and the terminal draws the entry above it.
void NoteBeyondMap(const NapInput* in, NapContext* ctx, int32_t value, int32_t len) {
  const int32_t width = 6 * len;
  const int32_t bits = ctx->faithful->mapBits;
  if (ctx->diagnostics == nullptr || width <= bits) return;
  if ((value & ((1 << (width - bits)) - 1)) != 0) {
    Emit(in, ctx, kRuleColorBeyondMap, in->readPosition, static_cast<uint32_t>(len) + 1,
         -1, value, 1 << bits);
  }
}

}  // namespace

int32_t PdiSelectColorFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  FaithfulState* s = ctx->faithful;
  const int32_t n = CountOperands(in, bytes);
  const int32_t len = ctx->singleValueLength;
  const uint64_t first = uint64_t{in->readPosition} + 1;
  if (n == 0) {
    s->colorMode = 0;
  } else {
    s->colorMode = n > len ? 2 : 1;
    const int32_t value = DecodeSingleInRun(bytes, first, n, len);
    s->foreground = EntryOfSingleValue(value, len, s->mapBits);
    NoteBeyondMap(in, ctx, value, len);
    MarkEntryUsed(s, s->foreground);
    if (n > len) {
      const int32_t rest = n - len;
      s->background = EntryOfSingleValue(
          DecodeSingleInRun(bytes, first + static_cast<uint32_t>(len), rest, len), len,
          s->mapBits);
      MarkEntryUsed(s, s->background);
    }
  }
  ApplyDrawingColor(ctx);
  in->readPosition += static_cast<uint32_t>(n);
  return kNapOk;
}
