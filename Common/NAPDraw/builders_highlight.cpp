// TEXTURE's highlight in the faithful reading: a filled shape is outlined, after its fill, in
// nominal black (entry 0), or in colour mode 2 in the background entry. The outline is the
// shape's edge as an outlined shape of the same kind draws it: the pel stamped along the sides
// of a rectangle or polygon, a circle's or arc's curve with the outline pen (an arc closed by
// its chord). It is always solid: the line texture is the lines', not the fill's.
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"

NapContext HighlightContext(const NapContext* ctx) {
  NapContext outline = *ctx;
  const FaithfulState* s = ctx->faithful;
  const RgbColor c = EntryColor(ctx, s->colorMode == 2 ? s->background : kNominalBlack);
  outline.red = c.red;
  outline.green = c.green;
  outline.blue = c.blue;
  outline.lineStyle = 0;
  outline.fillNext = 0;
  return outline;
}

bool HighlightsFill(const NapContext* ctx, bool filled) {
  return filled && ctx->faithful->highlight == 1 &&
         SinkTakesShapes(ctx);
}

int32_t AddHighlightOutline(const NapContext* ctx, const VertexEntry* pts, int32_t n) {
  NapContext outline = HighlightContext(ctx);
  return AddStampedPath(&outline, pts, n, true);
}
