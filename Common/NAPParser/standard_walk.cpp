// The faithful reading's two walks over a file (standard_walk.h): the first learns the final
// colour map and adds nothing, the second draws in the final colours.
#include "Common/NAPParser/standard_walk.h"

#include <algorithm>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/scroll_keeper.h"
#include "Common/NAPDesc/standard_drcs.h"
#include "Common/NAPDesc/standard_macro.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDesc/standard_text_scroll.h"
#include "Common/NAPDesc/standard_text_sink.h"
#include "Common/NAPDesc/work_budget.h"
#include "Common/NAPDraw/builders_layers.h"
#include "Common/NAPDraw/count_sink.h"
#include "Common/NAPParser/dispatch.h"
#include "Common/NAPParser/macro_run.h"
#include "Common/NAPParser/parse_nap.h"
#include "Common/NAPParser/parser_memory.h"
#include "Common/NAPParser/standard_repaint.h"
#include "Common/nap_status.h"

namespace {

// Which profile the walk draws for, and why (a finding, as a note).
void NoteProfile(NapContext* ctx, const NapInput* in, int32_t why) {
  if (ctx->diagnostics == nullptr) return;
  const int32_t profile = ctx->standard->prodigy == 1 ? kProfileProdigy : kProfileStandard;
  Emit(ctx, in, kRuleProfileGuessed, 0, 0, -1, profile, why);
}

}  // namespace

void WalkToEnd(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
  while (in->readPosition < in->fileLength && !WalkHalted(ctx)) DispatchByte(in, bytes, ctx);
}

// Both walks start from the same state: the file's first byte, power-up, no text field.
void StartStandardWalk(NapInput* in, NapContext* ctx, int32_t walk) {
  in->readPosition = 0;
  in->glText = 0;
  in->controlsEnd = 1;
  SetDrawingDefaults(ctx);
  (void)BlockFill(ctx->text, 0, sizeof(TextAttributes));
  ctx->standard->walk = walk;
  ctx->standard->limitsMet = 0;
  ctx->standard->blinkCount = 0;
  ctx->standard->lastBlinkStart = -1;
  ctx->standard->clock = 0;
  ctx->standard->lineDelay = 0;
  ctx->standard->waits = 0;
  ClearMacros(ctx->standard->macros);
  ForgetScrolledText(ctx);
  ClearDrcs(ctx->standard->drcs);
  StandardPowerUp(ctx->standard);
  StandardDefaults(ctx);
}

namespace {

// The first walk: the final colour map, the blinks and the pattern boxes wanted, learnt with
// the count sink in force (count_sink.h), which adds nothing. allowed: the draw walk's
// allowance of objects. Only the draw walk tells what it meets: this walk reads the same bytes.
// A call of its own (never inlined), so that bench/instructions.sh can count it apart.
[[gnu::noinline]] void LearnColorMap(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                     int64_t allowed) {
  StandardState* s = ctx->standard;
  NapDiagnostics* const diagnostics = ctx->diagnostics;
  ctx->diagnostics = nullptr;
  ObjectCount counted{};
  counted.enoughBoxes = allowed - kObjectsBesidePatterns;
  NapObjectSink count = CountSink(&counted, false);
  NapObjectSink* const drawing = ctx->objects;
  ctx->objects = &count;
  StartStandardWalk(in, ctx, kWalkLearnMap);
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

// profile: kProfileProdigy or kProfileStandard, decided for the reason why (profile_guess.h).
void WalkStandard(NapInput* in, const uint8_t* bytes, NapContext* ctx, int32_t profile,
                  int32_t why) {
  StandardState* s = ctx->standard;
  s->prodigy = profile == kProfileProdigy ? 1 : 0;
  // Prodigy's palette is its fixed sixteen colours, whatever map a viewer could offer.
  s->mapBits = s->prodigy == 1 ? kMapEntryBits : ctx->paletteBits;
  s->mapEntries = 1 << s->mapBits;
  NoteProfile(ctx, in, why);
  const int64_t allowed =
      std::min(kObjectsMax, kObjectsFixed + kObjectsPerByte * int64_t{in->fileLength});
  s->scrollsSeen = 0;
  LearnColorMap(in, bytes, ctx, allowed);
  StartStandardWalk(in, ctx, kWalkDraw);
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

int32_t NewStandardState(NapContext* ctx) {
  ctx->standard = static_cast<StandardState*>(PARSER_ALLOC(sizeof(StandardState), 1));
  if (ctx->standard == nullptr) return kNapNoMemory;
  (void)BlockFill(ctx->standard, 0, sizeof(StandardState));
  auto* macros = static_cast<MacroStore*>(PARSER_ALLOC(sizeof(MacroStore), 1));
  if (macros == nullptr) {
    PARSER_FREE(ctx->standard);
    ctx->standard = nullptr;
    return kNapNoMemory;
  }
  (void)BlockFill(macros, 0, sizeof(MacroStore));
  ctx->standard->macros = macros;
  auto* scratch = static_cast<RepaintScratch*>(PARSER_ALLOC(sizeof(RepaintScratch), 1));
  if (scratch == nullptr) {
    PARSER_FREE(macros);
    PARSER_FREE(ctx->standard);
    ctx->standard = nullptr;
    return kNapNoMemory;
  }
  (void)BlockFill(scratch, 0, sizeof(RepaintScratch));
  ctx->standard->scratch = scratch;
  TakeTextSink(ctx);
  return kNapOk;
}

void FreeStandardState(NapContext* ctx) {
  ReleaseMacroBytes(ctx->standard->macros);
  FreeTextScrollStore(ctx->standard);
  ReleaseDrcs(ctx->standard);
  PARSER_FREE(ctx->standard->macros);
  PARSER_FREE(ctx->standard->scratch);
  PARSER_FREE(ctx->standard);
  ctx->standard = nullptr;
}
