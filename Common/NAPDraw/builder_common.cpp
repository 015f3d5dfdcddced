// Shared pieces of the object builders: record preparation, pen, brush, fill rule and the
// vertex copy. Memory comes from the imaging kernel, tagged NAPDraw.
#include "Common/NAPDraw/builder_common.h"

#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders.h"
#include "Common/NAPDraw/draw_memory.h"
#include "platform/corvane.h"
#include "platform/vextrel.h"

namespace {

// (blue << 16) | (green << 8) | red from the low byte of each component.
uint32_t ColorWord(const NapContext* ctx) {
  return (static_cast<uint32_t>(ctx->blue & 0xFF) << 16) |
         (static_cast<uint32_t>(ctx->green & 0xFF) << 8) | static_cast<uint32_t>(ctx->red & 0xFF);
}

}  // namespace

int32_t PrepareRecord(void* record, uint32_t size) {
  // BlockFill only reports what it did; a record on our own stack cannot be refused.
  (void)BlockFill(record, 0, size);
  return ObjectInit(record);
}

void WriteHeader(ObjectHeader* header, uint32_t size, uint32_t type) {
  header->recordSize = size;
  header->objectType = type;
}

void WritePen(PenBlock* pen, const NapContext* ctx, int32_t lineStyle, PenWord60 word60) {
  pen->blockSize = kPenBlockBytes;
  pen->lineStyle = lineStyle;
  pen->width = ctx->penWidth;
  pen->widthMode = ctx->penWidthMode;
  pen->color = ColorWord(ctx);
  if (word60 == PenWord60::kWriteZero) pen->word60 = 0;
}

void WriteBrush(BrushBlock* brush, const NapContext* ctx, bool filled, BrushWord4 word4) {
  brush->blockSize = kBrushBlockBytes;
  if (word4 == BrushWord4::kWriteZero) brush->word4 = 0;
  if (filled) {
    brush->fillStyle = kFillSolid;
    brush->color = ColorWord(ctx);
  } else {
    brush->fillStyle = kFillNone;
  }
  brush->word16 = 0;
}

bool ConsumeFillNext(NapContext* ctx) {
  if (ctx->fillNext != 1) return false;
  ctx->fillNext = 0;
  return true;
}

VertexEntry* CopyVertices(const NapContext* ctx) {
  auto* vertices = static_cast<VertexEntry*>(
      NAPDRAW_ALLOC(static_cast<uint32_t>(ctx->pointCount), sizeof(VertexEntry)));
  if (vertices == nullptr) return nullptr;
  // Held in locals: stores into the copy might otherwise be taken to change ctx.
  const VertexEntry* points = ctx->points;
  const int32_t count = ctx->pointCount;
  for (int32_t i = 0; i < count; ++i) {
    vertices[i].x = points[i].x;
    vertices[i].y = points[i].y;
    vertices[i].z = 0.0;
  }
  return vertices;
}

void FreeVertexCopy(VertexEntry* vertices) { NAPDRAW_FREE(vertices); }

bool TakeObjectAllowance(NapContext* ctx) {
  FaithfulState* s = ctx->faithful;
  if (s == nullptr) return true;
  if (!ChargeWork(ctx, kWorkObject)) return false;   // the budget names itself
  if (s->objectsLeft <= 0) {
    NoteLimit(ctx, kLimitObjects);   // named once, in limitsMet and to a listener
    return false;
  }
  --s->objectsLeft;
  return true;
}
