// Reports of the faithful reading's words (faithful_text_sink.h): each is one record handed
// to the sink's put, which copies it.
#include "Common/NAPDesc/faithful_text_sink.h"

#include <cmath>

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/text_unicode.h"
#include "platform/vextrel_text.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

constexpr uint32_t kReplacement = 0xFFFC;   // a DRCS character: the object it stands for

// The kernel's call, found by name: a host's own kernel may not have it.
using SinkOfCall = int32_t(NAP_CDECL*)(DrawingHandle*, TextSink*);
SinkOfCall FindSinkOf() {
#if defined(_WIN32)
  HMODULE kernel = GetModuleHandleA("vextrel.dll");
  if (kernel == nullptr) return nullptr;
  return reinterpret_cast<SinkOfCall>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "VxTextSinkOf")));
#else
  return VxTextSinkOf;
#endif
}

// True when a report is to be made: somebody listens and the walk draws onto the screen for
// good (not into a DRCS character's bitmap, not past the allowance of objects).
bool Listening(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return s != nullptr && s->textSink.put != nullptr && SinkTakesShapes(ctx) &&
         SinkIsDisplay(ctx) && s->repainting == 0 && s->objectsLeft > 0;
}

int32_t TextSetOf(int32_t set) {
  switch (set) {
    case kSetPrimary: return kTextSetPrimary;
    case kSetSupplementary: return kTextSetSupplementary;
    case kSetMosaic: return kTextSetMosaic;
    case kSetDrcs: return kTextSetDrcs;
    case kSetJis: return kTextSetJis;
    default: return kTextSetOther;
  }
}

// The character a code stands for, its accent composed onto it; 0 for none.
uint32_t UnicodeOf(int32_t set, int32_t code, int32_t accent, uint32_t* mark) {
  *mark = 0;
  uint32_t c = 0;
  switch (set) {
    case kSetPrimary: c = PrimaryUnicode(code); break;
    case kSetSupplementary: c = SupplementaryUnicode(code); break;
    case kSetMosaic: return MosaicUnicode(code);
    case kSetDrcs: return kReplacement;
    default: return 0;   // JIS bytes pair up at the host; other sets have no characters
  }
  return accent != 0 && c != 0 ? ComposeAccent(accent, c, mark) : c;
}

uint32_t ColorWord(RgbColor c) {
  return (uint32_t{c.blue} << 16) | (uint32_t{c.green} << 8) | uint32_t{c.red};
}

void Put(NapContext* ctx, TextEventRecord* r) {
  r->recordSize = kTextEventRecordBytes;
  ctx->faithful->textSink.put(ctx->faithful->textSink.opaque, r);
}

void TakeArea(const FaithfulText* t, TextEventRecord* r) {
  r->box[0] = t->areaLeft;
  r->box[1] = t->areaBottom;
  r->box[2] = t->areaRight;
  r->box[3] = t->areaTop;
}

}  // namespace

void FieldBounds(const GlyphField& f, double lo[2], double hi[2]) {
  const double xs[4] = {f.x, f.x + f.ux, f.x + f.vx, f.x + f.ux + f.vx};
  const double ys[4] = {f.y, f.y + f.uy, f.y + f.vy, f.y + f.uy + f.vy};
  lo[0] = hi[0] = xs[0];
  lo[1] = hi[1] = ys[0];
  for (int32_t k = 1; k < 4; ++k) {
    lo[0] = std::fmin(lo[0], xs[k]);
    lo[1] = std::fmin(lo[1], ys[k]);
    hi[0] = std::fmax(hi[0], xs[k]);
    hi[1] = std::fmax(hi[1], ys[k]);
  }
}

void TakeTextSink(NapContext* ctx) {
  FaithfulState* s = ctx->faithful;
  s->textSink.put = nullptr;
  s->textSink.opaque = nullptr;
  const SinkOfCall sinkOf = FindSinkOf();
  if (sinkOf != nullptr && ctx->drawing != nullptr) (void)sinkOf(ctx->drawing, &s->textSink);
}

void EmitTextCharacter(NapContext* ctx, const GlyphField& f, int32_t set, int32_t code,
                       int32_t accent, RgbColor ink, bool scrolls) {
  if (!Listening(ctx)) return;
  const FaithfulText* t = &ctx->faithful->text;
  TextEventRecord r{};
  r.kind = kTextEventCharacter;
  r.codepoint = UnicodeOf(set, code, accent, &r.mark);
  r.set = TextSetOf(set);
  r.code = code;
  r.path = t->path;
  r.rotation = t->rotation;
  r.color = ColorWord(ink);
  r.flags = (scrolls ? kTextFlagScrolls : 0u) |
            (t->reverse == 1 ? kTextFlagReverse : 0u) |
            (t->underline == 1 ? kTextFlagUnderline : 0u);
  r.x = f.x;
  r.y = f.y;
  r.width = ctx->text != nullptr ? ctx->text->charWidth : 0;
  r.height = ctx->text != nullptr ? ctx->text->charHeight : 0;
  FieldBounds(f, &r.box[0], &r.box[2]);
  Put(ctx, &r);
}

void EmitTextClear(NapContext* ctx) {
  if (!Listening(ctx)) return;
  TextEventRecord r{};
  r.kind = kTextEventClear;
  r.box[2] = kUnitScreen;
  r.box[3] = kDisplayHeight;
  Put(ctx, &r);
}

void EmitTextRepaint(NapContext* ctx, bool begins) {
  if (!Listening(ctx)) return;
  TextEventRecord r{};
  r.kind = begins ? kTextEventRepaintBegin : kTextEventRepaintEnd;
  Put(ctx, &r);
}

void EmitTextScroll(NapContext* ctx, double dx, double dy) {
  if (!Listening(ctx)) return;
  TextEventRecord r{};
  r.kind = kTextEventScroll;
  r.x = dx;
  r.y = dy;
  TakeArea(&ctx->faithful->text, &r);
  Put(ctx, &r);
}
