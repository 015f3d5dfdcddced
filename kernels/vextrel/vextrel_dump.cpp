// VxDumpDrawing: the text dump of a drawing's objects, a line each (vextrel_host.h).
#include <cinttypes>
#include <cstdio>
#include <string>

#include "kernels/shared/utf8.h"
#include "kernels/vextrel/vextrel_instruments.h"
#include "kernels/vextrel/vextrel_store.h"

namespace {

// The returned word opens the object's dump line; a type outside the known kinds gives "?" rather
// than failing.
const char* KindName(uint32_t type) {
  switch (type) {
    case kObjectLine: return "line";
    case kObjectRectangle: return "rect";
    case kObjectPolyline: return "polyline";
    case kObjectPolygon: return "polygon";
    case kObjectCircle: return "circle";
    case kObjectArc: return "arc";
    case kObjectFilledArc: return "filledarc";
    case kObjectText: return "text";
    default: return "?";
  }
}

std::string Utf8(std::u16string_view s) { return naptext::Utf8FromUtf16(s); }

// The dump's form of a text: UTF-8 in double quotes, control characters, '"' and '\' escaped.
std::string QuotedText(std::u16string_view s) {
  // Gathers the run of characters that need no escape, so that a surrogate pair reaches the
  // converter whole; converting one char16_t at a time would split it.
  std::u16string plain;
  std::string out = "\"";
  auto flush = [&]() {
    out += Utf8(plain);
    plain.clear();
  };
  for (char16_t c : s) {
    // Surrogates lie above these ranges, so they pass into the run unescaped.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'"' || c == u'\\') {
      // The run gathered so far has to go out before the escape, or the characters would change
      // order.
      flush();
      // The longest escape is four characters and the terminator: c is at most 0x9F here, so two
      // hex digits are enough. A tab, for example, comes out as \x09.
      char esc[8];
      if (c == u'\r') std::snprintf(esc, sizeof esc, "\\r");
      else if (c == u'\n') std::snprintf(esc, sizeof esc, "\\n");
      else if (c == u'"' || c == u'\\') std::snprintf(esc, sizeof esc, "\\%c", static_cast<char>(c));
      else std::snprintf(esc, sizeof esc, "\\x%02X", static_cast<unsigned>(c));
      out += esc;
    } else {
      plain += c;
    }
  }
  // Writes what follows the last escape; for a text without escapes this is the whole of it.
  flush();
  out += '"';
  return out;
}

// Ten significant digits without trailing zeros: 0.5 stays 0.5 and 12345678901 becomes
// 1.23456789e+10. Values that differ only beyond the tenth digit therefore dump alike.
std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

std::string Point(const VertexEntry& v) { return "(" + Num(v.x) + "," + Num(v.y) + ")"; }

// Only the low 24 bits of the colour word are shown, always as six hex digits, so two pens that
// differ only in the top byte dump alike.
std::string Pen(const PenBlock& p) {
  char buf[80];
  std::snprintf(buf, sizeof buf, " pen #%06" PRIX32 " w%" PRId32 " m%" PRId32 " s%" PRId32,
                p.color & 0xFFFFFFu, p.width, p.widthMode, p.lineStyle);
  return buf;
}

// A colour is printed only for a solid fill. kFillNone gives "none", and any other style gives
// "none?", which keeps an unexpected value visible in the dump.
std::string Brush(const BrushBlock& b) {
  if (b.fillStyle != kFillSolid) {
    char buf[40];
    std::snprintf(buf, sizeof buf, " brush none%s", b.fillStyle == kFillNone ? "" : "?");
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, " brush #%06" PRIX32, b.color & 0xFFFFFFu);
  return buf;
}

std::string Arc(const VertexEntry& c, double r, double start, double sweep) {
  return " c" + Point(c) + " r" + Num(r) + " a" + Num(start) + " sweep" + Num(sweep);
}

// The type decides which record struct the raw bytes are read as, so the two must agree. Vertices
// and text are read from the object itself, not from the record.
std::string DumpLine(const StoredObject& o) {
  const void* r = o.record.data();
  std::string line = KindName(o.type);
  switch (o.type) {
    case kObjectLine: {
      const auto* rec = static_cast<const LineRecord*>(r);
      line += " " + Point(rec->start) + "-" + Point(rec->end) + Pen(rec->pen);
      break;
    }
    case kObjectRectangle: {
      const auto* rec = static_cast<const RectangleRecord*>(r);
      line += " " + Point(rec->corner1) + "-" + Point(rec->corner2) + Pen(rec->pen) +
              Brush(rec->brush);
      break;
    }
    case kObjectPolyline:
    case kObjectPolygon: {
      // The vertex count comes before the points, so an object without vertices still shows a 0.
      line += " " + std::to_string(o.vertices.size());
      for (const VertexEntry& v : o.vertices) line += " " + Point(v);
      if (o.type == kObjectPolyline) {
        line += Pen(static_cast<const PolylineRecord*>(r)->pen);
      } else {
        const auto* rec = static_cast<const PolygonRecord*>(r);
        line += Pen(rec->pen) + Brush(rec->brush);
      }
      break;
    }
    case kObjectCircle: {
      const auto* rec = static_cast<const CircleRecord*>(r);
      line += " c" + Point(rec->center) + " r" + Num(rec->radius) + Pen(rec->pen) +
              Brush(rec->brush);
      break;
    }
    case kObjectArc: {
      const auto* rec = static_cast<const ArcRecord*>(r);
      line += Arc(rec->center, rec->radius, rec->startAngle, rec->sweepAngle) + Pen(rec->pen);
      break;
    }
    case kObjectFilledArc: {
      const auto* rec = static_cast<const FilledArcRecord*>(r);
      line += Arc(rec->center, rec->radius, rec->startAngle, rec->sweepAngle) + Pen(rec->pen) +
              Brush(rec->brush);
      break;
    }
    case kObjectText: {
      const auto* rec = static_cast<const TextRecord*>(r);
      line += " " + Point(rec->position) + " h" + Num(rec->charHeight) + " align" +
              std::to_string(rec->alignment) + " " + QuotedText(o.text) + Pen(rec->pen);
      break;
    }
    default:
      break;   // unknown kinds are refused by ObjectAdd
  }
  return line;
}

}  // namespace

extern "C" {

// The whole dump is built in memory before capacity matters, and VxCopyOut alone deals with the
// buffer and the result. A drawing whose store is not found yields the same empty text as one
// without objects.
VEXTREL_API uint32_t NAP_CDECL VxDumpDrawing(const DrawingHandle* drawing, char* buffer,
                                             uint32_t capacity) {
  const DrawingStore* store = VxLookupStore(drawing);
  std::string text;
  if (store != nullptr) {
    // Lines follow the order of the store. Line breaks inside a text are escaped by QuotedText, so
    // one object stays on one line.
    for (const auto& o : store->objects) text += DumpLine(*o) + "\n";
  }
  return VxCopyOut(text, buffer, capacity);
}

}  // extern "C"
