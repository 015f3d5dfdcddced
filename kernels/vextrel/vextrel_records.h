// Small makers of object records as the filter's builders hand them to ObjectAdd: zero-filled,
// header, pen and (for the fillable kinds) brush written. For tests, tools and benchmarks
// that feed the kernel straight.
#pragma once

#include <cstring>

#include "platform/object_records.h"

// How a made record's pen and brush look (the makers turn these into PenBlock and BrushBlock).
struct VxPenStyle {
  uint32_t color = 0xFFFFFF;   // (blue << 16) | (green << 8) | red
  int32_t width = 1;
  int32_t widthMode = 1;
  int32_t lineStyle = 0;
};

// fill: true for fill style 0 with color, false for fill style 1.
struct VxBrushStyle {
  bool fill = false;
  uint32_t color = 0;
};

template <class Record>
inline Record VxBlankRecord(uint32_t type) {
  Record r;
  std::memset(&r, 0, sizeof r);
  r.header.recordSize = sizeof(Record);
  r.header.objectType = type;
  return r;
}

inline PenBlock VxMakePen(const VxPenStyle& s) {
  PenBlock p;
  std::memset(&p, 0, sizeof p);
  p.blockSize = kPenBlockBytes;
  p.lineStyle = s.lineStyle;
  p.width = s.width;
  p.widthMode = s.widthMode;
  p.color = s.color;
  return p;
}

inline BrushBlock VxMakeBrush(const VxBrushStyle& s) {
  BrushBlock b;
  std::memset(&b, 0, sizeof b);
  b.blockSize = kBrushBlockBytes;
  b.fillStyle = s.fill ? kFillSolid : kFillNone;
  if (s.fill) b.color = s.color;
  return b;
}

inline VertexEntry VxVertex(double x, double y) {
  VertexEntry v;
  std::memset(&v, 0, sizeof v);
  v.x = x;
  v.y = y;
  return v;
}

inline LineRecord VxMakeLine(double x1, double y1, double x2, double y2, VxPenStyle pen = {}) {
  auto r = VxBlankRecord<LineRecord>(kObjectLine);
  r.start = VxVertex(x1, y1);
  r.end = VxVertex(x2, y2);
  r.pen = VxMakePen(pen);
  return r;
}

inline RectangleRecord VxMakeRectangle(double x1, double y1, double x2, double y2,
                                       VxPenStyle pen = {}, VxBrushStyle brush = {}) {
  auto r = VxBlankRecord<RectangleRecord>(kObjectRectangle);
  r.corner1 = VxVertex(x1, y1);
  r.corner2 = VxVertex(x2, y2);
  r.pen = VxMakePen(pen);
  r.brush = VxMakeBrush(brush);
  return r;
}

// The vertex array stays the caller's.
inline PolylineRecord VxMakePolyline(VertexEntry* vertices, int32_t count, VxPenStyle pen = {}) {
  auto r = VxBlankRecord<PolylineRecord>(kObjectPolyline);
  r.vertices = vertices;
  r.vertexCount = count;
  r.pen = VxMakePen(pen);
  return r;
}

inline PolygonRecord VxMakePolygon(VertexEntry* vertices, int32_t count, VxPenStyle pen = {},
                                   VxBrushStyle brush = {}) {
  auto r = VxBlankRecord<PolygonRecord>(kObjectPolygon);
  r.vertices = vertices;
  r.vertexCount = count;
  r.pen = VxMakePen(pen);
  r.brush = VxMakeBrush(brush);
  r.word280 = 1;
  return r;
}

inline CircleRecord VxMakeCircle(double cx, double cy, double radius, VxPenStyle pen = {},
                                 VxBrushStyle brush = {}) {
  auto r = VxBlankRecord<CircleRecord>(kObjectCircle);
  r.center = VxVertex(cx, cy);
  r.radius = radius;
  r.pen = VxMakePen(pen);
  r.brush = VxMakeBrush(brush);
  return r;
}

inline ArcRecord VxMakeArc(double cx, double cy, double radius, double start, double sweep,
                           VxPenStyle pen = {}) {
  auto r = VxBlankRecord<ArcRecord>(kObjectArc);
  r.center = VxVertex(cx, cy);
  r.radius = radius;
  r.startAngle = start;
  r.sweepAngle = sweep;
  r.pen = VxMakePen(pen);
  return r;
}

inline FilledArcRecord VxMakeFilledArc(double cx, double cy, double radius, double start,
                                       double sweep, VxPenStyle pen = {},
                                       VxBrushStyle brush = {true, 0xFFFFFF}) {
  auto r = VxBlankRecord<FilledArcRecord>(kObjectFilledArc);
  r.center = VxVertex(cx, cy);
  r.radius = radius;
  r.startAngle = start;
  r.sweepAngle = sweep;
  r.pen = VxMakePen(pen);
  r.brush = VxMakeBrush(brush);
  return r;
}

// The string stays the caller's. Pen line style 2, as the filter writes it for text.
inline TextRecord VxMakeText(double x, double y, const char16_t* text, double charHeight,
                             int32_t alignment = 0, VxPenStyle pen = {}) {
  auto r = VxBlankRecord<TextRecord>(kObjectText);
  r.position = VxVertex(x, y);
  r.text = text;
  r.alignment = alignment;
  r.charHeight = charHeight;
  pen.lineStyle = 2;
  r.pen = VxMakePen(pen);
  r.brush = VxMakeBrush({true, pen.color});
  return r;
}
