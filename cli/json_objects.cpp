// One JSON object per drawing object, keys as `nap objects` documents them: integers for the
// record's integer fields, shortest round-trip doubles for geometry.
#include "cli/json_objects.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/text_utf.h"
#include "platform/object_records.h"

namespace napcli {

void AppendJsonNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out.append(buffer, result.ptr);
}

namespace {

void AppendInteger(std::string& out, int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  out.append(buffer, result.ptr);
}

void AppendEscaped(std::string& out, char32_t code) {
  switch (code) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
  }
  if (code < 0x20) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out.push_back(kHex[code >> 4]);
    out.push_back(kHex[code & 0xF]);
    return;
  }
  AppendUtf8(out, code);
}

void Key(std::string& out, const char* key) {
  out.push_back('"');
  out += key;
  out += "\":";
}

void AppendPoint(std::string& out, const VertexEntry& v) {
  out.push_back('[');
  AppendJsonNumber(out, v.x);
  out.push_back(',');
  AppendJsonNumber(out, v.y);
  out.push_back(']');
}

void AppendPen(std::string& out, const PenBlock& pen) {
  Key(out, "pen");
  out += "{\"style\":\"" + LineStyleName(pen.lineStyle) + "\",\"width\":";
  AppendInteger(out, pen.width);
  out += ",\"mode\":";
  AppendInteger(out, pen.widthMode);
  out += ",\"color\":\"" + ColorWordHex(pen.color) + "\"}";
}

void AppendBrush(std::string& out, const BrushBlock& brush) {
  out += ",\"brush\":{\"fill\":\"" + FillName(brush.fillStyle) + "\"";
  if (brush.fillStyle == kFillSolid) out += ",\"color\":\"" + ColorWordHex(brush.color) + "\"";
  out.push_back('}');
}

void AppendVertices(std::string& out, const VertexEntry* vertices, int32_t count) {
  out += ",\"points\":[";
  for (int32_t i = 0; vertices != nullptr && i < count; ++i) {
    if (i > 0) out.push_back(',');
    AppendPoint(out, vertices[i]);
  }
  out.push_back(']');
}

void AppendArc(std::string& out, const VertexEntry& center, double radius, double start,
               double sweep) {
  out += ",\"center\":";
  AppendPoint(out, center);
  out += ",\"radius\":";
  AppendJsonNumber(out, radius);
  out += ",\"start\":";
  AppendJsonNumber(out, start);
  out += ",\"sweep\":";
  AppendJsonNumber(out, sweep);
}

}  // namespace

namespace {
void AppendJsonText(std::string& out, std::u16string_view text) {
  out.push_back('"');
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t code = NextCodePoint(text, i);
    AppendEscaped(out, code);   // a lone surrogate becomes U+FFFD in AppendUtf8
  }
  out.push_back('"');
}
}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
  // Through UTF-16 and back, so that bytes that are not UTF-8 (a file name) come out as
  // U+FFFD instead of making the line invalid.
  AppendJsonText(out, Utf8ToUtf16(utf8));
}

void AppendJsonString16(std::string& out, const char16_t* text) {
  size_t length = 0;
  while (text != nullptr && text[length] != 0) ++length;
  AppendJsonText(out, std::u16string_view(text, length));
}

const char* ObjectKindName(uint32_t objectType) {
  switch (objectType) {
    case kObjectLine: return "line";
    case kObjectRectangle: return "rectangle";
    case kObjectPolyline: return "polyline";
    case kObjectPolygon: return "polygon";
    case kObjectCircle: return "circle";
    case kObjectArc: return "arc";
    case kObjectFilledArc: return "filled_arc";
    case kObjectText: return "text";
    default: return nullptr;
  }
}

std::string ColorWordHex(uint32_t word) {
  char buffer[8];
  std::snprintf(buffer, sizeof(buffer), "#%02x%02x%02x", word & 0xFF, (word >> 8) & 0xFF,
                (word >> 16) & 0xFF);
  return buffer;
}

std::string LineStyleName(int32_t style) {
  static const char* const kNames[] = {"solid", "dash", "dot", "dash-dot"};
  if (style >= 0 && style < 4) return kNames[style];
  return "style-" + std::to_string(style);
}

std::string FillName(uint32_t fill) {
  if (fill == kFillSolid) return "solid";
  if (fill == kFillNone) return "none";
  return "fill-" + std::to_string(fill);
}

bool AppendObjectJson(std::string& out, const void* record, const std::string* file) {
  if (record == nullptr) return false;
  const auto* header = static_cast<const ObjectHeader*>(record);
  const char* kind = ObjectKindName(header->objectType);
  if (kind == nullptr) return false;
  out.push_back('{');
  if (file != nullptr) {
    out += "\"file\":";
    AppendJsonString(out, *file);
    out.push_back(',');
  }
  out += "\"type\":";
  AppendInteger(out, header->objectType);
  out += ",\"kind\":\"";
  out += kind;
  out += "\",";
  switch (header->objectType) {
    case kObjectLine: {
      const auto* r = static_cast<const LineRecord*>(record);
      AppendPen(out, r->pen);
      out += ",\"points\":[";
      AppendPoint(out, r->start);
      out.push_back(',');
      AppendPoint(out, r->end);
      out.push_back(']');
      break;
    }
    case kObjectRectangle: {
      const auto* r = static_cast<const RectangleRecord*>(record);
      AppendPen(out, r->pen);
      AppendBrush(out, r->brush);
      out += ",\"points\":[";
      AppendPoint(out, r->corner1);
      out.push_back(',');
      AppendPoint(out, r->corner2);
      out.push_back(']');
      break;
    }
    case kObjectPolyline: {
      const auto* r = static_cast<const PolylineRecord*>(record);
      AppendPen(out, r->pen);
      AppendVertices(out, r->vertices, r->vertexCount);
      break;
    }
    case kObjectPolygon: {
      const auto* r = static_cast<const PolygonRecord*>(record);
      AppendPen(out, r->pen);
      AppendBrush(out, r->brush);
      AppendVertices(out, r->vertices, r->vertexCount);
      break;
    }
    case kObjectCircle: {
      const auto* r = static_cast<const CircleRecord*>(record);
      AppendPen(out, r->pen);
      AppendBrush(out, r->brush);
      out += ",\"center\":";
      AppendPoint(out, r->center);
      out += ",\"radius\":";
      AppendJsonNumber(out, r->radius);
      break;
    }
    case kObjectArc: {
      const auto* r = static_cast<const ArcRecord*>(record);
      AppendPen(out, r->pen);
      AppendArc(out, r->center, r->radius, r->startAngle, r->sweepAngle);
      break;
    }
    case kObjectFilledArc: {
      const auto* r = static_cast<const FilledArcRecord*>(record);
      AppendPen(out, r->pen);
      AppendBrush(out, r->brush);
      AppendArc(out, r->center, r->radius, r->startAngle, r->sweepAngle);
      break;
    }
    case kObjectText: {
      const auto* r = static_cast<const TextRecord*>(record);
      AppendPen(out, r->pen);
      AppendBrush(out, r->brush);
      out += ",\"position\":";
      AppendPoint(out, r->position);
      out += ",\"text\":";
      AppendJsonString16(out, r->text);
      out += ",\"alignment\":";
      AppendInteger(out, r->alignment);
      out += ",\"height\":";
      AppendJsonNumber(out, r->charHeight);
      break;
    }
  }
  out.push_back('}');
  return true;
}

}  // namespace napcli
