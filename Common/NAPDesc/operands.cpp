// Operand runs and operand decoding. Plain bit arithmetic on the file bytes in place: no
// allocation, no copying.
#include "Common/NAPDesc/operands.h"

#include <cmath>
#include <cstring>

#include "Common/nap_status.h"

namespace {

constexpr bool EndsRun(uint8_t b, bool eightBitCoded) {
  switch (b) {
    case 0x09: case 0x0E: case 0x0F: case 0x1A: case 0x1B:
    case 0x89: case 0x8E: case 0x8F: case 0x9A: case 0x9B:
      return true;
    default:
      break;
  }
  if ((b >= 0x20 && b <= 0x3F) || (b >= 0xA0 && b <= 0xBF)) return true;
  // The operands of the 8-bit code are 0xC0-0xFF; GL bytes there are text.
  return eightBitCoded && b >= 0x40 && b <= 0x7F;
}

// The faithful reading ends a run at every C0 control (as the standard has it: NSR, CS and the
// cursor movements are instructions of their own) but the shifts and the controls of other
// layers (0x00-0x06, 0x10-0x17), and at every C1 control.
constexpr bool EndsRunAtControl(uint8_t b) {
  if (b >= 0x80 && b <= 0x9F) return true;
  if (b > 0x1F) return false;
  if (b <= 0x06 || (b >= 0x10 && b <= 0x17)) return false;
  return b != 0x19 && b != 0x1D;   // SS2, SS3
}

// EndsRun as data, [eight-bit coded + 2 for the faithful reading][byte]: operand runs are
// walked a byte at a time.
struct RunEndTable {
  bool ends[4][256];
};

constexpr RunEndTable MakeRunEndTable() {
  RunEndTable t{};
  for (int coded = 0; coded < 2; ++coded) {
    for (int b = 0; b < 256; ++b) {
      const auto u = static_cast<uint8_t>(b);
      t.ends[coded][b] = EndsRun(u, coded == 1);
      t.ends[coded + 2][b] = EndsRun(u, coded == 1) || EndsRunAtControl(u);
    }
  }
  return t;
}

constexpr RunEndTable kRunEnds = MakeRunEndTable();

// True when the run is 8-bit coded: the file is, or (in the faithful reading) the instruction
// itself was met in GR. Its operands are then 0xC0-0xFF and a GL byte after them is text, even
// where an SO earlier in the stream had the page read as 7-bit coded (PP3 reads a GR
// instruction so after any opening).
bool EightBitRun(const NapInput* in, const uint8_t* bytes) {
  if (in->glText == 1) return true;
  if (in->controlsEnd != 1 || in->readPosition >= in->fileLength) return false;
  const uint8_t op = ByteAt(in, bytes, in->readPosition);
  return op >= 0xA0 && op <= 0xBF;
}

}  // namespace

int32_t CountOperands(const NapInput* in, const uint8_t* bytes) {
  const bool eightBit = EightBitRun(in, bytes);
  const bool* ends = kRunEnds.ends[(eightBit ? 1 : 0) + (in->controlsEnd == 1 ? 2 : 0)];
  const uint64_t length = in->fileLength;
  const uint64_t first = uint64_t{in->readPosition} + 1;
  uint64_t pos = first;
  // Eight bytes at a time while all of them are operand bytes of either code: every byte with
  // 0x40 set continues a 7-bit run, every byte with 0xC0 set an 8-bit one. The byte loop
  // below finds where the run really ends.
  const uint64_t mask = eightBit ? 0xC0C0C0C0C0C0C0C0ull : 0x4040404040404040ull;
  while (pos + 8 <= length) {
    uint64_t word;
    std::memcpy(&word, bytes + pos, sizeof word);
    if ((word & mask) != mask) break;
    pos += 8;
  }
  while (pos < length && !ends[bytes[pos]]) ++pos;
  return static_cast<int32_t>(pos - first);
}

OperandValue InWholeUnitsCarried(FaithfulState* s, OperandValue v, int32_t len) {
  const int32_t step = 1 << (3 * (len - kUnitOperandLength));   // 8 .. 4096
  auto carried = [step](int32_t value, int32_t* rest) {
    const int64_t fine = int64_t{value} + *rest;   // |value| < 2^23, 0 <= rest < step
    const int64_t whole = fine >= 0 ? fine / step : -((-fine + step - 1) / step);
    *rest = static_cast<int32_t>(fine - whole * step);
    return static_cast<int32_t>(whole);
  };
  return {carried(v.dx, &s->operandRestX), carried(v.dy, &s->operandRestY)};
}

void DecodeMultiValueBytes(const uint8_t* operand, int32_t len, NapContext* ctx) {
  NoteDecodedOperand(ctx, InReadingUnits(ctx, DecodeOperandAt(operand, len), len));
}

int32_t DecodeMultiValue(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t len = ctx->multiValueLength;
  const uint64_t first = uint64_t{in->readPosition} + 1;
  if (len >= 1 && first + static_cast<uint64_t>(len) <= in->fileLength) {
    // The whole operand lies in the file.
    NoteDecodedOperand(ctx, InReadingUnits(ctx, DecodeOperandOfLength(bytes + first, len), len));
  } else {
    uint8_t operand[8] = {};   // len <= 8; zeroed so no byte is ever read unset
    for (int32_t i = 0; i < len; ++i) {
      operand[i] = ByteAt(in, bytes, first + static_cast<uint32_t>(i));
    }
    DecodeMultiValueBytes(operand, len, ctx);
  }
  in->readPosition += static_cast<uint32_t>(len);
  return kNapOk;
}

int32_t DecodeSingleValue(const NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  uint32_t value = 0;
  for (int32_t i = 0; i < ctx->singleValueLength; ++i) {
    const uint8_t c = ByteAt(in, bytes, uint64_t{in->readPosition} + 1 + static_cast<uint32_t>(i));
    value = (value << 6) | (c & 0x3Fu);
  }
  ctx->colorIndex = static_cast<int32_t>(value);   // at most 2^24 - 1
  return kNapOk;
}

int32_t TruncateToInt32(double v) {
  // Inside the int32 range the conversion itself truncates toward zero; NaN fails both tests.
  if (v > -2147483649.0 && v < 2147483648.0) return static_cast<int32_t>(v);
  if (!std::isfinite(v)) return 0;
  // fmod is exact on doubles, so this is the truncated value modulo 2^32 for every finite
  // input; the remainder lies within +-2^32 and converts to int64 without overflow.
  const double r = std::fmod(std::trunc(v), 4294967296.0);
  return WrapToInt32(static_cast<int64_t>(r));
}
