// DEF DRCS bodies drawn into their characters' bitmaps (drcs_run.h).
#include "Common/NAPParser/drcs_run.h"

#include "Common/NAPDesc/operands.h"
#include "Common/NAPDesc/faithful_drcs.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/drcs_cell_sink.h"
#include "Common/NAPParser/dispatch.h"
#include "Common/nap_status.h"

namespace {

// What a body must not carry over to the display: where things are drawn.
struct DisplayPlace {
  int32_t currentX;
  int32_t currentY;
  int32_t rasterWidth;
  int32_t rasterHeight;
  int32_t fieldX;
  int32_t fieldY;
  int32_t fieldWidth;
  int32_t fieldHeight;
  FaithfulText text;
};

DisplayPlace PlaceOf(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return {ctx->currentX, ctx->currentY, ctx->rasterWidth, ctx->rasterHeight, s->fieldX,
          s->fieldY,     s->fieldWidth, s->fieldHeight,   s->text};
}

void RestorePlace(NapContext* ctx, const DisplayPlace& p) {
  FaithfulState* s = ctx->faithful;
  ctx->currentX = p.currentX;
  ctx->currentY = p.currentY;
  ctx->rasterWidth = p.rasterWidth;
  ctx->rasterHeight = p.rasterHeight;
  s->fieldX = p.fieldX;
  s->fieldY = p.fieldY;
  s->fieldWidth = p.fieldWidth;
  s->fieldHeight = p.fieldHeight;
  s->text = p.text;
}

// The body's own unit screen: the drawing point, the cursor, the active field and the text
// area at its lower left and over it; no raster, so nothing is put on the display's pixels.
void EnterBitmap(NapContext* ctx, const DrcsStore* d) {
  FaithfulState* s = ctx->faithful;
  FaithfulText* t = &s->text;
  ctx->currentX = 0;
  ctx->currentY = 0;
  ctx->rasterWidth = 0;
  ctx->rasterHeight = 0;
  s->fieldX = 0;
  s->fieldY = 0;
  s->fieldWidth = TruncateToInt32(d->spaceWidth);
  s->fieldHeight = TruncateToInt32(d->spaceHeight);
  t->cursorX = 0;
  t->cursorY = 0;
  t->syncedX = 0;
  t->syncedY = 0;
  t->pointSet = 0;
  t->areaLeft = 0;
  t->areaBottom = 0;
  t->areaRight = d->spaceWidth;
  t->areaTop = d->spaceHeight;
}

}  // namespace

int32_t DrcsCodeAt(const NapInput* in, const uint8_t* bytes, NapContext* ctx, uint64_t pos,
                   bool* takesByte) {
  const DrcsStore* d = ctx->faithful != nullptr ? ctx->faithful->drcs : nullptr;
  if (d != nullptr && d->open == 1 && d->lastCode >= kFirstDrcsCode) {
    *takesByte = false;
    const int32_t next = d->lastCode + 1;
    return next >= kFirstDrcsCode + kDrcsCharacters ? kFirstDrcsCode : next;
  }
  *takesByte = HasByte(in, pos);
  const int32_t code = ByteAt(in, bytes, pos) & 0x7F;
  return code >= kFirstDrcsCode ? code : -1;
}

void RunDrcsDefinition(NapInput* in, const uint8_t* bytes, NapContext* ctx, int32_t code,
                       uint64_t begin, uint64_t end) {
  DrcsStore* d = DrcsStoreFor(ctx);
  if (d == nullptr) return;
  d->open = 1;
  const double w = ctx->text != nullptr ? ctx->text->charWidth : 0;
  const double h = ctx->text != nullptr ? ctx->text->charHeight : 0;
  if (code < 0 || BeginDrcsGlyph(d, code, w, h) != kNapOk) return;
  const DisplayPlace place = PlaceOf(ctx);
  EnterBitmap(ctx, d);
  NapObjectSink cells = DrcsCellSink(d);
  cells.shapes = ObjectSinkOf(ctx)->shapes;   // a walk that makes no shapes makes none here
  NapObjectSink* const display = ctx->objects;   // the sink the body's shapes bypass
  ctx->objects = &cells;
  NapInput body = *in;
  body.readPosition = static_cast<uint32_t>(begin);
  body.fileLength = static_cast<uint32_t>(end);   // end <= in->fileLength
  while (body.readPosition < body.fileLength && !WalkHalted(ctx)) {
    DispatchByte(&body, bytes, ctx);
  }
  ctx->objects = display;
  d->recording = -1;
  RestorePlace(ctx, place);
  in->glText = body.glText;
}

void CloseDrcsDefinitions(NapContext* ctx) {
  DrcsStore* d = ctx->faithful != nullptr ? ctx->faithful->drcs : nullptr;
  if (d != nullptr) d->open = 0;
}
