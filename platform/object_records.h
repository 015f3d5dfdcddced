// The object records that the builders hand to the vector kernel's ObjectAdd, one per kind.
// Fixed byte layouts (offsets of the 32-bit layout in the comments). Fields named after their
// offset (word60, word280 ...) are the kernel's: the record's contract gives the value the
// filter writes there and not its meaning, so the name says only where the field lies.
#pragma once

#include "platform/nap_platform.h"

NAP_PACK_BEGIN

struct VertexEntry {
  double x;        // 0
  double y;        // 8
  double z;        // 16: 0.0 in vertex arrays
  uint32_t word;   // 24: never written by the filter
};

struct PenBlock {
  uint32_t blockSize;      // 0: 64
  int32_t lineStyle;       // 4: 0 solid, 1 dash, 2 dot, 3 dash-dot
  int32_t width;           // 8: penWidth
  int32_t widthMode;       // 12: penWidthMode (1)
  uint32_t color;          // 16: (blue << 16) | (green << 8) | red
  uint8_t reserved20[40];  // 20..59
  uint32_t word60;         // 60: 0 (polyline, polygon, rectangle); others leave the kernel's
};

struct BrushBlock {
  uint32_t blockSize;       // 0: 176
  uint32_t word4;           // 4: 0 (rectangle only); others leave the kernel's
  uint32_t fillStyle;       // 8: 0 filled, 1 not filled
  uint32_t color;           // 12: written only with fill style 0
  uint32_t word16;          // 16: 0, written by every kind with a brush
  uint8_t reserved20[156];  // 20..175
};

struct ObjectHeader {
  uint32_t recordSize;     // 0
  uint32_t objectType;     // 4
  uint8_t reserved8[24];   // 8..31
};

struct LineRecord {        // type 2, 152 bytes
  ObjectHeader header;     // 0
  VertexEntry start;       // 32
  VertexEntry end;         // 60
  PenBlock pen;            // 88
};

struct RectangleRecord {   // type 3, 328 bytes
  ObjectHeader header;     // 0
  VertexEntry corner1;     // 32
  VertexEntry corner2;     // 60
  PenBlock pen;            // 88
  BrushBlock brush;        // 152
};

struct PolylineRecord {    // type 4, 104 bytes
  ObjectHeader header;     // 0
  VertexEntry* vertices;   // 32
  int32_t vertexCount;     // 36
  PenBlock pen;            // 40
};

struct PolygonRecord {     // type 6, 284 bytes
  ObjectHeader header;     // 0
  VertexEntry* vertices;   // 32
  int32_t vertexCount;     // 36
  PenBlock pen;            // 40
  BrushBlock brush;        // 104
  uint32_t word280;        // 280: 1, a kernel flag of polygons
};

struct CircleRecord {      // type 8, 308 bytes
  ObjectHeader header;     // 0
  VertexEntry center;      // 32
  PenBlock pen;            // 60
  BrushBlock brush;        // 124
  double radius;           // 300
};

struct ArcRecord {         // type 9, 148 bytes
  ObjectHeader header;     // 0
  VertexEntry center;      // 32
  PenBlock pen;            // 60
  double radius;           // 124
  double startAngle;       // 132: degrees
  double sweepAngle;       // 140: degrees, signed
};

struct FilledArcRecord {   // type 12, 324 bytes
  ObjectHeader header;     // 0
  VertexEntry center;      // 32
  PenBlock pen;            // 60
  BrushBlock brush;        // 124
  double radius;           // 300
  double startAngle;       // 308
  double sweepAngle;       // 316
};

struct TextRecord {        // type 14, 420 bytes
  ObjectHeader header;     // 0
  VertexEntry position;    // 32: top-left of the first character cell
  const char16_t* text;    // 60: 0-terminated 16-bit characters
  int32_t alignment;       // 64: 0, 1 or 4
  double charHeight;       // 68
  double word76;           // 76: 0.0, a kernel value of texts
  PenBlock pen;            // 84
  BrushBlock brush;        // 148
  uint8_t reserved324[96]; // 324..419
};

NAP_PACK_END

constexpr uint32_t kObjectLine = 2;
constexpr uint32_t kObjectRectangle = 3;
constexpr uint32_t kObjectPolyline = 4;
constexpr uint32_t kObjectPolygon = 6;
constexpr uint32_t kObjectCircle = 8;
constexpr uint32_t kObjectArc = 9;
constexpr uint32_t kObjectFilledArc = 12;
constexpr uint32_t kObjectText = 14;

constexpr uint32_t kPenBlockBytes = 64;
constexpr uint32_t kBrushBlockBytes = 176;
constexpr uint32_t kFillSolid = 0;
constexpr uint32_t kFillNone = 1;
