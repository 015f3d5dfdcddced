// Text objects: the string is the caller's (CollectText frees it after this returns), so the
// kernel copies it. Moving the current point after the run is the caller's work too.
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builder_common.h"
#include "Common/NAPDraw/builders.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"

namespace {
// The text pen's line style is fixed, whatever TEXTURE set.
constexpr int32_t kTextPenLineStyle = 2;
}  // namespace

int32_t AddTextObject(NapContext* ctx, const char16_t* text) {
  if (!SinkTakesShapes(ctx)) return kNapOk;
  TextRecord record;
  const int32_t init = StartRecord(&record, kObjectText);
  if (init != kNapOk) return init;
  // text is valid for the whole parse; without it (a builder called outside one) the field
  // is taken as empty.
  const double charHeight = ctx->text != nullptr ? ctx->text->charHeight : 0.0;
  const int32_t alignment = ctx->text != nullptr ? ctx->text->alignment : 0;
  record.position.x = static_cast<double>(ctx->currentX);
  record.position.y = static_cast<double>(ctx->currentY) + charHeight;
  record.text = text;
  record.alignment = alignment;
  record.charHeight = charHeight;
  record.word76 = 0.0;
  WritePen(&record.pen, ctx, kTextPenLineStyle, PenWord60::kLeave);
  // Text is always drawn in the brush colour; fillNext is not read.
  WriteBrush(&record.brush, ctx, true, BrushWord4::kLeave);
  return EmitObject(ctx, kObjectText, &record);
}
