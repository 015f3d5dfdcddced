// The incremental instructions of the faithful reading, and FIELD, which bounds INCREMENTAL
// POINT's bitmap.
//
// INCREMENTAL POINT: a packing byte (bits per pel, 1 to 48), then the bits of the operand
// bytes, six to a byte, most significant first, read in groups of that size. Each group
// colours one pel: in colour mode 0 an RGB value whose bits go to green, red and blue in turn;
// otherwise a map entry whose most significant bits the group gives (a group of one bit is
// entry 0 or 8 of sixteen; of more than four bits, its four most significant pick the entry).
// Pels are laid from the active field's origin (its lower left corner) rightward a pel's width
// at a time; past the field's right side the next row begins at its left side a pel's height
// higher, and with the next operand byte (the bits left in the byte in hand are passed over),
// until the field is full or the bits run out. (The standard lays them
// from the drawing point; FIELD leaves that where the field's text begins, as this reading's
// text expects, so the field's origin stands in for it.) Runs of one colour along a row are one box each. The
// drawing point is left at the field's origin.
//
// INCREMENTAL LINE and POLYGON: a step (dx, dy), then moves of two bits, three to a byte:
// 01 by dx, 10 by dy, 11 by both; 00 is an escape whose next two bits are 00 pen up or down
// (LINE only), 01 dx reversed, 10 dy reversed, 11 both reversed. LINE stamps the pel along the
// path while the pen is down (it starts down) and leaves the drawing point at the end;
// POLYGON fills the outline traced and leaves the drawing point at its start.
#include <cmath>
#include <cstdint>

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_drcs.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

// Mode 0: the group's bits dealt to green, red and blue in turn, each primary's bits most
// significant first, scaled to 0..255.
RgbColor GroupColor(uint64_t group, int32_t bits) {
  uint32_t value[3] = {0, 0, 0};   // green, red, blue
  int32_t count[3] = {0, 0, 0};
  for (int32_t i = 0; i < bits; ++i) {
    const int32_t p = i % 3;
    value[p] = (value[p] << 1) | static_cast<uint32_t>((group >> (bits - 1 - i)) & 1);
    ++count[p];
  }
  uint8_t level[3] = {0, 0, 0};
  for (int32_t p = 0; p < 3; ++p) {
    if (count[p] == 0) continue;
    const uint64_t full = (uint64_t{1} << count[p]) - 1;
    level[p] = static_cast<uint8_t>(value[p] * 255u / full);
  }
  return {level[1], level[0], level[2]};
}

RgbColor PelColor(const NapContext* ctx, uint64_t group, int32_t bits) {
  if (ctx->faithful->colorMode == 0) return GroupColor(group, bits);
  const int32_t mapBits = ctx->faithful->mapBits;
  const auto entry = static_cast<int32_t>(bits <= mapBits ? group << (mapBits - bits)
                                                           : group >> (bits - mapBits));
  return EntryColor(ctx, entry);
}

bool SameColor(RgbColor a, RgbColor b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// One run of pels of one colour from x0 to x1 at row y. On a raster it fills the pixels from
// the one its top left corner falls in up to, but not, the ones its right and bottom edges
// fall in, as a period screen set them (a pel of 1.25 pixels is one pixel or two; one within
// a pixel sets none, the pel after it does). The box's corners are put on those pixels' edges.
int32_t AddPelRun(NapContext* ctx, RgbColor color, double x0, double x1, double y,
                  double height) {
  NapContext run = *ctx;
  run.red = color.red;
  run.green = color.green;
  run.blue = color.blue;
  if (ctx->rasterWidth <= 0 || ctx->rasterHeight <= 0) {
    return AddFilledBoxObject(&run, x0, y, x1, y + height);
  }
  const double sx = static_cast<double>(ctx->rasterWidth) / kUnitScreen;
  const double sy = static_cast<double>(ctx->rasterHeight) / kDisplayHeight;
  // Pixel edges, counted from the left and from the bottom (a corner in a pixel row is on
  // that row's upper edge); the painter fills the column and the row beyond the far edges
  // too, so those stop a pixel short.
  const double left = std::floor(x0 * sx);
  const double right = std::floor(x1 * sx) - 1;
  const double bottom = std::ceil(y * sy);
  const double top = std::ceil((y + height) * sy) - 1;
  if (right < left || top < bottom) return kNapOk;   // the pels after it cover its pixels
  // A quarter pixel past the far edges: a box of one column or row keeps an area (the
  // corners stay on their pixels' edges when they are put on whole pixels).
  return AddFilledBoxObject(&run, left / sx, bottom / sy, (right + 0.25) / sx,
                            (top + 0.25) / sy);
}

double PelSide(int32_t pel) { return pel == 0 ? 1.0 : pel < 0 ? -double(pel) : double(pel); }

// Lays the pels of INCREMENTAL POINT. The last failing result, else 1.
int32_t LayPels(NapContext* ctx, OperandBits* r, int32_t bits) {
  const FaithfulState* s = ctx->faithful;
  const double w = PelSide(s->pelX);
  const double h = PelSide(s->pelY);
  const double left = s->fieldX;
  const double right = s->fieldX + s->fieldWidth;
  const double top = s->fieldY + s->fieldHeight;
  double x = left;
  double y = s->fieldY;
  double runStart = x;
  RgbColor runColor{};
  bool inRun = false;
  int32_t result = kNapOk;
  while (y < top && BitsLeft(r, bits)) {
    const RgbColor c = PelColor(ctx, TakeBits(r, bits), bits);
    if (inRun && !SameColor(c, runColor)) {
      const int32_t added = AddPelRun(ctx, runColor, runStart, x, y, h);
      if (added != kNapOk) result = added;
      inRun = false;
    }
    if (!inRun) {
      runStart = x;
      runColor = c;
      inRun = true;
    }
    x += w;
    if (x + w > right + 1e-9) {
      const int32_t added = AddPelRun(ctx, runColor, runStart, x, y, h);
      if (added != kNapOk) result = added;
      inRun = false;
      x = left;
      y += h;
      if (r->bit != 0) {   // the next row begins with a byte of its own
        r->bit = 0;
        ++r->position;
      }
    }
  }
  if (inRun) {
    const int32_t added = AddPelRun(ctx, runColor, runStart, x, y, h);
    if (added != kNapOk) result = added;
  }
  return result;
}

// The moves of INCREMENTAL LINE or POLYGON as a point list; pen changes of a line end one list
// and begin the next. closed: POLYGON's one outline, pen escapes ignored.
struct Tracer {
  NapContext* ctx;
  VertexEntry* points;
  int32_t count;
  bool penDown;
  bool polygon;
  int32_t result;
};

void FlushPath(Tracer* t) {
  if (!t->polygon && t->count >= 2) {
    const int32_t r = AddStampedPath(t->ctx, t->points, t->count, false);
    if (r != kNapOk) t->result = r;
  }
  t->count = 0;
}

void AddVertex(Tracer* t, double x, double y) {
  t->points[t->count++] = {x, y, 0.0, 0};
}

void Trace(Tracer* t, OperandBits* r, int32_t dx, int32_t dy) {
  double x = t->ctx->currentX;
  double y = t->ctx->currentY;
  AddVertex(t, x, y);
  while (BitsLeft(r, 2)) {
    const auto move = static_cast<int32_t>(TakeBits(r, 2));
    if (move == 0) {
      if (!BitsLeft(r, 2)) break;
      const auto what = static_cast<int32_t>(TakeBits(r, 2));
      if (what == 0 && !t->polygon) {
        t->penDown = !t->penDown;
        FlushPath(t);
        if (t->penDown) AddVertex(t, x, y);
      }
      if ((what & 1) != 0) dx = -dx;
      if ((what & 2) != 0) dy = -dy;
      continue;
    }
    x += (move & 1) != 0 ? dx : 0;
    y += (move & 2) != 0 ? dy : 0;
    if (t->penDown || t->polygon) AddVertex(t, x, y);
  }
  if (!t->polygon) {
    t->ctx->currentX = TruncateToInt32(x);
    t->ctx->currentY = TruncateToInt32(y);
  }
}

int32_t RunIncremental(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool polygon) {
  const int32_t count = CountOperands(in, bytes);
  const int32_t len = ctx->multiValueLength;
  if (count < len) {
    in->readPosition += static_cast<uint32_t>(count);
    return kNapNoOperands;
  }
  (void)DecodeMultiValue(in, bytes, ctx);   // always 1; readPosition on its last byte
  in->readPosition -= static_cast<uint32_t>(len);
  OperandBits r = BitsAfter(in, bytes, count, len);
  in->readPosition += static_cast<uint32_t>(count);
  const auto moves = static_cast<uint32_t>((count - len) * 3 + 1);
  // One line: the allocation's line is the same to every compiler (the sweep test finds it).
  auto* points = static_cast<VertexEntry*>(NAPDESC_ALLOC(moves, sizeof(VertexEntry)));
  if (points == nullptr) return kNapNoMemory;
  Tracer t{ctx, points, 0, true, polygon, kNapOk};
  Trace(&t, &r, ctx->deltaX, ctx->deltaY);
  if (polygon && t.count >= 3) {
    VertexEntry* saved = ctx->points;
    const int32_t savedCount = ctx->pointCount;
    ctx->points = points;
    ctx->pointCount = t.count;
    ctx->fillNext = 1;
    t.result = AddStampedPolygon(ctx);
    ctx->points = saved;
    ctx->pointCount = savedCount;
  } else {
    FlushPath(&t);
  }
  NAPDESC_FREE(points);
  return t.result;
}

}  // namespace

int32_t PdiIncrementalPoint(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  const int32_t count = CountOperands(in, bytes);
  OperandBits r = BitsAfter(in, bytes, count, 1);
  const int32_t bits = FixedByte(in, bytes, count, 1) & 0x3F;
  in->readPosition += static_cast<uint32_t>(count);
  if (bits < 1 || bits > 48) return kNapNoOperands;
  // a sink with a screen of its own is a DEF DRCS body's character: the pels go to its cells
  if (!SinkIsDisplay(ctx)) return LayDrcsPels(ctx, r.bytes, r.position, r.end, bits);
  const int32_t result = LayPels(ctx, &r, bits);
  ctx->currentX = ctx->faithful->fieldX;
  ctx->currentY = ctx->faithful->fieldY;
  return result;
}

int32_t PdiIncrementalLine(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return RunIncremental(in, bytes, ctx, false);
}

int32_t PdiIncrementalPolygon(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  return RunIncremental(in, bytes, ctx, true);
}
