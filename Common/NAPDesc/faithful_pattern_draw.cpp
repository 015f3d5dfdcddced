// A DEF TEXTURE body drawn into its pattern's grid of cells (faithful_pattern.h): the body's
// picture instructions draw as on a screen whose unit screen is the mask, but each pel they
// stamp sets a cell of the grid. The drawing point is (0, 0) when the body begins, and the
// body's drawing leaves the file's drawing point where it was.
//
// Drawn here: POINT SET and POINT, LINE and SET & LINE, RECTANGLE (outlined and filled),
// POLYGON (outlined and filled), INCREMENTAL POINT (its pels laid from the mask's lower left;
// a group of bits that is 0 lays nothing) and CS, which clears the grid. A filled rectangle
// reaches one pel further right and up, as on the screen; a filled polygon sets the cells
// whose middles lie inside it (even-odd rule) and its stamped sides. Colour instructions and
// the rest are passed over with their operands: a pattern keeps which cells are drawn, not
// their colour, and arcs, text and DOMAIN inside a body are not drawn.
#include <algorithm>
#include <cmath>

#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_bytes.h"
#include "Common/nap_status.h"

namespace {

constexpr uint8_t kClearScreen = 0x0C;
constexpr int32_t kMaxVertices = 256;   // a polygon's vertices kept; later ones are dropped
constexpr int32_t kMaxLineSteps = 4 * kPatternSide;

struct PatternPen {
  FillPattern* pattern;
  double cellW;     // units of the mask's unit screen across one cell of the grid
  double cellH;
  double x;         // the body's drawing point, units
  double y;
  bool drew;        // a drawing instruction came
};

void SetCell(PatternPen* pen, double x, double y) {
  const double c = std::floor(x / pen->cellW + 1e-9);
  const double r = std::floor(y / pen->cellH + 1e-9);
  FillPattern* p = pen->pattern;
  if (!(c >= 0 && r >= 0 && c < p->columns && r < p->rowCount)) return;   // NaN too
  p->rows[static_cast<int32_t>(r)] |= uint64_t{1} << static_cast<int32_t>(c);
}

// The pel stamped at every step of one cell along the segment.
void StampLine(PatternPen* pen, double x0, double y0, double x1, double y1) {
  const double cells = std::max(std::fabs(x1 - x0) / pen->cellW, std::fabs(y1 - y0) / pen->cellH);
  const int32_t n =
      std::isfinite(cells) ? static_cast<int32_t>(std::min(std::ceil(cells), double{kMaxLineSteps}))
                           : 0;
  for (int32_t k = 0; k <= n; ++k) {
    const double t = n == 0 ? 0.0 : static_cast<double>(k) / n;
    SetCell(pen, x0 + t * (x1 - x0), y0 + t * (y1 - y0));
  }
}

// The cells of [x0, x1] by [y0, y1] and the pel beyond their far sides.
void FillBox(PatternPen* pen, double x0, double y0, double x1, double y1) {
  const FillPattern* p = pen->pattern;
  const double c0 = std::max(0.0, std::floor(std::min(x0, x1) / pen->cellW + 1e-9));
  const double c1 = std::min(p->columns - 1.0, std::floor(std::max(x0, x1) / pen->cellW + 1e-9));
  const double r0 = std::max(0.0, std::floor(std::min(y0, y1) / pen->cellH + 1e-9));
  const double r1 = std::min(p->rowCount - 1.0, std::floor(std::max(y0, y1) / pen->cellH + 1e-9));
  for (double r = r0; r <= r1; ++r) {
    for (double c = c0; c <= c1; ++c) SetCell(pen, (c + 0.5) * pen->cellW, (r + 0.5) * pen->cellH);
  }
}

bool InsidePolygon(const double* xs, const double* ys, int32_t n, double x, double y) {
  bool inside = false;
  for (int32_t i = 0, j = n - 1; i < n; j = i++) {
    if ((ys[i] > y) == (ys[j] > y)) continue;
    const double cross = xs[j] + (y - ys[j]) * (xs[i] - xs[j]) / (ys[i] - ys[j]);
    if (x < cross) inside = !inside;
  }
  return inside;
}

void DrawPolygon(PatternPen* pen, const double* xs, const double* ys, int32_t n, bool filled) {
  if (filled && n >= 3) {
    const FillPattern* p = pen->pattern;
    for (int32_t r = 0; r < p->rowCount; ++r) {
      for (int32_t c = 0; c < p->columns; ++c) {
        const double x = (c + 0.5) * pen->cellW;
        const double y = (r + 0.5) * pen->cellH;
        if (InsidePolygon(xs, ys, n, x, y)) SetCell(pen, x, y);
      }
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = (i + 1) % n;
    StampLine(pen, xs[i], ys[i], xs[j], ys[j]);
  }
}

// The operands of the instruction at in->readPosition, decoded one by one with the lengths
// in force (a short last operand completed with zero bits).
struct Operands {
  const uint8_t* first;
  int32_t count;   // operand bytes
  int32_t len;     // bytes of one multi-value operand
};

int32_t OperandCount(const Operands& o) { return (o.count + o.len - 1) / o.len; }

void OperandAt(const Operands& o, int32_t k, NapContext* scratch, double* x, double* y) {
  uint8_t operand[8];
  for (int32_t i = 0; i < o.len; ++i) {
    const int32_t at = k * o.len + i;
    operand[i] = at < o.count ? o.first[at] : kEmptyOperandByte;
  }
  DecodeMultiValueBytes(operand, o.len, scratch);
  *x = scratch->deltaX;
  *y = scratch->deltaY;
}

// POINT SET, POINT, LINE and SET & LINE (0x24-0x2B).
void DrawPointsAndLines(PatternPen* pen, uint8_t op, const Operands& o, NapContext* scratch) {
  const bool relative = (op & 1) != 0;
  for (int32_t k = 0; k < OperandCount(o); ++k) {
    double dx = 0;
    double dy = 0;
    OperandAt(o, k, scratch, &dx, &dy);
    const bool setsStart = op >= 0x2A && k == 0;   // SET & LINE: the first operand is a point
    const double x = relative && !setsStart ? pen->x + dx : dx;
    const double y = relative && !setsStart ? pen->y + dy : dy;
    if (op >= 0x28 && !setsStart) StampLine(pen, pen->x, pen->y, x, y);
    if (op == 0x26 || op == 0x27) SetCell(pen, x, y);
    pen->x = x;
    pen->y = y;
    pen->drew = pen->drew || op >= 0x26;
  }
}

// RECTANGLE and SET & RECTANGLE (0x30-0x33).
void DrawRectangles(PatternPen* pen, uint8_t op, const Operands& o, NapContext* scratch) {
  const bool filled = (op & 1) != 0;
  for (int32_t k = 0; k < OperandCount(o); ++k) {
    double dx = 0;
    double dy = 0;
    OperandAt(o, k, scratch, &dx, &dy);
    if (op >= 0x32 && k == 0) {
      pen->x = dx;
      pen->y = dy;
      continue;
    }
    const double x1 = pen->x + dx;
    const double y1 = pen->y + dy;
    if (filled) {
      FillBox(pen, pen->x, pen->y, x1, y1);
    } else {
      const double xs[4] = {pen->x, x1, x1, pen->x};
      const double ys[4] = {pen->y, pen->y, y1, y1};
      DrawPolygon(pen, xs, ys, 4, false);
    }
    pen->x = x1;   // the next rectangle adjoins this one
    pen->drew = true;
  }
}

// POLYGON and SET & POLYGON (0x34-0x37).
void DrawPolygons(PatternPen* pen, uint8_t op, const Operands& o, NapContext* scratch) {
  double xs[kMaxVertices];
  double ys[kMaxVertices];
  if (OperandCount(o) + 1 > kMaxVertices) {
    EmitHere(scratch, kRuleVertexOverflow, 0x80 | op, OperandCount(o) + 1, kMaxVertices);
  }
  int32_t n = 0;
  xs[n] = pen->x;
  ys[n++] = pen->y;
  for (int32_t k = 0; k < OperandCount(o) && n < kMaxVertices; ++k) {
    double dx = 0;
    double dy = 0;
    OperandAt(o, k, scratch, &dx, &dy);
    if (op >= 0x36 && k == 0) {
      xs[0] = dx;
      ys[0] = dy;
      continue;
    }
    xs[n] = xs[n - 1] + dx;
    ys[n] = ys[n - 1] + dy;
    ++n;
  }
  DrawPolygon(pen, xs, ys, n, (op & 1) != 0);
  pen->x = xs[0];
  pen->y = ys[0];
  pen->drew = true;
}

void RunInstruction(PatternPen* pen, uint8_t op, const Operands& o, NapContext* scratch) {
  if (op >= 0x24 && op <= 0x2B) DrawPointsAndLines(pen, op, o, scratch);
  if (op >= 0x30 && op <= 0x33) DrawRectangles(pen, op, o, scratch);
  if (op >= 0x34 && op <= 0x37) DrawPolygons(pen, op, o, scratch);
  if (op == 0x39 && o.count >= 1) {   // INCREMENTAL POINT: the packing byte, then the bits
    const int32_t bits = o.first[0] & 0x3F;
    if (bits >= 1 && bits <= 48) {
      LayPatternBits(pen->pattern, o.first + 1, static_cast<uint32_t>(o.count - 1), bits);
      pen->drew = true;
    }
  }
}

}  // namespace

bool DrawPatternBody(NapContext* ctx, FillPattern* p, const uint8_t* body, uint32_t length,
                     int32_t eightBit, bool pdiInGl) {
  const FaithfulState* s = ctx->faithful;
  const double w = s->maskWidth > 0 ? s->maskWidth : 1;
  const double h = s->maskHeight > 0 ? s->maskHeight : 1;
  const double longer = std::max(w, h);
  PatternPen pen{p, kUnitScreen * (w / longer) / p->columns,
                 kUnitScreen * (h / longer) / p->rowCount, 0.0, 0.0, false};
  NapContext scratch = *ctx;   // the operand decoder's results land here, not in the drawing
  NapInput run{};
  run.fileLength = length;
  run.glText = eightBit == 1 ? 1 : -1;
  run.controlsEnd = 1;
  bool pdi = pdiInGl;
  uint32_t pos = 0;
  while (pos < length) {
    const uint8_t b = body[pos];
    const bool opcode = eightBit == 1 ? b >= 0xA0 && b <= 0xBF : pdi && b >= 0x20 && b <= 0x3F;
    if (!opcode) {
      if (b == kShiftOut) pdi = true;
      if (b == kShiftIn) pdi = false;
      if (b == kClearScreen) {
        for (uint64_t& r : p->rows) r = 0;
      }
      pos = b == kEscape ? PastEscapeSequence(body, length, pos) : pos + 1;
      continue;
    }
    run.readPosition = pos;
    const int32_t count = CountOperands(&run, body);
    const Operands o{body + pos + 1, count, ctx->multiValueLength};
    RunInstruction(&pen, static_cast<uint8_t>(b & 0x3F), o, &scratch);
    pos += 1 + static_cast<uint32_t>(count);
  }
  return pen.drew;
}
