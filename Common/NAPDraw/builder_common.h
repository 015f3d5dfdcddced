// Pieces that every object builder shares: clearing and initialising a record, the pen and
// brush blocks, the fill flag, and the vertex copy of polylines and polygons.
//
// A builder writes only the bytes that its kind names; everything else keeps what BlockFill
// (zero) and then ObjectInit left in it.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/work_budget.h"
#include "Common/nap_status.h"
#include "platform/vextrel.h"
#include "platform/object_records.h"

// Clears size bytes at record and hands the record to ObjectInit. Returns ObjectInit's result;
// anything but 1 means the builder must stop and return it unchanged.
[[nodiscard]] int32_t PrepareRecord(void* record, uint32_t size);

// Writes the header's record size and object type.
void WriteHeader(ObjectHeader* header, uint32_t size, uint32_t type);

// Which of the pen's and brush's constant words a kind writes (PenBlock::word60 and
// BrushBlock::word4, named after their offsets: only the 0 that some kinds write is given).
enum class PenWord60 { kLeave, kWriteZero };
enum class BrushWord4 { kLeave, kWriteZero };

// Block size, the given line style, penWidth, penWidthMode and the colour word.
void WritePen(PenBlock* pen, const NapContext* ctx, int32_t lineStyle, PenWord60 word60);

// Block size, fill style 0 with the colour word when filled, else fill style 1 with the colour
// left alone, and the zero word at 16.
void WriteBrush(BrushBlock* brush, const NapContext* ctx, bool filled, BrushWord4 word4);

// The fill rule of rectangles, polygons and circles: only fillNext == 1 counts as set, and it
// is consumed (set back to 0); any other value is left as it is. Returns whether to fill.
[[nodiscard]] bool ConsumeFillNext(NapContext* ctx);

// A fresh vertex array of ctx->pointCount entries holding x and y of ctx->points and z 0.0,
// or null when it cannot be allocated. Released with FreeVertexCopy.
[[nodiscard]] VertexEntry* CopyVertices(const NapContext* ctx);
void FreeVertexCopy(VertexEntry* vertices);

// PrepareRecord, then the header of a kind whose record is Record: ObjectInit's result, the
// header written only when it is 1.
template <class Record>
[[nodiscard]] int32_t StartRecord(Record* record, uint32_t type) {
  const int32_t init = PrepareRecord(record, sizeof(Record));
  if (init == kNapOk) WriteHeader(&record->header, sizeof(Record), type);
  return init;
}

// The arc in hand, from the drawing state as it stands: centre, radius and both angles.
template <class Record>
void WriteArcGeometry(Record* record, const NapContext* ctx) {
  record->center.x = ctx->centerX;
  record->center.y = ctx->centerY;
  record->radius = ctx->radius;
  record->startAngle = ctx->startAngle;
  record->sweepAngle = ctx->sweepAngle;
}

// The faithful reading's allowance of objects (faithful_state.h): true, counting one, while the
// load may still add an object; false (the limit noted) once it is spent. Always true in the
// compatible reading. The drawing's sink takes it (drawing_sink.cpp).
[[nodiscard]] bool TakeObjectAllowance(NapContext* ctx);

// Emits a polyline or polygon record with a vertex copy of ctx's point list, released whatever
// the sink answered (the drawing keeps a copy of its own). The sink's result, or -1 without a
// copy.
template <class Record>
[[nodiscard]] int32_t AddWithVertexCopy(NapContext* ctx, Record* record, uint32_t type) {
  VertexEntry* vertices = CopyVertices(ctx);
  if (vertices == nullptr) return kNapNoMemory;
  record->vertices = vertices;
  record->vertexCount = ctx->pointCount;
  // The drawing keeps every vertex: their bytes, not only the objects, count.
  const int32_t added = EmitObject(ctx, type, record, kWorkVertex * int64_t{ctx->pointCount});
  FreeVertexCopy(vertices);
  return added;
}
