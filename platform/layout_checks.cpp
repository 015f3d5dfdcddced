// Byte layout checks of every record exchanged with the host or the kernels.
//
// The offsets hold exactly where pointers are 4 bytes (the 32-bit Windows build, and the -m32
// compile of this file in CI); records without pointers hold them on every target. Compiled
// into the filter, so a layout slip breaks every build.
#include <cstddef>

#include "platform/host_records.h"
#include "platform/object_records.h"
#include "platform/render_bitmap.h"
#include "platform/vextrel.h"
#include "platform/vextrel_text.h"

#define NAP_AT(T, f, off) static_assert(offsetof(T, f) == (off), #T "." #f " at " #off)

// Records without pointers: the same on every target.
static_assert(sizeof(TextEventRecord) == kTextEventRecordBytes);
NAP_AT(TextEventRecord, kind, 4);
NAP_AT(TextEventRecord, codepoint, 8);
NAP_AT(TextEventRecord, color, 32);
NAP_AT(TextEventRecord, objects, 36);
NAP_AT(TextEventRecord, flags, 40);
NAP_AT(TextEventRecord, x, 48);
NAP_AT(TextEventRecord, width, 64);
NAP_AT(TextEventRecord, box, 80);
static_assert(sizeof(VertexEntry) == 28);
NAP_AT(VertexEntry, x, 0);
NAP_AT(VertexEntry, y, 8);
NAP_AT(VertexEntry, z, 16);
NAP_AT(VertexEntry, word, 24);
static_assert(sizeof(PenBlock) == 64);
NAP_AT(PenBlock, lineStyle, 4);
NAP_AT(PenBlock, width, 8);
NAP_AT(PenBlock, widthMode, 12);
NAP_AT(PenBlock, color, 16);
NAP_AT(PenBlock, word60, 60);
static_assert(sizeof(BrushBlock) == 176);
NAP_AT(BrushBlock, word4, 4);
NAP_AT(BrushBlock, fillStyle, 8);
NAP_AT(BrushBlock, color, 12);
NAP_AT(BrushBlock, word16, 16);
static_assert(sizeof(ObjectHeader) == 32);
NAP_AT(ObjectHeader, objectType, 4);

static_assert(sizeof(LineRecord) == 152);
NAP_AT(LineRecord, start, 32);
NAP_AT(LineRecord, end, 60);
NAP_AT(LineRecord, pen, 88);
static_assert(sizeof(RectangleRecord) == 328);
NAP_AT(RectangleRecord, corner1, 32);
NAP_AT(RectangleRecord, corner2, 60);
NAP_AT(RectangleRecord, pen, 88);
NAP_AT(RectangleRecord, brush, 152);
static_assert(sizeof(CircleRecord) == 308);
NAP_AT(CircleRecord, center, 32);
NAP_AT(CircleRecord, pen, 60);
NAP_AT(CircleRecord, brush, 124);
NAP_AT(CircleRecord, radius, 300);
static_assert(sizeof(ArcRecord) == 148);
NAP_AT(ArcRecord, center, 32);
NAP_AT(ArcRecord, pen, 60);
NAP_AT(ArcRecord, radius, 124);
NAP_AT(ArcRecord, startAngle, 132);
NAP_AT(ArcRecord, sweepAngle, 140);
static_assert(sizeof(FilledArcRecord) == 324);
NAP_AT(FilledArcRecord, center, 32);
NAP_AT(FilledArcRecord, pen, 60);
NAP_AT(FilledArcRecord, brush, 124);
NAP_AT(FilledArcRecord, radius, 300);
NAP_AT(FilledArcRecord, startAngle, 308);
NAP_AT(FilledArcRecord, sweepAngle, 316);

static_assert(sizeof(LayerDescriptor) == 144);
NAP_AT(LayerDescriptor, name, 4);
NAP_AT(LayerDescriptor, word132, 132);
NAP_AT(LayerDescriptor, word136, 136);
NAP_AT(LayerDescriptor, word140, 140);

static_assert(sizeof(HostOptions) == 12);
NAP_AT(HostOptions, value4, 4);
NAP_AT(HostOptions, value8, 8);
NAP_AT(PictureInfo, format, 4);
NAP_AT(PictureInfo, width, 1032);
NAP_AT(PictureInfo, height, 1036);
NAP_AT(PictureInfo, bitsPerPixel, 1040);
NAP_AT(PictureInfo, imageSize, 1048);
NAP_AT(PictureInfo, flag1092, 1092);
NAP_AT(PictureInfo, flag1096, 1096);
NAP_AT(PictureInfo, option4, 1108);
NAP_AT(PictureInfo, option8, 1112);
NAP_AT(HostBitmap, field52, 52);
NAP_AT(HostBitmap, option4, 72);
NAP_AT(HostBitmap, option8, 76);
NAP_AT(RenderBitmap, rowCount, 16);
NAP_AT(RenderBitmap, bytesPerRow, 24);
NAP_AT(RenderBitmap, hostField52, 52);
NAP_AT(DrawingHandle, viewRect, 16);

#if NAP_POINTERS_ARE_4_BYTES
static_assert(sizeof(PolylineRecord) == 104);
NAP_AT(PolylineRecord, vertices, 32);
NAP_AT(PolylineRecord, vertexCount, 36);
NAP_AT(PolylineRecord, pen, 40);
static_assert(sizeof(PolygonRecord) == 284);
NAP_AT(PolygonRecord, vertices, 32);
NAP_AT(PolygonRecord, vertexCount, 36);
NAP_AT(PolygonRecord, pen, 40);
NAP_AT(PolygonRecord, brush, 104);
NAP_AT(PolygonRecord, word280, 280);
static_assert(sizeof(TextRecord) == 420);
NAP_AT(TextRecord, position, 32);
NAP_AT(TextRecord, text, 60);
NAP_AT(TextRecord, alignment, 64);
NAP_AT(TextRecord, charHeight, 68);
NAP_AT(TextRecord, word76, 76);
NAP_AT(TextRecord, pen, 84);
NAP_AT(TextRecord, brush, 148);

NAP_AT(InfoRequest, fileName, 0);
NAP_AT(InfoRequest, fileHandle, 8);
NAP_AT(InfoRequest, info, 12);
NAP_AT(InfoRequest, options, 36);
NAP_AT(InfoRequest, width, 52);
NAP_AT(InfoRequest, height, 56);
NAP_AT(InfoRequest, sizeMode, 60);
NAP_AT(InfoRequest, drawing, 64);

NAP_AT(LoadRequest, fileHandle, 0);
NAP_AT(LoadRequest, bitmap, 4);
NAP_AT(LoadRequest, callback, 12);
NAP_AT(LoadRequest, userData, 16);
NAP_AT(LoadRequest, width, 48);
NAP_AT(LoadRequest, height, 52);
NAP_AT(LoadRequest, callbackArg, 56);
NAP_AT(LoadRequest, paintOption, 88);
NAP_AT(LoadRequest, drawing, 92);
NAP_AT(LoadRequest, loadMode, 2136);
NAP_AT(LoadRequest, options, 2152);

static_assert(sizeof(RenderBitmap) == 168);
static_assert(sizeof(DrawingHandle) == 908);
NAP_AT(DrawingHandle, paintFlag, 468);
#else
// Pointers widen: the records grow, and the fixed fields that follow no pointer stay put.
static_assert(sizeof(TextRecord) >= 420);
static_assert(offsetof(DrawingHandle, paintFlag) == 468);
#endif
