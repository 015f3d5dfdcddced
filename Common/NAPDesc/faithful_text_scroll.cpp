// The store of scrolled characters and graphics: a ring of polygons, each with its colour and
// the field of the character it belongs to (or, for a graphic, its own bounds), so that a scroll
// can tell which characters leave the area and where a graphic is cut.
#include "Common/NAPDesc/faithful_text_scroll.h"
#include "Common/NAPDesc/faithful_text_sink.h"

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_input.h"
#include "Common/nap_status.h"
#include "platform/object_records.h"

#include <algorithm>

namespace {

constexpr double kSlack = 1e-6;   // units: a field that ends on the area's edge is inside

struct FieldBox {
  double loX;   // units, the field's corners' least x
  double loY;
  double hiX;   // their greatest x
  double hiY;
};

struct KeptPoint {
  double x;   // units, as drawn last (on whole pixels in a raster load)
  double y;
};

struct ScrolledPolygon {
  int32_t first;         // its points: the pool's from here
  int32_t count;         // points, 1..room (2 for a box)
  int32_t room;          // points its place in the pool holds
  RgbColor color;   // as drawn
  FieldBox field;        // the field of its character, moved with it; a graphic's bounds
  int32_t cut;           // 1: a graphic, cut at the area's edge; 0: a character's, gone whole
  int32_t box;           // 1: an upright box from its first point to its second
};

}  // namespace

// The polygons' points lie in the pool in the order of the polygons, so forgetting the oldest
// and closing the pool up keeps both in order.
struct TextScrollStore {
  int32_t head;        // the oldest polygon
  int32_t count;       // polygons kept
  int32_t poolEnd;     // the pool's first free point
  int32_t recording;   // 1: the character being drawn is kept
  int32_t replaying;   // 1: a scroll draws the area again: what it draws is kept already
  int32_t pending;     // 1: scrolls moved what is kept but drew nothing (objects were short)
  FieldBox pendingBox;          // the areas those scrolls moved, the box that holds them
  RgbColor pendingColor;   // the area's colour at the last of them
  FieldBox field;      // the field of the character being drawn
  ScrolledPolygon polygons[kScrolledPolygons];   // a ring from head
  KeptPoint pool[kScrolledPoints];
  KeptPoint cutA[2 * kMostKeptPoints];   // a polygon being cut to the area
  KeptPoint cutB[2 * kMostKeptPoints];
  VertexEntry drawn[kMostKeptPoints];    // a polygon being drawn again
};

namespace {

FieldBox AreaBox(const FaithfulText* t) {
  return {t->areaLeft, t->areaBottom, t->areaRight, t->areaTop};
}

bool InsideBox(const FieldBox& a, const FieldBox& f) {
  return f.loX >= a.loX - kSlack && f.hiX <= a.hiX + kSlack && f.loY >= a.loY - kSlack &&
         f.hiY <= a.hiY + kSlack;
}

bool OverlapsBox(const FieldBox& a, const FieldBox& f) {
  return f.hiX > a.loX + kSlack && f.loX < a.hiX - kSlack && f.hiY > a.loY + kSlack &&
         f.loY < a.hiY - kSlack;
}

// The store, made on first need; null when memory is short (nothing is kept then).
TextScrollStore* StoreOf(NapContext* ctx) {
  FaithfulState* s = ctx->faithful;
  if (s->scrolled == nullptr) {
    auto* store = static_cast<TextScrollStore*>(NAPDESC_ALLOC(1, sizeof(TextScrollStore)));
    if (store == nullptr) return nullptr;
    store->head = 0;
    store->count = 0;
    store->poolEnd = 0;
    store->recording = 0;
    store->replaying = 0;
    store->pending = 0;
    s->scrolled = store;
  }
  return s->scrolled;
}

ScrolledPolygon* At(TextScrollStore* store, int32_t i) {
  return &store->polygons[(store->head + i) % kScrolledPolygons];
}

KeptPoint* PointsOf(TextScrollStore* store, const ScrolledPolygon& p) {
  return &store->pool[p.first];
}

// The points of the kept polygons moved to the pool's start, in order.
void ClosePool(TextScrollStore* store) {
  int32_t end = 0;
  for (int32_t i = 0; i < store->count; ++i) {
    ScrolledPolygon* p = At(store, i);
    for (int32_t k = 0; k < p->room; ++k) store->pool[end + k] = store->pool[p->first + k];
    p->first = end;
    end += p->room;
  }
  store->poolEnd = end;
}

// A full pool forgets its oldest points down to this share of it, so that it is closed up
// once in many slots and not at every one (a page of many kept polygons stays linear).
constexpr int32_t kPointsKeptWhenFull = kScrolledPoints / 4 * 3;

// A slot at the ring's end with room for n points (at most kMostKeptPoints); when the ring or
// the pool is full the oldest are forgotten.
ScrolledPolygon* NewSlot(TextScrollStore* store, int32_t n) {
  if (store->count == kScrolledPolygons) {
    store->head = (store->head + 1) % kScrolledPolygons;
    --store->count;
  }
  if (store->poolEnd + n > kScrolledPoints) {
    int32_t live = 0;
    for (int32_t i = 0; i < store->count; ++i) live += At(store, i)->room;
    while (store->count > 0 && live + n > kPointsKeptWhenFull) {
      live -= At(store, 0)->room;
      store->head = (store->head + 1) % kScrolledPolygons;
      --store->count;
    }
    ClosePool(store);
  }
  ScrolledPolygon* p = At(store, store->count);
  ++store->count;
  p->first = store->poolEnd;
  p->room = n;
  p->count = n;
  store->poolEnd += n;
  return p;
}

void BoundsOf(TextScrollStore* store, ScrolledPolygon* p) {
  const KeptPoint* v = PointsOf(store, *p);
  FieldBox f{v[0].x, v[0].y, v[0].x, v[0].y};
  for (int32_t k = 1; k < p->count; ++k) {
    f = {std::min(f.loX, v[k].x), std::min(f.loY, v[k].y), std::max(f.hiX, v[k].x),
         std::max(f.hiY, v[k].y)};
  }
  p->field = f;
}

// Moves the polygon by (dx, dy); a raster load puts its points back on whole pixels. A box
// moves whole: its first corner goes to its pixel and the second by as much, so a box of less
// than a pixel (a pattern's dot) keeps its size and is drawn again.
void Move(const NapContext* ctx, TextScrollStore* store, ScrolledPolygon* p, double dx,
          double dy) {
  KeptPoint* v = PointsOf(store, *p);
  if (p->box == 1) {
    double x = v[0].x + dx;
    double y = v[0].y + dy;
    SnapPoint(ctx, &x, &y);
    const double sx = x - v[0].x;
    const double sy = y - v[0].y;
    v[0] = {x, y};
    v[1] = {v[1].x + sx, v[1].y + sy};
    p->field = {p->field.loX + dx, p->field.loY + dy, p->field.hiX + dx, p->field.hiY + dy};
    return;
  }
  for (int32_t k = 0; k < p->count; ++k) {
    v[k].x += dx;
    v[k].y += dy;
    SnapPoint(ctx, &v[k].x, &v[k].y);
  }
  p->field = {p->field.loX + dx, p->field.loY + dy, p->field.hiX + dx, p->field.hiY + dy};
}

RgbColor ColorOfWord(uint32_t word) {   // (blue << 16) | (green << 8) | red
  return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>((word >> 8) & 0xFF),
          static_cast<uint8_t>((word >> 16) & 0xFF)};
}

// A graphic the store keeps: a filled box, or a filled polygon of at most half
// kMostKeptPoints points (of two, a run of pixels as a raster load lights them) (its place has room for the points cutting it may add). False for
// anything else (lines, outlines, arcs, text), which a scroll clears and loses.
bool KeepShape(TextScrollStore* store, uint32_t type, const void* record) {
  if (type == kObjectRectangle) {
    const auto* r = static_cast<const RectangleRecord*>(record);
    if (r->brush.fillStyle != kFillSolid) return false;
    ScrolledPolygon* p = NewSlot(store, 2);
    KeptPoint* v = PointsOf(store, *p);
    const double x1 = r->corner1.x;   // copies: the record is packed
    const double y1 = r->corner1.y;
    const double x2 = r->corner2.x;
    const double y2 = r->corner2.y;
    v[0] = {std::min(x1, x2), std::min(y1, y2)};
    v[1] = {std::max(x1, x2), std::max(y1, y2)};
    p->box = 1;
    p->color = ColorOfWord(r->brush.color);
    p->cut = 1;
    BoundsOf(store, p);
    return true;
  }
  if (type != kObjectPolygon) return false;
  const auto* r = static_cast<const PolygonRecord*>(record);
  const int32_t n = r->vertexCount;
  if (r->brush.fillStyle != kFillSolid || n < 2 || n > kMostKeptPoints / 2) return false;
  ScrolledPolygon* p = NewSlot(store, std::min(2 * n + 8, kMostKeptPoints));
  p->count = n;
  KeptPoint* v = PointsOf(store, *p);
  for (int32_t k = 0; k < n; ++k) v[k] = {r->vertices[k].x, r->vertices[k].y};
  p->box = 0;
  p->color = ColorOfWord(r->brush.color);
  p->cut = 1;
  BoundsOf(store, p);
  return true;
}

// Cuts the n points of from to the half plane where sign * (coordinate axis - edge) >= 0,
// into to (room for 2 n): the points left.
int32_t CutAt(const KeptPoint* from, int32_t n, int32_t axis, double edge, double sign,
              KeptPoint* to) {
  int32_t m = 0;
  for (int32_t i = 0; i < n; ++i) {
    const KeptPoint& a = from[i];
    const KeptPoint& b = from[(i + 1) % n];
    const double da = sign * ((axis == 0 ? a.x : a.y) - edge);
    const double db = sign * ((axis == 0 ? b.x : b.y) - edge);
    if (da >= 0) to[m++] = a;
    if ((da >= 0) != (db >= 0)) {
      const double f = da / (da - db);
      to[m++] = {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    }
  }
  return m;
}

// Cuts the segment a-b to the area (Liang and Barsky's way): false when none of it is there.
bool CutSegment(const FieldBox& area, KeptPoint* a, KeptPoint* b) {
  const double dx = b->x - a->x;
  const double dy = b->y - a->y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a->x - area.loX, area.hiX - a->x, a->y - area.loY, area.hiY - a->y};
  double t0 = 0;
  double t1 = 1;
  for (int32_t i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const KeptPoint from = *a;
  *a = {from.x + t0 * dx, from.y + t0 * dy};
  *b = {from.x + t1 * dx, from.y + t1 * dy};
  return true;
}

// Cuts the graphic to the area: false when nothing of it is left there (or, rarely, more
// points than its place holds).
bool CutToArea(TextScrollStore* store, const FieldBox& area, ScrolledPolygon* p) {
  if (!OverlapsBox(area, p->field)) return false;
  if (InsideBox(area, p->field)) return true;
  KeptPoint* v = PointsOf(store, *p);
  if (p->box == 1) {
    v[0] = {std::max(v[0].x, area.loX), std::max(v[0].y, area.loY)};
    v[1] = {std::min(v[1].x, area.hiX), std::min(v[1].y, area.hiY)};
  } else if (p->count == 2) {
    if (!CutSegment(area, &v[0], &v[1])) return false;
  } else {
    int32_t n = CutAt(v, p->count, 0, area.loX, 1, store->cutA);
    if (n > kMostKeptPoints) return false;
    n = CutAt(store->cutA, n, 0, area.hiX, -1, store->cutB);
    if (n > kMostKeptPoints) return false;
    n = CutAt(store->cutB, n, 1, area.loY, 1, store->cutA);
    if (n > kMostKeptPoints) return false;
    n = CutAt(store->cutA, n, 1, area.hiY, -1, store->cutB);
    if (n < 3 || n > p->room) return false;
    for (int32_t k = 0; k < n; ++k) v[k] = store->cutB[k];
    p->count = n;
  }
  BoundsOf(store, p);
  return true;
}

// Draws the polygon again in its own colour.
int32_t Redraw(const NapContext* ctx, TextScrollStore* store, const ScrolledPolygon& p) {
  NapContext inked = *ctx;
  inked.red = p.color.red;
  inked.green = p.color.green;
  inked.blue = p.color.blue;
  const KeptPoint* v = PointsOf(store, p);
  if (p.box == 1) return AddBoxObject(&inked, v[0].x, v[0].y, v[1].x, v[1].y, false);
  if (p.cut == 0) {   // a character's part: a hull of at most 8 points
    double xs[8];
    double ys[8];
    for (int32_t k = 0; k < p.count; ++k) {
      xs[k] = v[k].x;
      ys[k] = v[k].y;
    }
    return AddConvexHullObject(&inked, xs, ys, p.count);
  }
  for (int32_t k = 0; k < p.count; ++k) store->drawn[k] = {v[k].x, v[k].y, 0.0, 0};
  return AddSolidPolygonObject(&inked, store->drawn, p.count);
}

RgbColor AreaColor(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return EntryColor(ctx, s->colorMode == 2 ? s->background : kNominalBlack);
}

int32_t ClearBox(NapContext* ctx, const FieldBox& box, RgbColor color) {
  NapContext clear = *ctx;
  clear.red = color.red;
  clear.green = color.green;
  clear.blue = color.blue;
  return AddFilledBoxObject(&clear, box.loX, box.loY, box.hiX, box.hiY);
}

bool CanDraw(const NapContext* ctx) {
  return ctx->faithful->objectsLeft > 0 && !WalkHalted(ctx);
}

// Draws again, in the order drawn, what is kept in box (the area just cleared).
int32_t RedrawIn(NapContext* ctx, TextScrollStore* store, const FieldBox& box) {
  int32_t result = kNapOk;
  for (int32_t i = 0; i < store->count && CanDraw(ctx); ++i) {
    const ScrolledPolygon& p = *At(store, i);
    if (!(p.cut == 1 ? OverlapsBox(box, p.field) : InsideBox(box, p.field))) continue;
    const int32_t r = Redraw(ctx, store, p);
    if (r != kNapOk) result = r;
  }
  return result;
}

// Moves what the scroll moves in the area and drops what leaves it, the kept polygons
// closing up towards the ring's head (their points stay where they are in the pool): a
// character's while its field stays in the area; a graphic's part in the area, cut to it
// (what lies outside stays where it was drawn, and is no longer the store's).
void MoveKept(NapContext* ctx, TextScrollStore* store, double dx, double dy) {
  const FieldBox area = AreaBox(&ctx->faithful->text);
  int32_t kept = 0;
  for (int32_t i = 0; i < store->count; ++i) {
    ScrolledPolygon* p = At(store, i);
    const bool moves = p->cut == 1 ? CutToArea(store, area, p) : InsideBox(area, p->field);
    if (moves) {
      Move(ctx, store, p, dx, dy);
      const bool stays = p->cut == 1 ? CutToArea(store, area, p) : InsideBox(area, p->field);
      if (!stays) continue;   // moved past the area's first row
    } else if (p->cut == 0) {
      continue;   // a character that left the area before: not this scroll's
    }
    if (kept != i) *At(store, kept) = *p;   // a graphic outside the area waits for one there
    ++kept;
  }
  store->count = kept;
}

}  // namespace

void BeginScrolledField(NapContext* ctx, double loX, double loY, double hiX, double hiY) {
  if (ctx->faithful == nullptr || !SinkTakesShapes(ctx)) return;
  const FieldBox field{loX, loY, hiX, hiY};
  if (ctx->faithful->text.scroll != 1 || !InsideBox(AreaBox(&ctx->faithful->text), field)) return;
  TextScrollStore* store = StoreOf(ctx);
  if (store == nullptr) return;
  store->recording = 1;
  store->field = field;
}

void EndScrolledField(NapContext* ctx) {
  if (ctx->faithful != nullptr && ctx->faithful->scrolled != nullptr) {
    ctx->faithful->scrolled->recording = 0;
  }
}

bool KeepsScrolledField(const NapContext* ctx) {
  return ctx->faithful != nullptr && ctx->faithful->scrolled != nullptr &&
         ctx->faithful->scrolled->recording == 1;
}

void NoteScrolledPolygon(const NapContext* ctx, const double* xs, const double* ys,
                         int32_t count) {
  if (ctx->faithful == nullptr || !SinkTakesShapes(ctx)) return;
  TextScrollStore* store = ctx->faithful->scrolled;
  if (store == nullptr || store->recording != 1 || count <= 0 || count > 8) return;
  ScrolledPolygon* p = NewSlot(store, count);
  KeptPoint* v = PointsOf(store, *p);
  for (int32_t k = 0; k < count; ++k) v[k] = {xs[k], ys[k]};
  p->color = {static_cast<uint8_t>(ctx->red), static_cast<uint8_t>(ctx->green),
              static_cast<uint8_t>(ctx->blue)};
  p->field = store->field;
  p->cut = 0;
  p->box = 0;
}

void KeepDrawnObject(NapContext* ctx, uint32_t type, const void* record) {
  if (ctx->faithful == nullptr || !SinkTakesShapes(ctx)) return;
  const TextScrollStore* now = ctx->faithful->scrolled;
  if (now != nullptr && (now->recording == 1 || now->replaying == 1)) {
    return;   // a kept character's polygon, noted by the scroll tee, or one drawn again
  }
  if (type != kObjectRectangle && type != kObjectPolygon) return;
  TextScrollStore* store = StoreOf(ctx);
  if (store != nullptr) (void)KeepShape(store, type, record);
}

void ForgetScrolledText(NapContext* ctx) {
  if (ctx->faithful != nullptr && ctx->faithful->scrolled != nullptr) {
    ctx->faithful->scrolled->count = 0;
    ctx->faithful->scrolled->poolEnd = 0;
    ctx->faithful->scrolled->pending = 0;
  }
}

namespace {

// Clears the box the pending scrolls moved and draws what is kept there again; a scroll drawn
// at once tells the text sink of it between the two (scrolled: its (dx, dy), else null).
int32_t DrawPending(NapContext* ctx, TextScrollStore* store, const double* scrolled) {
  store->pending = 0;
  if (!CanDraw(ctx)) {
    if (scrolled != nullptr) EmitTextScroll(ctx, scrolled[0], scrolled[1]);
    return kNapOk;
  }
  store->replaying = 1;
  const int32_t result = ClearBox(ctx, store->pendingBox, store->pendingColor);
  if (scrolled != nullptr) EmitTextScroll(ctx, scrolled[0], scrolled[1]);
  const int32_t r = RedrawIn(ctx, store, store->pendingBox);
  store->replaying = 0;
  return r != kNapOk ? r : result;
}

}  // namespace

// The kept polygons move (MoveKept). Each scroll draws the area again while the object
// allowance holds twice what is kept besides the rest of the file's share; past that the
// scrolls only move what is kept, and FlushScrolledArea draws the area once at the walk's end,
// so a long scrolling page costs no more and still ends as the terminal left it.
int32_t ScrollTextArea(NapContext* ctx, double dx, double dy) {
  if (ctx->faithful == nullptr) return kNapOk;
  if (!SinkTakesShapes(ctx)) {
    ctx->faithful->scrollsSeen = 1;   // the draw walk keeps its graphics for this
    return kNapOk;
  }
  TextScrollStore* store = ctx->faithful->scrolled;
  if (store == nullptr || store->count == 0) return kNapOk;
  // The area's clear, and a unit a kept polygon looked at: the walk halts with the limit named.
  if (!ChargeWork(ctx, kWorkClear + store->count)) return kNapOk;
  MoveKept(ctx, store, dx, dy);
  const int32_t kept = store->count;
  const FieldBox area = AreaBox(&ctx->faithful->text);
  const FieldBox& was = store->pendingBox;
  store->pendingBox = store->pending == 0 ? area
                                          : FieldBox{std::min(was.loX, area.loX),
                                                     std::min(was.loY, area.loY),
                                                     std::max(was.hiX, area.hiX),
                                                     std::max(was.hiY, area.hiY)};
  store->pendingColor = AreaColor(ctx);
  store->pending = 1;
  const NapInput* in = ctx->faithful->topInput;
  const int64_t rest =
      in != nullptr && in->readPosition < in->fileLength
          ? kObjectsPerByte * int64_t{in->fileLength - in->readPosition}
          : 0;
  if (ctx->faithful->objectsLeft < 2 * int64_t{kept} + 1 + rest) {
    EmitTextScroll(ctx, dx, dy);   // drawn at the end
    return kNapOk;
  }
  const double scrolled[2] = {dx, dy};
  return DrawPending(ctx, store, scrolled);
}

int32_t FlushScrolledArea(NapContext* ctx) {
  if (ctx->faithful == nullptr || !SinkTakesShapes(ctx)) return kNapOk;
  TextScrollStore* store = ctx->faithful->scrolled;
  if (store == nullptr || store->pending != 1) return kNapOk;
  return DrawPending(ctx, store, nullptr);
}

void FreeTextScrollStore(FaithfulState* s) {
  if (s->scrolled == nullptr) return;
  NAPDESC_FREE(s->scrolled);
  s->scrolled = nullptr;
}
