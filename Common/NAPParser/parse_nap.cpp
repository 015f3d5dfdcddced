// ParseNap: reads the whole file into one block, sets the drawing defaults, adds and selects
// the default layer, then walks every byte through the dispatch table. The faithful reading
// walks the file twice (standard_state.h): once to learn the final colour map, once to draw.
#include "Common/NAPParser/parse_nap.h"

#include <algorithm>

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPDesc/handlers.h"
#include "Common/NAPDesc/scroll_keeper.h"
#include "Common/NAPDesc/standard_drcs.h"
#include "Common/NAPDesc/standard_macro.h"
#include "Common/NAPDesc/standard_state.h"
#include "Common/NAPDesc/standard_text_scroll.h"
#include "Common/NAPDesc/standard_text_sink.h"
#include "Common/NAPDraw/builders_layers.h"
#include "Common/NAPDraw/count_sink.h"
#include "Common/NAPParser/dispatch.h"
#include "Common/NAPParser/macro_run.h"
#include "Common/NAPParser/object_stream.h"
#include "Common/NAPParser/prodigy_page.h"
#include "Common/nap_input.h"
#include "Common/NAPParser/parser_memory.h"
#include "Common/nap_status.h"
#include "platform/corvane.h"
#include "platform/vextrel.h"

// The records a repaint walk needs beside the drawing's own, allocated with the faithful
// state: the state saved while it runs, the text attributes, and a macro store of its own.
struct RepaintScratch {
  StandardState saved;
  TextAttributes text;
  MacroStore macros;
};

namespace {

constexpr char16_t kDefaultLayerName[] = u"Default Layer";

void AddDefaultLayer(NapContext* ctx) {
  LayerDescriptor layer{};
  layer.recordSize = sizeof(LayerDescriptor);
  for (size_t i = 0; kDefaultLayerName[i] != 0; ++i) layer.name[i] = kDefaultLayerName[i];
  layer.word132 = 1;
  layer.word136 = 0;
  layer.word140 = 0;
  LayerHandle handle = nullptr;
  // Neither result matters: objects added later name no layer.
  (void)LayerAdd(ctx->vector, &layer, &handle, 0);
  (void)LayerSelect(ctx->vector, &handle);
}

// fileLength from a seek to the end; the seek and read results are not examined.
uint32_t MeasureFile(FileHandle file) {
  (void)FileSeek(file, 0, kSeekStart);
  const uint32_t length = FileSeek(file, 0, kSeekEnd);
  (void)FileSeek(file, 0, kSeekStart);
  return length;
}

void Walk(NapInput* in, const uint8_t* bytes, NapContext* ctx) {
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

// The repaint walk of a blink phase (standard_state.h): the whole file from its start, in a
// state of its own (the macros too), drawing into the frame in hand until the WAIT that is the
// stopAtWait-th of the walk. Then the drawing state is as it was, but for the objects used.
// Always 1.
int32_t RepaintFromStart(NapContext* ctx, int32_t stopAtWait) {
  StandardState* s = ctx->standard;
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
  StartStandardWalk(&in, ctx, kWalkDraw);
  s->hatchBoxesLeft = kHatchBoxesFixed + kHatchBoxesPerByte * int64_t{in.fileLength};   // as walk 2
  s->repainting = 1;
  s->repaintStop = stopAtWait;
  s->repaintHalted = 0;
  Walk(&in, s->fileBytes, ctx);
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

// A Prodigy object whose declared length is not the file's: cut short, or followed by bytes
// that are not its own. The object's length lies at bytes 13-14 (prodigy_object.h).
void NoteObjectFraming(NapContext* ctx, uint32_t declared, uint32_t fileLength) {
  if (declared == 0 || declared == fileLength) return;
  const int32_t what = declared > fileLength ? kFramingCutShort : kFramingBytesAfter;
  NapDiagnostics* d = ctx->diagnostics;
  NapFinding f{};
  f.offset = what == kFramingCutShort ? fileLength : declared;
  f.length = what == kFramingCutShort ? 0 : fileLength - declared;
  f.rule = kRuleObjectFraming;
  f.code = -1;
  f.a = what;
  f.b = static_cast<int32_t>(declared);
  d->put(d->opaque, &f);
}

int32_t ParseWithSink(FileHandle file, NapContext* ctx);

// Which profile the walk draws for, and why (a finding, as a note).
void NoteProfile(NapContext* ctx, const NapInput* in, const uint8_t* bytes, bool object) {
  if (ctx->diagnostics == nullptr) return;
  int32_t why = kGuessAsked;
  if (ctx->profile == kProfileGuess) {
    why = object                                                ? kGuessProdigyObject
          : OpensAsProdigyPage(bytes, in->fileLength) == 1      ? kGuessProdigyOpening
                                                                : kGuessNoProdigySigns;
  }
  const int32_t profile = ctx->standard->prodigy == 1 ? kProfileProdigy : kProfileStandard;
  Emit(ctx, in, kRuleProfileGuessed, 0, 0, -1, profile, why);
}

// The first walk: the final colour map, the blinks and the pattern boxes wanted, learnt with
// the count sink in force (count_sink.h), which adds nothing. allowed: the draw walk's
// allowance of objects. Only the draw walk tells what it meets: this walk reads the same bytes.
void LearnColorMap(NapInput* in, const uint8_t* bytes, NapContext* ctx, int64_t allowed) {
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
  Walk(in, bytes, ctx);
  FinishDefinitions(in, bytes, ctx);
  for (int32_t e = 0; e < s->mapEntries; ++e) s->finalMap[e] = s->map[e];
  SetStillMap(s, in->fileLength);
  ctx->objects = drawing;
  ctx->diagnostics = diagnostics;
}

// object: the bytes are a Prodigy object's presentation data (object_stream.h).
void WalkStandard(NapInput* in, const uint8_t* bytes, NapContext* ctx, bool object) {
  StandardState* s = ctx->standard;
  s->prodigy = ctx->profile == kProfileProdigy || object ||
                       (ctx->profile == kProfileGuess && OpensAsProdigyPage(bytes, in->fileLength) == 1)
                   ? 1
                   : 0;
  // Prodigy's palette is its fixed sixteen colours, whatever map a viewer could offer.
  s->mapBits = s->prodigy == 1 ? kMapEntryBits : ctx->paletteBits;
  s->mapEntries = 1 << s->mapBits;
  NoteProfile(ctx, in, bytes, object);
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
  Walk(in, bytes, ctx);
  FinishDefinitions(in, bytes, ctx);
  (void)FlushScrolledArea(ctx);   // a refused object leaves the rest
  CloseScrollKeeper(&keeper, ctx);
  (void)AddLimitLayers(ctx);   // a layer refused leaves the picture as drawn
}

// The faithful reading's own records: its state and the macro store, or -1.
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

}  // namespace

void SetDrawingDefaults(NapContext* ctx) {
  ctx->fillNext = 0;
  ctx->currentX = 0;
  ctx->currentY = 0;
  ctx->lineStyle = 0;
  ctx->penWidth = 1;
  ctx->penWidthMode = 1;
  ctx->multiValueLength = 3;
  ctx->singleValueLength = 1;
}

int32_t ParseNap(FileHandle file, NapContext* ctx) {
  NapDiagnostics diagnostics{};
  ctx->diagnostics = OpenKernelSink(&diagnostics) == 1 ? &diagnostics : nullptr;
  const int32_t result = ParseWithSink(file, ctx);
  ctx->diagnostics = nullptr;
  return result;
}

namespace {

int32_t ParseWithSink(FileHandle file, NapContext* ctx) {
  auto* in = static_cast<NapInput*>(PARSER_ALLOC(sizeof(NapInput), 1));
  if (in == nullptr) return kNapNoMemory;
  (void)BlockFill(in, 0, sizeof(NapInput));

  ctx->text = static_cast<TextAttributes*>(PARSER_ALLOC(sizeof(TextAttributes), 1));
  if (ctx->text == nullptr) {
    PARSER_FREE(in);
    return kNapNoMemory;
  }
  (void)BlockFill(ctx->text, 0, sizeof(TextAttributes));

  in->fileHandle = file;
  in->fileLength = MeasureFile(file);
  auto* bytes = static_cast<uint8_t*>(PARSER_ALLOC(in->fileLength, 1));
  if (bytes == nullptr) {
    PARSER_FREE(ctx->text);
    ctx->text = nullptr;
    PARSER_FREE(in);
    return kNapNoMemory;
  }
  (void)FileRead(file, bytes, in->fileLength);

  // Only a page read for Prodigy's reception system is looked at as one of its objects.
  int32_t object = 0;
  PresentationSpans spans{};
  if (ctx->reading == kReadingFaithful && ctx->profile != kProfileStandard) {
    const uint32_t fileLength = in->fileLength;
    // The declared length of a Prodigy object (not of an element recipe, which has none).
    const uint32_t declared =
        ctx->diagnostics != nullptr && FindPresentationData(bytes, fileLength, &spans) == 1
            ? bytes[13] | (uint32_t{bytes[14]} << 8)
            : 0;
    object = TakeObjectStream(in, &bytes, &spans);
    if (object == 1 && ctx->diagnostics != nullptr) {
      ctx->diagnostics->spanStart = spans.start;
      ctx->diagnostics->spanLength = spans.length;
      ctx->diagnostics->spanCount = spans.count;
      NoteObjectFraming(ctx, declared, fileLength);
    }
    if (object == kNapNoMemory) {
      PARSER_FREE(bytes);
      PARSER_FREE(ctx->text);
      ctx->text = nullptr;
      PARSER_FREE(in);
      return kNapNoMemory;
    }
  }

  if (ctx->reading == kReadingFaithful) {
    if (NewStandardState(ctx) != kNapOk) {
      PARSER_FREE(bytes);
      PARSER_FREE(ctx->text);
      ctx->text = nullptr;
      PARSER_FREE(in);
      return kNapNoMemory;
    }
  }

  SetDrawingDefaults(ctx);
  AddDefaultLayer(ctx);

  if (ctx->standard != nullptr) {
    WalkStandard(in, bytes, ctx, object == 1);
    FreeStandardState(ctx);
  } else {
    WalkCompatible(in, bytes, ctx);
  }

  PARSER_FREE(bytes);
  PARSER_FREE(ctx->text);
  ctx->text = nullptr;
  PARSER_FREE(in);
  return kNapOk;
}

}  // namespace
