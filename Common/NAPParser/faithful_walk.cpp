// The faithful reading's two walks over a file (faithful_walk.h): the first learns the final
// colour map and adds nothing, the second draws in the final colours.
#include "Common/NAPParser/faithful_walk.h"

#include <algorithm>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/scroll_keeper.h"
#include "Common/NAPDesc/faithful_drcs.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_text_scroll.h"
#include "Common/NAPDesc/faithful_text_sink.h"
#include "Common/NAPDesc/work_budget.h"
#include "Common/NAPDraw/builders_layers.h"
#include "Common/NAPDraw/count_sink.h"
#include "Common/NAPParser/dispatch.h"
#include "Common/NAPParser/macro_run.h"
#include "Common/NAPParser/parse_nap.h"
#include "Common/NAPParser/parser_memory.h"
#include "Common/NAPParser/faithful_repaint.h"
#include "Common/nap_status.h"

namespace {

// Which profile the walk draws for, and why (a finding, as a note).
void NoteProfile(NapContext* ctx, const NapInput* in, int32_t why) {
  if (ctx->diagnostics == nullptr) return;
  const int32_t profile = ctx->faithful->prodigy == 1 ? kProfileProdigy : kProfilePlain;
  Emit(in, ctx, kRuleProfileGuessed, 0, 0, -1, profile, why);
}

}  // namespace

void WalkToEnd(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  while (in->readPosition < in->fileLength && !WalkHalted(ctx)) DispatchByte(in, bytes, ctx);
}

// Both walks start from the same state: the file's first byte, power-up, no text field.
void StartFaithfulWalk(NapInput* in, NapContext* ctx, int32_t walk) {
  in->readPosition = 0;
  in->glText = 0;
  in->controlsEnd = 1;
  SetDrawingDefaults(ctx);
  (void)BlockFill(ctx->text, 0, sizeof(TextAttributes));
  ctx->faithful->walk = walk;
  ctx->faithful->limitsMet = 0;
  ctx->faithful->blinkCount = 0;
  ctx->faithful->lastBlinkStart = -1;
  ctx->faithful->clock = 0;
  ctx->faithful->lineDelay = 0;
  ctx->faithful->waits = 0;
  ClearMacros(ctx->faithful->macros);
  ForgetScrolledText(ctx);
  ClearDrcs(ctx->faithful->drcs);
  FaithfulPowerUp(ctx->faithful);
  FaithfulDefaults(ctx);
}

namespace {

// The first walk: the final colour map, the blinks and the pattern boxes wanted, learnt with
// the count sink in force (count_sink.h), which adds nothing. allowed: the draw walk's
// allowance of objects. Only the draw walk tells what it meets: this walk reads the same bytes.
// A call of its own (never inlined), so that bench/instructions.sh can count it apart.
[[gnu::noinline]] void LearnColorMap(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                     int64_t allowed) {
  FaithfulState* s = ctx->faithful;
  NapDiagnostics* const diagnostics = ctx->diagnostics;
  ctx->diagnostics = nullptr;
  ObjectCount counted{};
  counted.enoughBoxes = allowed - kObjectsBesidePatterns;
  NapObjectSink count = CountSink(&counted, false);
  NapObjectSink* const drawing = ctx->objects;
  ctx->objects = &count;
  StartFaithfulWalk(in, ctx, kWalkLearnMap);
  s->topInput = in;   // the page's clock reads the file's place
  s->patternBoxesWanted = 0;
  s->patternsSolid = 0;
  s->work = WorkBudgetFor(in->fileLength);
  WalkToEnd(in, bytes, ctx);
  FinishDefinitions(in, bytes, ctx);
  for (int32_t e = 0; e < s->mapEntries; ++e) s->finalMap[e] = s->map[e];
  SetStillMap(s, in->fileLength);
  ctx->objects = drawing;
  ctx->diagnostics = diagnostics;
}

}  // namespace

// profile: kProfileProdigy or kProfilePlain, decided for the reason why (profile_guess.h).
void WalkFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx, int32_t profile,
                  int32_t why) {
  FaithfulState* s = ctx->faithful;
  s->prodigy = profile == kProfileProdigy ? 1 : 0;
  // Prodigy's palette is its fixed sixteen colours, whatever map a viewer could offer.
  s->mapBits = s->prodigy == 1 ? kMapEntryBits : ctx->mapBits;
  s->mapEntries = 1 << s->mapBits;
  NoteProfile(ctx, in, why);
  const int64_t allowed =
      std::min(kObjectsMax, kObjectsFixed + kObjectsPerByte * int64_t{in->fileLength});
  s->scrollsSeen = 0;
  LearnColorMap(in, bytes, ctx, allowed);
  StartFaithfulWalk(in, ctx, kWalkDraw);
  s->patternsSolid = s->patternBoxesWanted > allowed - kObjectsBesidePatterns ? 1 : 0;
  s->hatchBoxesLeft = kHatchBoxesFixed + kHatchBoxesPerByte * int64_t{in->fileLength};
  s->objectsLeft = allowed;
  s->objectsAllowed = s->objectsLeft;
  s->fileBytes = bytes;
  s->fileLength = in->fileLength;
  s->phaseFramesLeft = kBlinkPhaseFrames;
  s->repaint = RepaintFromStart;
  s->topInput = in;
  s->repaintBytesLeft = kRepaintBytes;
  s->work = WorkBudgetFor(in->fileLength);
  ScrollKeeper keeper{};
  OpenScrollKeeper(&keeper, ctx);
  WalkToEnd(in, bytes, ctx);
  FinishDefinitions(in, bytes, ctx);
  (void)FlushScrolledArea(ctx);   // a refused object leaves the rest
  CloseScrollKeeper(&keeper, ctx);
  (void)AddLimitLayers(ctx);   // a layer refused leaves the picture as drawn
}

int32_t NewFaithfulState(NapContext* ctx) {
  ctx->faithful = static_cast<FaithfulState*>(NAPPARSER_ALLOC(sizeof(FaithfulState), 1));
  if (ctx->faithful == nullptr) return kNapNoMemory;
  (void)BlockFill(ctx->faithful, 0, sizeof(FaithfulState));
  auto* macros = static_cast<MacroStore*>(NAPPARSER_ALLOC(sizeof(MacroStore), 1));
  if (macros == nullptr) {
    NAPPARSER_FREE(ctx->faithful);
    ctx->faithful = nullptr;
    return kNapNoMemory;
  }
  (void)BlockFill(macros, 0, sizeof(MacroStore));
  ctx->faithful->macros = macros;
  auto* scratch = static_cast<RepaintScratch*>(NAPPARSER_ALLOC(sizeof(RepaintScratch), 1));
  if (scratch == nullptr) {
    NAPPARSER_FREE(macros);
    NAPPARSER_FREE(ctx->faithful);
    ctx->faithful = nullptr;
    return kNapNoMemory;
  }
  (void)BlockFill(scratch, 0, sizeof(RepaintScratch));
  ctx->faithful->scratch = scratch;
  TakeTextSink(ctx);
  return kNapOk;
}

void FreeFaithfulState(NapContext* ctx) {
  ReleaseMacroBytes(ctx->faithful->macros);
  FreeTextScrollStore(ctx->faithful);
  ReleaseDrcs(ctx->faithful);
  NAPPARSER_FREE(ctx->faithful->macros);
  NAPPARSER_FREE(ctx->faithful->scratch);
  NAPPARSER_FREE(ctx->faithful);
  ctx->faithful = nullptr;
}
