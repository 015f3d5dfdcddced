// Colour instructions: SET COLOR (a colour operand), SELECT COLOR (a colour-map index, or with
// a SET COLOR right after it the definition of that map entry) and the built-in table of 64
// colours that SELECT COLOR falls back on.
//
// The map itself is color_map.cpp's: it keeps only the entries a file defines. An entry up to
// colorMapCount that was never defined reads as black, then falls back on the built-in colour.
#include "Common/NAPDesc/color_map.h"
#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/rgb_color.h"
#include "Common/nap_status.h"

namespace {

constexpr uint8_t kSetColor7 = 0x3C;
constexpr uint8_t kSetColor8 = 0xBC;

// The built-in colours, indexed by the six data bits of SELECT COLOR's first operand byte:
// 0 to 32 greys (1 black like 0, then steps of 8 from 8 to 240, then white), 33 to 63 the
// saturated colours going round from blue through red, yellow and green to cyan.
constexpr RgbColor kDefaultColors[64] = {
    {0, 0, 0},       {0, 0, 0},       {8, 8, 8},       {16, 16, 16},     // 0-3
    {24, 24, 24},    {32, 32, 32},    {40, 40, 40},    {48, 48, 48},     // 4-7
    {56, 56, 56},    {64, 64, 64},    {72, 72, 72},    {80, 80, 80},     // 8-11
    {88, 88, 88},    {96, 96, 96},    {104, 104, 104}, {112, 112, 112},  // 12-15
    {120, 120, 120}, {128, 128, 128}, {136, 136, 136}, {144, 144, 144},  // 16-19
    {152, 152, 152}, {160, 160, 160}, {168, 168, 168}, {176, 176, 176},  // 20-23
    {184, 184, 184}, {192, 192, 192}, {200, 200, 200}, {208, 208, 208},  // 24-27
    {216, 216, 216}, {224, 224, 224}, {232, 232, 232}, {240, 240, 240},  // 28-31
    {255, 255, 255}, {0, 0, 255},     {48, 0, 255},    {97, 0, 255},     // 32-35
    {143, 0, 255},   {191, 0, 255},   {240, 0, 255},   {255, 0, 224},    // 36-39
    {255, 0, 176},   {255, 0, 128},   {255, 0, 79},    {255, 0, 33},     // 40-43
    {255, 15, 0},    {255, 64, 0},    {255, 112, 0},   {255, 161, 0},    // 44-47
    {255, 207, 0},   {255, 255, 0},   {206, 255, 0},   {161, 255, 0},    // 48-51
    {112, 255, 0},   {64, 255, 0},    {15, 255, 0},    {33, 255, 0},     // 52-55
    {79, 255, 0},    {0, 255, 128},   {0, 255, 176},   {0, 255, 224},    // 56-59
    {0, 240, 255},   {0, 191, 255},   {0, 143, 255},   {0, 97, 255},     // 60-63
};

constexpr bool GreyRampHolds() {
  for (int32_t i = 2; i <= 31; ++i) {
    const RgbColor& c = kDefaultColors[i];
    const int32_t g = 8 * (i - 1);
    if (c.red != g || c.green != g || c.blue != g) return false;
  }
  return true;
}
static_assert(GreyRampHolds(), "the grey ramp runs 8 x (index - 1) from index 2 to 31");

// True when the byte at pos makes SELECT COLOR define its entry instead of selecting it: a
// SET COLOR opcode. A byte beyond the end reads as 0x40 and never does.
bool StartsDefinition(const NapInput* in, const uint8_t* bytes, uint64_t pos) {
  const uint8_t b = ByteAt(in, bytes, pos);
  // In an 8-bit coded file 0x3C is the character "<", not SET COLOR.
  if (in->glText == 1) return b == kSetColor8;
  return b == kSetColor7 || b == kSetColor8;
}

bool EntryDefined(const ColorMapEntry& e) { return e.blue != 0 || e.red != 0 || e.green != 0; }

// SELECT COLOR i followed by SET COLOR: entry i becomes the SET COLOR's colour. pos is the
// position of the SET COLOR opcode.
int32_t DefineEntry(NapInput* in, const uint8_t* bytes, NapContext* ctx, uint32_t pos) {
  (void)DecodeSingleValue(in, bytes, ctx);   // always 1
  const int32_t i = ctx->colorIndex;
  in->readPosition = pos;
  const int32_t set = PdiSetColor(in, bytes, ctx);
  if (set != kNapOk) return set;

  return ColorMapStore(ctx, i, ColorMapEntry{ctx->blue, ctx->red, ctx->green});
}

// SELECT COLOR i: entry i of the map when it is defined, else the built-in colour keyed by
// the first operand byte. readPosition stays on the opcode.
int32_t SelectEntry(const NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  (void)DecodeSingleValue(in, bytes, ctx);   // always 1
  const int32_t i = ctx->colorIndex;
  if (i >= 1 && i <= ctx->colorMapCount) {
    ColorMapEntry e{};
    (void)ColorMapFind(ctx, i, &e);   // always 1
    ctx->green = e.green;
    ctx->red = e.red;
    ctx->blue = e.blue;
    if (EntryDefined(e)) return kNapOk;
  }
  const uint8_t first = ByteAt(in, bytes, uint64_t{in->readPosition} + 1);
  if (first >= 0x40) (void)DefaultColorMap(ctx, first - 0x40);   // always 1
  return kNapOk;
}

}  // namespace

// 1; -1 when the scratch operand cannot be allocated, -506 without operand bytes (the colour
// is black in both cases and readPosition stays). Leaves readPosition on the last operand byte
// consumed: L bytes on, or only the n < L bytes that are there, so that the instruction after a
// short operand is still dispatched.
int32_t PdiSetColor(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t len = ctx->multiValueLength;
  ctx->green = 0;
  ctx->red = 0;
  ctx->blue = 0;
  auto* scratch = static_cast<uint8_t*>(NAPDESC_ALLOC(static_cast<uint32_t>(len) + 1, 1));
  if (scratch == nullptr) return kNapNoMemory;
  const int32_t n = CountOperands(in, bytes);
  if (n == 0) {
    NAPDESC_FREE(scratch);
    return kNapNoOperands;
  }
  const int32_t taken = n < len ? n : len;
  // The bytes present are the most significant; missing low-order digits read as empty.
  CopyShortOperand(in, bytes, taken, len, scratch);
  uint32_t green = 0;
  uint32_t red = 0;
  uint32_t blue = 0;
  for (int32_t k = 0; k < len; ++k) {
    const uint32_t b = scratch[k];
    green = (green << 2) | ((b >> 4) & 2u) | ((b >> 2) & 1u);
    red = (red << 2) | ((b >> 3) & 2u) | ((b >> 1) & 1u);
    blue = (blue << 2) | ((b >> 2) & 2u) | (b & 1u);
  }
  NAPDESC_FREE(scratch);
  const uint32_t d = (uint32_t{1} << (2 * len)) - 1;   // at most 65535: v x 255 fits
  ctx->green = static_cast<int32_t>(green * 255u / d);
  ctx->red = static_cast<int32_t>(red * 255u / d);
  ctx->blue = static_cast<int32_t>(blue * 255u / d);
  in->readPosition += static_cast<uint32_t>(taken);
  return kNapOk;
}

// Selecting form: 1, readPosition stays on the opcode. Defining form: 1, PdiSetColor's failure
// (map unchanged) or -1 when the map cannot be created or grown (old map kept); readPosition
// where PdiSetColor left it.
int32_t PdiSelectColor(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const uint64_t next = uint64_t{in->readPosition} + static_cast<uint32_t>(ctx->singleValueLength) + 1;
  if (StartsDefinition(in, bytes, next)) {
    // A SET COLOR opcode was found there, so next lies inside the file and fits 32 bits.
    return DefineEntry(in, bytes, ctx, static_cast<uint32_t>(next));
  }
  return SelectEntry(in, bytes, ctx);
}

// Key = SELECT COLOR's first operand byte less 0x40. Always 1.
int32_t DefaultColorMap(NapContext* ctx, int32_t key) {
  if ((key >= 0 && key <= 63) || (key >= 128 && key <= 191)) {
    const RgbColor& c = kDefaultColors[key % 64];
    ctx->green = c.green;
    ctx->red = c.red;
    ctx->blue = c.blue;
  } else if (key == 64) {
    ctx->green = 0;   // byte 0x80
    ctx->red = 0;
    ctx->blue = 0;
  }
  // 65..127 (bytes 0x81-0xBF) leave the colour as it was; no other key can come from a byte.
  return kNapOk;
}
