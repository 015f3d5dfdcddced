// The DRCS store of the faithful reading: its bitmaps, the cells of the body's unit screen,
// and INCREMENTAL POINT laid into a bitmap (faithful_drcs.h).
#include "Common/NAPDesc/faithful_drcs.h"

#include <cmath>

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/nap_status.h"

namespace {

// The walk's DRCS store; none outside the faithful reading or before it is made.
DrcsStore* DrcsOf(const NapContext* ctx) {
  return ctx->faithful != nullptr ? ctx->faithful->drcs : nullptr;
}

// Null whenever recording lies outside the set, -1 included, and the drawing helpers below rely on
// that to do nothing between bodies. Code 0x41 gives glyph 33.
DrcsGlyph* Recorded(DrcsStore* d) {
  return d->recording >= kFirstDrcsCode && d->recording < kFirstDrcsCode + kDrcsCharacters
             ? &d->glyphs[d->recording - kFirstDrcsCode]
             : nullptr;
}

const DrcsGlyph* Recorded(const DrcsStore* d) {
  return d->recording >= kFirstDrcsCode && d->recording < kFirstDrcsCode + kDrcsCharacters
             ? &d->glyphs[d->recording - kFirstDrcsCode]
             : nullptr;
}

// Cells along a side of span units when the longer side has kDrcsSide: at least one.
int32_t CellsAlong(double span, double longer) {
  // Rounds to the nearest whole cell: a field of 51.2 by 80 units gives floor(64 * 51.2 / 80 +
  // 0.5) = 41 columns beside 64 rows.
  const double cells = std::floor(kDrcsSide * span / longer + 0.5);
  return cells < 1 ? 1 : cells > kDrcsSide ? kDrcsSide : static_cast<int32_t>(cells);
}

// The cells of one pel at (x, y) of w by h units: those whose centres it covers, else the one
// under its centre (a pel finer than a cell).
void SetPelCells(NapContext* ctx, DrcsStore* d, double x, double y, double w, double h) {
  CellSpan s{};
  // The whole span is charged before a cell is tested, so a refused pel sets nothing.
  if (!CellsOf(d, x, y, x + w, y + h, &s) || !ChargeDrcsCells(ctx, (s.c1 - s.c0) * (s.r1 - s.r0))) {
    return;
  }
  bool any = false;
  for (int32_t r = s.r0; r < s.r1; ++r) {
    for (int32_t c = s.c0; c < s.c1; ++c) {
      double cx = 0;
      double cy = 0;
      CellCentre(d, c, r, &cx, &cy);
      // Half-open, so a centre on the edge two neighbouring pels share belongs to one of them
      // only.
      if (cx < x || cx >= x + w || cy < y || cy >= y + h) continue;
      SetDrcsCell(d, c, r);
      any = true;
    }
  }
  // A span without extent still yields one cell, because CellsOf adds 1 to the far end.
  if (!any && CellsOf(d, x + w / 2, y + h / 2, x + w / 2, y + h / 2, &s)) {
    SetDrcsCell(d, s.c0, s.r0);
  }
}

}  // namespace

DrcsStore* DrcsStoreFor(NapContext* ctx) {
  FaithfulState* s = ctx->faithful;
  if (s == nullptr) return nullptr;
  if (s->drcs == nullptr) {
    s->drcs = static_cast<DrcsStore*>(NAPDESC_ALLOC(sizeof(DrcsStore), 1));
    if (s->drcs == nullptr) return nullptr;
    // The idle marks are -1 and the allowances are not zero, so a new block must pass through here
    // before use.
    ClearDrcs(s->drcs);
  }
  return s->drcs;
}

void ReleaseDrcs(FaithfulState* s) {
  if (s->drcs != nullptr) NAPDESC_FREE(s->drcs);
  s->drcs = nullptr;
}

void ClearDrcs(DrcsStore* d) {
  if (d == nullptr) return;
  for (DrcsGlyph& g : d->glyphs) {
    for (uint64_t& row : g.rows) row = 0;
    g.columns = 0;
    g.rowCount = 0;
  }
  d->recording = -1;
  d->lastCode = -1;
  d->open = 0;
  d->spaceWidth = 0;
  d->spaceHeight = 0;
  d->cellsLeft = kDrcsCellLimit;
  d->runsLeft = kDrcsRunLimit;
}

void DeleteAllDrcs(NapContext* ctx) {
  DrcsStore* d = DrcsOf(ctx);
  if (d == nullptr) return;
  // Zero columns alone marks a code undefined; BeginDrcsGlyph clears the old rows when the code is
  // defined again.
  for (DrcsGlyph& g : d->glyphs) g.columns = 0;
}

const DrcsGlyph* DrcsGlyphOf(const NapContext* ctx, int32_t code) {
  const DrcsStore* d = DrcsOf(ctx);
  if (d == nullptr || code < kFirstDrcsCode || code >= kFirstDrcsCode + kDrcsCharacters) {
    return nullptr;
  }
  const DrcsGlyph* g = &d->glyphs[code - kFirstDrcsCode];
  return g->columns > 0 ? g : nullptr;
}

int32_t BeginDrcsGlyph(DrcsStore* d, int32_t code, double width, double height) {
  // A refused code leaves the store as it was, with any earlier recording still in force.
  if (code < kFirstDrcsCode || code >= kFirstDrcsCode + kDrcsCharacters) return kNapNoOperands;
  const double w = width > 0 ? width : kUnitScreen / 40.0;   // the power-up field
  const double h = height > 0 ? height : kUnitScreen * 5.0 / 128.0;
  const double longer = w > h ? w : h;
  DrcsGlyph* g = &d->glyphs[code - kFirstDrcsCode];
  for (uint64_t& row : g->rows) row = 0;
  g->columns = CellsAlong(w, longer);
  g->rowCount = CellsAlong(h, longer);
  // The longer side becomes kUnitScreen and the other keeps the field's proportion: 51.2 by 80
  // gives 1310.72 by 2048.
  d->spaceWidth = kUnitScreen * w / longer;
  d->spaceHeight = kUnitScreen * h / longer;
  d->recording = code;
  d->lastCode = code;
  return kNapOk;
}

bool CellsOf(const DrcsStore* d, double x0, double y0, double x1, double y1, CellSpan* span) {
  const DrcsGlyph* g = Recorded(d);
  if (g == nullptr || !(d->spaceWidth > 0) || !(d->spaceHeight > 0)) return false;
  const double cw = d->spaceWidth / g->columns;
  const double ch = d->spaceHeight / g->rowCount;
  const double c0 = std::floor(std::fmin(x0, x1) / cw);
  // An end exactly on a cell's edge takes in the next cell too: with cells of 32 units, 0 to 64
  // gives columns 0 to 3, half-open.
  const double c1 = std::floor(std::fmax(x0, x1) / cw) + 1;
  const double r0 = std::floor(std::fmin(y0, y1) / ch);
  const double r1 = std::floor(std::fmax(y0, y1) / ch) + 1;
  // Tested before the casts, since converting a double outside int32_t's range is undefined. A
  // glyph deleted during its own body has 0 columns and fails here as well.
  if (!(c1 > 0 && r1 > 0 && c0 < g->columns && r0 < g->rowCount)) return false;   // NaN too
  span->c0 = c0 < 0 ? 0 : static_cast<int32_t>(c0);
  span->c1 = c1 > g->columns ? g->columns : static_cast<int32_t>(c1);
  span->r0 = r0 < 0 ? 0 : static_cast<int32_t>(r0);
  span->r1 = r1 > g->rowCount ? g->rowCount : static_cast<int32_t>(r1);
  return true;
}

void CellCentre(const DrcsStore* d, int32_t c, int32_t r, double* x, double* y) {
  double w = 0;
  double h = 0;
  CellSize(d, &w, &h);
  *x = (c + 0.5) * w;
  *y = (r + 0.5) * h;
}

void CellSize(const DrcsStore* d, double* w, double* h) {
  const DrcsGlyph* g = Recorded(d);
  *w = g != nullptr ? d->spaceWidth / g->columns : 1.0;
  *h = g != nullptr ? d->spaceHeight / g->rowCount : 1.0;
}

namespace {

// Takes amount from the walk's allowance *left; past it the allowance is spent and the bound
// (a kLimit* bit) named.
bool Charge(NapContext* ctx, int64_t* left, int64_t amount, int32_t limit) {
  // An amount equal to what is left passes. With 10 left, a charge of 12 is refused and zeroes the
  // allowance, so a later charge of 1 fails too.
  if (amount > *left) {
    *left = 0;
    NoteLimit(ctx, limit);   // named once, in limitsMet and to a listener
    return false;
  }
  *left -= amount;
  return true;
}

}  // namespace

bool ChargeDrcsCells(NapContext* ctx, int64_t cells) {
  DrcsStore* d = DrcsOf(ctx);
  return d != nullptr && Charge(ctx, &d->cellsLeft, cells, kLimitDrcsCells);
}

bool ChargeDrcsRuns(NapContext* ctx, int64_t runs) {
  DrcsStore* d = DrcsOf(ctx);
  return d != nullptr && Charge(ctx, &d->runsLeft, runs, kLimitDrcsRuns);
}

void ClearRecordedGlyph(DrcsStore* d) {
  DrcsGlyph* g = Recorded(d);
  if (g == nullptr) return;
  // Columns and rowCount stay, so the body can go on drawing in the same shape.
  for (uint64_t& row : g->rows) row = 0;
}

void SetDrcsCell(DrcsStore* d, int32_t c, int32_t r) {
  DrcsGlyph* g = Recorded(d);
  if (g == nullptr || c < 0 || r < 0 || c >= g->columns || r >= g->rowCount) return;
  // The one must be 64 bits wide because c reaches 63.
  g->rows[r] |= uint64_t{1} << c;
}

int32_t LayDrcsPels(NapContext* ctx, const uint8_t* bytes, uint64_t first, uint64_t end,
                    int32_t bits) {
  // Used unchecked: the caller must have a faithful state whose store exists.
  DrcsStore* d = ctx->faithful->drcs;
  // A zero side counts as one unit, so that x and y advance and the loop ends; the sign is
  // dropped.
  const double w = ctx->faithful->pelX == 0 ? 1.0 : std::fabs(double(ctx->faithful->pelX));
  const double h = ctx->faithful->pelY == 0 ? 1.0 : std::fabs(double(ctx->faithful->pelY));
  OperandBits r{bytes, first, end, 0};
  double x = 0;
  double y = 0;
  // A refused charge leaves cellsLeft at 0, which ends the loop here.
  while (y < d->spaceHeight && BitsLeft(&r, bits) && d->cellsLeft > 0) {
    // A zero group moves on without clearing cells set earlier, and costs no allowance.
    if (TakeBits(&r, bits) != 0) SetPelCells(ctx, d, x, y, w, h);
    x += w;
    // Wraps when the next pel would not fit whole, with a little slack for rounding in the sums.
    // Pels 32 wide in 1310.72 units go 40 to a row, as a 41st would reach 1312.
    if (x + w > d->spaceWidth + 1e-9) {
      x = 0;
      y += h;
      if (r.bit != 0) {   // the rest of the byte pads the row
        r.bit = 0;
        ++r.position;
      }
    }
  }
  ctx->currentX = 0;
  ctx->currentY = 0;
  return kNapOk;
}
