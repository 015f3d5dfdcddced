// The store of scrolled characters: a ring of polygons, each with its colour and the field of
// the character it belongs to, so that a scroll can tell which characters leave the area.
#include "Common/NAPDesc/standard_text_scroll.h"
#include "Common/NAPDesc/standard_text_sink.h"

#include "Common/NAPDesc/desc_memory.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/standard_macro.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

namespace {

constexpr double kSlack = 1e-6;   // units: a field that ends on the area's edge is inside

struct FieldBox {
  double loX;   // units, the field's corners' least x
  double loY;
  double hiX;   // their greatest x
  double hiY;
};

struct ScrolledPolygon {
  double x[8];           // units, as drawn last (on whole pixels in a raster load)
  double y[8];
  int32_t count;         // points, 1..8
  RgbColor color;        // as drawn
  FieldBox field;        // the field of its character, moved with it
};

}  // namespace

struct TextScrollStore {
  int32_t head;        // the oldest polygon
  int32_t count;       // polygons kept
  int32_t recording;   // 1: the character being drawn is kept
  FieldBox field;      // its field
  ScrolledPolygon polygons[kScrolledPolygons];   // a ring from head
};

namespace {

bool InsideArea(const StandardText* t, const FieldBox& f) {
  return f.loX >= t->areaLeft - kSlack && f.hiX <= t->areaRight + kSlack &&
         f.loY >= t->areaBottom - kSlack && f.hiY <= t->areaTop + kSlack;
}

// The store, made on first need; null when memory is short (nothing is kept then).
TextScrollStore* StoreOf(NapContext* ctx) {
  StandardState* s = ctx->standard;
  if (s->scrolled == nullptr) {
    auto* store = static_cast<TextScrollStore*>(DESC_ALLOC(1, sizeof(TextScrollStore)));
    if (store == nullptr) return nullptr;
    store->head = 0;
    store->count = 0;
    store->recording = 0;
    s->scrolled = store;
  }
  return s->scrolled;
}

ScrolledPolygon* At(TextScrollStore* store, int32_t i) {
  return &store->polygons[(store->head + i) % kScrolledPolygons];
}

// Moves the polygon by (dx, dy); a raster load puts its points back on whole pixels.
void Move(const NapContext* ctx, ScrolledPolygon* p, double dx, double dy) {
  for (int32_t k = 0; k < p->count; ++k) {
    p->x[k] += dx;
    p->y[k] += dy;
    SnapPoint(ctx, &p->x[k], &p->y[k]);
  }
  p->field = {p->field.loX + dx, p->field.loY + dy, p->field.hiX + dx, p->field.hiY + dy};
}

int32_t Redraw(const NapContext* ctx, const ScrolledPolygon& p) {
  NapContext inked = *ctx;
  inked.red = p.color.red;
  inked.green = p.color.green;
  inked.blue = p.color.blue;
  return AddConvexHullObject(&inked, p.x, p.y, p.count);
}

int32_t ClearArea(NapContext* ctx) {
  const StandardState* s = ctx->standard;
  const RgbColor color = EntryColor(ctx, s->colorMode == 2 ? s->background : kNominalBlack);
  NapContext clear = *ctx;
  clear.red = color.red;
  clear.green = color.green;
  clear.blue = color.blue;
  const StandardText* t = &s->text;
  return AddFilledBoxObject(&clear, t->areaLeft, t->areaBottom, t->areaRight, t->areaTop);
}

}  // namespace

void BeginScrolledField(NapContext* ctx, double loX, double loY, double hiX, double hiY) {
  if (ctx->standard == nullptr || !SinkTakesShapes(ctx)) return;
  const FieldBox field{loX, loY, hiX, hiY};
  if (ctx->standard->text.scroll != 1 || !InsideArea(&ctx->standard->text, field)) return;
  TextScrollStore* store = StoreOf(ctx);
  if (store == nullptr) return;
  store->recording = 1;
  store->field = field;
}

void EndScrolledField(NapContext* ctx) {
  if (ctx->standard != nullptr && ctx->standard->scrolled != nullptr) {
    ctx->standard->scrolled->recording = 0;
  }
}

bool KeepsScrolledField(const NapContext* ctx) {
  return ctx->standard != nullptr && ctx->standard->scrolled != nullptr &&
         ctx->standard->scrolled->recording == 1;
}

void NoteScrolledPolygon(const NapContext* ctx, const double* xs, const double* ys,
                         int32_t count) {
  if (ctx->standard == nullptr || !SinkTakesShapes(ctx)) return;
  TextScrollStore* store = ctx->standard->scrolled;
  if (store == nullptr || store->recording != 1 || count <= 0 || count > 8) return;
  if (store->count == kScrolledPolygons) {   // the oldest is forgotten
    store->head = (store->head + 1) % kScrolledPolygons;
    --store->count;
  }
  ScrolledPolygon* p = At(store, store->count);
  ++store->count;
  for (int32_t k = 0; k < count; ++k) {
    p->x[k] = xs[k];
    p->y[k] = ys[k];
  }
  p->count = count;
  p->color = {static_cast<uint8_t>(ctx->red), static_cast<uint8_t>(ctx->green),
              static_cast<uint8_t>(ctx->blue)};
  p->field = store->field;
}

void ForgetScrolledText(NapContext* ctx) {
  if (ctx->standard != nullptr && ctx->standard->scrolled != nullptr) {
    ctx->standard->scrolled->count = 0;
  }
}

// Polygons are moved in place, the kept ones closing up towards the ring's head. Once the
// object allowance is spent nothing is drawn again, so a long scrolling page costs no more.
int32_t ScrollTextArea(NapContext* ctx, double dx, double dy) {
  if (ctx->standard == nullptr || !SinkTakesShapes(ctx)) return kNapOk;
  TextScrollStore* store = ctx->standard->scrolled;
  if (store == nullptr || store->count == 0) return kNapOk;
  if (!ChargeWork(ctx, kWorkClear)) return kNapOk;   // the walk halts with the limit named
  int32_t result = ClearArea(ctx);
  EmitTextScroll(ctx, dx, dy);
  const StandardText* t = &ctx->standard->text;
  int32_t kept = 0;
  for (int32_t i = 0; i < store->count; ++i) {
    ScrolledPolygon* p = At(store, i);
    if (!InsideArea(t, p->field)) continue;   // left the area before: not this scroll's
    Move(ctx, p, dx, dy);
    if (!InsideArea(t, p->field)) continue;   // moved past the first row
    if (ctx->standard->objectsLeft > 0 && !WalkHalted(ctx)) {
      const int32_t r = Redraw(ctx, *p);
      if (r != kNapOk) result = r;
    }
    if (kept != i) *At(store, kept) = *p;
    ++kept;
  }
  store->count = kept;
  return result;
}

void FreeTextScrollStore(StandardState* s) {
  if (s->scrolled == nullptr) return;
  DESC_FREE(s->scrolled);
  s->scrolled = nullptr;
}
