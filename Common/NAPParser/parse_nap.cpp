// ParseNap: takes the whole file into one block (file_intake.h), sets the drawing defaults,
// adds and selects the default layer, then walks every byte through the dispatch table. The
// faithful reading walks the file twice (faithful_walk.h): once to learn the final colour map,
// once to draw.
#include "Common/NAPParser/parse_nap.h"

#include "Common/NAPDesc/diagnostics.h"
#include "Common/NAPParser/dispatch.h"
#include "Common/NAPParser/file_intake.h"
#include "Common/NAPParser/parser_memory.h"
#include "Common/NAPParser/profile_guess.h"
#include "Common/NAPParser/faithful_walk.h"
#include "Common/nap_input.h"
#include "Common/nap_status.h"
#include "platform/corvane.h"
#include "platform/nap_findings.h"
#include "platform/vextrel.h"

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
  (void)LayerAdd(ctx->drawing, &layer, &handle, 0);
  (void)LayerSelect(ctx->drawing, &handle);
}

int32_t ParseWithSink(FileHandle file, NapContext* ctx);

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
  auto* in = static_cast<NapInput*>(NAPPARSER_ALLOC(sizeof(NapInput), 1));
  if (in == nullptr) return kNapNoMemory;
  (void)BlockFill(in, 0, sizeof(NapInput));

  ctx->text = static_cast<TextAttributes*>(NAPPARSER_ALLOC(sizeof(TextAttributes), 1));
  if (ctx->text == nullptr) {
    NAPPARSER_FREE(in);
    return kNapNoMemory;
  }
  (void)BlockFill(ctx->text, 0, sizeof(TextAttributes));

  uint8_t* bytes = ReadWholeFile(file, in);
  if (bytes == nullptr) {
    NAPPARSER_FREE(ctx->text);
    ctx->text = nullptr;
    NAPPARSER_FREE(in);
    return kNapNoMemory;
  }

  // Only a page read for Prodigy's reception system is looked at as one of its objects.
  int32_t why = kGuessAsked;
  const int32_t profile = ctx->reading == kReadingFaithful
                              ? ProfileForPage(ctx->profile, bytes, in->fileLength, &why)
                              : kProfilePlain;
  PresentationSpans spans{};   // the diagnostics sink reads them to the walk's end
  if (ctx->reading == kReadingFaithful && profile == kProfileProdigy) {
    const int32_t object = TakeProdigyStream(ctx, in, &bytes, &spans);
    if (object == kNapNoMemory) {
      NAPPARSER_FREE(bytes);
      NAPPARSER_FREE(ctx->text);
      ctx->text = nullptr;
      NAPPARSER_FREE(in);
      return kNapNoMemory;
    }
  }

  if (ctx->reading == kReadingFaithful) {
    if (NewFaithfulState(ctx) != kNapOk) {
      NAPPARSER_FREE(bytes);
      NAPPARSER_FREE(ctx->text);
      ctx->text = nullptr;
      NAPPARSER_FREE(in);
      return kNapNoMemory;
    }
  }

  SetDrawingDefaults(ctx);
  AddDefaultLayer(ctx);

  if (ctx->faithful != nullptr) {
    WalkFaithful(in, bytes, ctx, profile, why);
    FreeFaithfulState(ctx);
  } else {
    WalkCompatible(in, bytes, ctx);
  }

  NAPPARSER_FREE(bytes);
  NAPPARSER_FREE(ctx->text);
  ctx->text = nullptr;
  NAPPARSER_FREE(in);
  return kNapOk;
}

}  // namespace
