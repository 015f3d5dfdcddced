// RepaintFromStart: a blink phase's repaint walk (faithful_repaint.h).
#include "Common/NAPParser/faithful_repaint.h"

#include "Common/NAPDesc/faithful_drcs.h"
#include "Common/NAPDesc/faithful_text_scroll.h"
#include "Common/NAPDesc/faithful_text_sink.h"
#include "Common/NAPDesc/work_budget.h"
#include "Common/NAPParser/parser_memory.h"
#include "Common/NAPParser/faithful_walk.h"
#include "Common/nap_status.h"

int32_t RepaintFromStart(NapContext* ctx, int32_t stopAtWait) {
  FaithfulState* s = ctx->faithful;
  EmitTextRepaint(ctx, true);
  RepaintScratch* scratch = s->scratch;
  scratch->saved = *s;
  scratch->text = *ctx->text;
  const NapContext savedContext = *ctx;
  ctx->diagnostics = nullptr;   // the draw walk has told of these bytes already
  (void)BlockFill(&scratch->macros, 0, sizeof(MacroStore));
  s->macros = &scratch->macros;
  s->scrolled = nullptr;   // the draw walk's kept characters and DRCS stay as they are: the
  s->drcs = nullptr;       // repaint defines its own on the way
  NapInput in{};
  in.fileLength = s->fileLength;
  StartFaithfulWalk(&in, ctx, kWalkDraw);
  s->hatchBoxesLeft = kHatchBoxesFixed + kHatchBoxesPerByte * int64_t{in.fileLength};   // as walk 2
  s->repainting = 1;
  s->repaintStop = stopAtWait;
  s->repaintHalted = 0;
  WalkToEnd(&in, s->fileBytes, ctx);
  const int64_t objectsLeft = s->objectsLeft;
  const WorkBudget work = s->work;   // the repaint spends the draw walk's budget
  const int32_t objectsMet = s->limitsMet & (kLimitObjects | kLimitWork);
  (void)FlushScrolledArea(ctx);   // the frame in hand as the scrolls left it
  ReleaseMacroBytes(&scratch->macros);
  FreeTextScrollStore(s);
  ReleaseDrcs(s);
  *s = scratch->saved;
  s->objectsLeft = objectsLeft;
  s->work = work;
  s->limitsMet |= objectsMet;
  *ctx->text = scratch->text;
  *ctx = savedContext;
  EmitTextRepaint(ctx, false);
  return kNapOk;
}
