// The cursor of the faithful reading: where the next character's field goes, how it steps
// along the path and from row to row, and how it keeps in step with the drawing point.
//
// Geometry: at rotation r the field's width edge is u = W (cos r, sin r) and its height edge
// v = H (-sin r, cos r), both from the cursor. The path is a direction p on the screen; a
// character advances along p by the field's extent along p. Rows are stacked across the path:
// below the characters (-v) when the path runs along their baseline, else to their right (u).
// A line starts where the field first lies inside the text area on the path's side it comes
// from, and ends where the next field would pass the area's far side.
#include <cmath>

#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_text.h"
#include "Common/NAPDesc/faithful_text_scroll.h"

namespace {

constexpr double kSlack = 1e-6;   // units: a field that ends on the area's edge fits

struct Dir {
  double x;
  double y;
};

FaithfulText* TextOf(NapContext* ctx) { return &ctx->faithful->text; }
const FaithfulText* TextOf(const NapContext* ctx) { return &ctx->faithful->text; }

double FieldWidth(const NapContext* ctx) { return ctx->text != nullptr ? ctx->text->charWidth : 0; }
double FieldHeight(const NapContext* ctx) {
  return ctx->text != nullptr ? ctx->text->charHeight : 0;
}

constexpr Dir kQuarter[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};   // r quarter turns from +x

Dir EdgeU(const NapContext* ctx) {
  const Dir d = kQuarter[TextOf(ctx)->rotation & 3];
  return {d.x * FieldWidth(ctx), d.y * FieldWidth(ctx)};
}
Dir EdgeV(const NapContext* ctx) {
  const Dir d = kQuarter[(TextOf(ctx)->rotation + 1) & 3];
  return {d.x * FieldHeight(ctx), d.y * FieldHeight(ctx)};
}

Dir PathDir(const NapContext* ctx) {
  static constexpr Dir kPath[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  return kPath[TextOf(ctx)->path & 3];
}

double Dot(Dir a, Dir b) { return a.x * b.x + a.y * b.y; }

// The row direction: across the path, below the characters or to their right.
Dir RowDir(const NapContext* ctx) {
  const Dir p = PathDir(ctx);
  const Dir u = kQuarter[TextOf(ctx)->rotation & 3];
  if (std::abs(Dot(p, u)) > 0.5) {
    const Dir v = kQuarter[(TextOf(ctx)->rotation + 1) & 3];
    return {-v.x, -v.y};
  }
  return u;
}

// [lo, hi] of d . point over some extent.
struct Span {
  double lo;
  double hi;
};

// The field's extent from the cursor along d: the least and greatest of d . {0, u, v, u + v}.
Span FieldSpan(const NapContext* ctx, Dir d) {
  const double a = Dot(EdgeU(ctx), d);
  const double b = Dot(EdgeV(ctx), d);
  return {std::fmin(0.0, a) + std::fmin(0.0, b), std::fmax(0.0, a) + std::fmax(0.0, b)};
}

// The text area along an axis-parallel unit direction d.
Span AreaSpan(const FaithfulText* t, Dir d) {
  if (d.x > 0.5) return {t->areaLeft, t->areaRight};
  if (d.x < -0.5) return {-t->areaRight, -t->areaLeft};
  if (d.y > 0.5) return {t->areaBottom, t->areaTop};
  return {-t->areaTop, -t->areaBottom};
}

// Moves the cursor along d so that d . cursor becomes at.
void SetAlong(FaithfulText* t, Dir d, double at) {
  const double now = t->cursorX * d.x + t->cursorY * d.y;
  t->cursorX += (at - now) * d.x;
  t->cursorY += (at - now) * d.y;
}

// The drawing point follows the cursor unless the cursor leads alone or they are apart.
void NoteCursor(NapContext* ctx) {
  FaithfulText* t = TextOf(ctx);
  if (t->coupling == 0 || t->coupling == 2) {
    ctx->currentX = TruncateToInt32(std::floor(t->cursorX + 0.5));
    ctx->currentY = TruncateToInt32(std::floor(t->cursorY + 0.5));
  }
  t->syncedX = ctx->currentX;
  t->syncedY = ctx->currentY;
}

double RowStep(const NapContext* ctx) {
  static constexpr double kFactor[4] = {1.0, 1.25, 1.5, 2.0};
  const Span field = FieldSpan(ctx, RowDir(ctx));
  return kFactor[TextOf(ctx)->rowSpacing & 3] * (field.hi - field.lo);
}

// The first row's place across the path.
double FirstRow(const NapContext* ctx) {
  const Dir n = RowDir(ctx);
  return AreaSpan(TextOf(ctx), n).lo - FieldSpan(ctx, n).lo;
}

// True when the field at the cursor lies in the text area's rows (across the path).
bool InsideAreaAcross(const NapContext* ctx) {
  const FaithfulText* t = TextOf(ctx);
  const Dir n = RowDir(ctx);
  const Span field = FieldSpan(ctx, n);
  const Span area = AreaSpan(t, n);
  const double along = t->cursorX * n.x + t->cursorY * n.y;
  return along + field.lo >= area.lo - kSlack && along + field.hi <= area.hi + kSlack;
}

// True when a line that the drawing point starts at the cursor is drawn where it is, not
// wrapped: its first field starts at or past the far end of its line in the text area, or on
// a Prodigy page anywhere after the line's start (Prodigy's button labels cross the end of the
// FIELD their page's lines keep to, as polaroid-ad's LOOK does).
bool PlacedLineStaysPut(const NapContext* ctx) {
  const FaithfulText* t = TextOf(ctx);
  const Dir p = PathDir(ctx);
  const double start = t->cursorX * p.x + t->cursorY * p.y + FieldSpan(ctx, p).lo;
  const Span area = AreaSpan(t, p);
  if (ctx->faithful->prodigy == 1) return start > area.lo + kSlack;
  return start >= area.hi - kSlack;
}

}  // namespace

void NoteDrawingPointSet(NapContext* ctx) { TextOf(ctx)->pointSet = 1; }

void SyncCursor(NapContext* ctx) {
  FaithfulText* t = TextOf(ctx);
  if (t->coupling == 3 || t->coupling == 1) return;   // the cursor keeps its own place
  const bool placed = ctx->currentX != t->syncedX || ctx->currentY != t->syncedY ||
                      t->pointSet == 1;
  if (ctx->currentX != t->syncedX || t->pointSet == 1) t->cursorX = ctx->currentX;
  if (ctx->currentY != t->syncedY || t->pointSet == 1) t->cursorY = ctx->currentY;
  if (placed) t->placedFree = PlacedLineStaysPut(ctx) ? 1 : 0;
  t->pointSet = 0;
  t->syncedX = ctx->currentX;
  t->syncedY = ctx->currentY;
}

void MoveCursorBy(NapContext* ctx, double dx, double dy) {
  FaithfulText* t = TextOf(ctx);
  t->cursorX += dx;
  t->cursorY += dy;
  NoteCursor(ctx);
}

double FixedAdvance(const NapContext* ctx) {
  static constexpr double kFactor[4] = {1.0, 1.25, 1.5, 1.0};
  const Span field = FieldSpan(ctx, PathDir(ctx));
  return kFactor[TextOf(ctx)->spacing & 3] * (field.hi - field.lo);
}

// Text wraps in the text area only: a field placed outside it (across the path, before the
// line's start, or by the drawing point past its end; see PlacedLineStaysPut) is drawn where
// it is.
bool PastLineEnd(NapContext* ctx, double advance) {
  const FaithfulText* t = TextOf(ctx);
  if (!InsideAreaAcross(ctx) || t->placedFree == 1) return false;
  const Dir p = PathDir(ctx);
  const Span field = FieldSpan(ctx, p);
  const Span area = AreaSpan(t, p);
  const double along = t->cursorX * p.x + t->cursorY * p.y;
  if (along + field.lo < area.lo - kSlack) return false;
  const double width = field.hi - field.lo;
  const double end = along + (advance > width ? advance : width) + field.lo;
  return end > area.hi + kSlack && along + field.lo > area.lo + kSlack;   // a line holds one at least
}

void CursorLineStart(NapContext* ctx) {
  SyncCursor(ctx);
  FaithfulText* t = TextOf(ctx);
  t->placedFree = 0;
  const Dir p = PathDir(ctx);
  SetAlong(t, p, AreaSpan(t, p).lo - FieldSpan(ctx, p).lo);
  NoteCursor(ctx);
}

// Past the last row the cursor returns to the first, or in scroll mode stays on the last row
// while the text area's contents move a row back towards the first (faithful_text_scroll.h).
void CursorDown(NapContext* ctx) {
  SyncCursor(ctx);
  FaithfulText* t = TextOf(ctx);
  const Dir n = RowDir(ctx);
  const bool inside = InsideAreaAcross(ctx);
  const double step = RowStep(ctx);
  const double along = t->cursorX * n.x + t->cursorY * n.y + step;
  const bool pastLast = along + FieldSpan(ctx, n).hi > AreaSpan(t, n).hi + kSlack;
  if (inside && pastLast && t->scroll == 1) {
    (void)ScrollTextArea(ctx, -n.x * step, -n.y * step);   // a refused object leaves the rest
  } else {
    SetAlong(t, n, inside && pastLast ? FirstRow(ctx) : along);
  }
  NoteCursor(ctx);
}

void CursorUp(NapContext* ctx) {
  SyncCursor(ctx);
  const Dir n = RowDir(ctx);
  const double step = RowStep(ctx);
  MoveCursorBy(ctx, -n.x * step, -n.y * step);
}

void CursorForward(NapContext* ctx) {
  SyncCursor(ctx);
  const double step = FixedAdvance(ctx);
  if (PastLineEnd(ctx, step)) {
    CursorLineStart(ctx);
    CursorDown(ctx);
  }
  const Dir p = PathDir(ctx);
  MoveCursorBy(ctx, p.x * step, p.y * step);
}

// One field back along the path (at a line's start it passes the area's edge, as the last
// field of the row above is not looked for).
void CursorBack(NapContext* ctx) {
  SyncCursor(ctx);
  const Dir p = PathDir(ctx);
  const double step = FixedAdvance(ctx);
  MoveCursorBy(ctx, -p.x * step, -p.y * step);
}

void CursorHome(NapContext* ctx) {
  SyncCursor(ctx);
  FaithfulText* t = TextOf(ctx);
  SetAlong(t, RowDir(ctx), FirstRow(ctx));
  NoteCursor(ctx);
  CursorLineStart(ctx);
}

void CursorToRowColumn(NapContext* ctx, int32_t row, int32_t column) {
  CursorHome(ctx);
  const Dir p = PathDir(ctx);
  const Dir n = RowDir(ctx);
  const double along = FixedAdvance(ctx) * column;
  const double across = RowStep(ctx) * row;
  MoveCursorBy(ctx, p.x * along + n.x * across, p.y * along + n.y * across);
}

void CursorPowerUp(NapContext* ctx) {
  const int32_t x = ctx->currentX;
  const int32_t y = ctx->currentY;
  FaithfulText* t = TextOf(ctx);
  t->cursorX = x;
  t->cursorY = y;
  t->syncedX = x;
  t->syncedY = y;
  t->pointSet = 0;
  t->placedFree = 0;
  CursorHome(ctx);
  ctx->currentX = x;   // the drawing point stays where it is
  ctx->currentY = y;
  t->syncedX = x;
  t->syncedY = y;
}
