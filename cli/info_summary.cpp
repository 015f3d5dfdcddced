#include "cli/info_summary.h"

#include <algorithm>
#include <cstdio>

#include "cli/json_objects.h"
#include "cli/text_utf.h"
#include "platform/object_records.h"

namespace napcli {

namespace {

void NoteColor(PictureSummary& summary, uint32_t word) {
  if (std::find(summary.colors.begin(), summary.colors.end(), word) == summary.colors.end()) {
    summary.colors.push_back(word);
  }
}

// Pen colour, and the brush colour when the object is filled.
void NoteColors(PictureSummary& summary, const void* record) {
  const auto* header = static_cast<const ObjectHeader*>(record);
  const PenBlock* pen = nullptr;
  const BrushBlock* brush = nullptr;
  switch (header->objectType) {
    case kObjectLine: pen = &static_cast<const LineRecord*>(record)->pen; break;
    case kObjectRectangle:
      pen = &static_cast<const RectangleRecord*>(record)->pen;
      brush = &static_cast<const RectangleRecord*>(record)->brush;
      break;
    case kObjectPolyline: pen = &static_cast<const PolylineRecord*>(record)->pen; break;
    case kObjectPolygon:
      pen = &static_cast<const PolygonRecord*>(record)->pen;
      brush = &static_cast<const PolygonRecord*>(record)->brush;
      break;
    case kObjectCircle:
      pen = &static_cast<const CircleRecord*>(record)->pen;
      brush = &static_cast<const CircleRecord*>(record)->brush;
      break;
    case kObjectArc: pen = &static_cast<const ArcRecord*>(record)->pen; break;
    case kObjectFilledArc:
      pen = &static_cast<const FilledArcRecord*>(record)->pen;
      brush = &static_cast<const FilledArcRecord*>(record)->brush;
      break;
    case kObjectText: pen = &static_cast<const TextRecord*>(record)->pen; break;
    default: return;
  }
  NoteColor(summary, pen->color);
  if (brush != nullptr && brush->fillStyle == kFillSolid) NoteColor(summary, brush->color);
}

}  // namespace

void TakePictureInfo(const PictureInfo& info, int32_t sizeMode, PictureSummary& summary) {
  summary.width = info.width;
  summary.height = info.height;
  summary.bitsPerPixel = info.bitsPerPixel;
  summary.imageSize = info.imageSize;
  summary.format = info.format;
  summary.sizeMode = sizeMode;
}

void CountObjects(const Drawing& drawing, PictureSummary& summary) {
  summary.objects = drawing.ObjectCount();
  for (int32_t i = 0; i < summary.objects; ++i) {
    const void* record = drawing.ObjectAt(i);
    if (record == nullptr) continue;
    const uint32_t type = static_cast<const ObjectHeader*>(record)->objectType;
    for (int k = 0; k < 8; ++k) {
      if (kKindTypes[k] == type) ++summary.kindCounts[k];
    }
    NoteColors(summary, record);
    if (type == kObjectText) {
      const char16_t* text = static_cast<const TextRecord*>(record)->text;
      summary.texts.push_back(text != nullptr ? Utf16ToUtf8(text) : std::string());
    }
  }
}

std::string ColorHex(uint32_t word) { return ColorWordHex(word); }

std::string SummaryText(const std::string& path, const PictureSummary& s) {
  std::string out = path + "\n";
  char line[160];
  std::snprintf(line, sizeof(line), "  picture    %d x %d, %d bits per pixel, %u bytes%s\n",
                s.width, s.height, s.bitsPerPixel, s.imageSize,
                s.renderSize       ? " (the size render makes)"
                : s.sizeMode == 1  ? ""
                                   : " (size adjusted to the drawing)");
  out += line;
  out += "  objects    " + std::to_string(s.objects);
  bool first = true;
  for (int k = 0; k < 8; ++k) {
    if (s.kindCounts[k] == 0) continue;
    out += first ? ": " : ", ";
    out += std::to_string(s.kindCounts[k]) + " " + ObjectKindName(kKindTypes[k]);
    first = false;
  }
  out += "\n  colours    " + std::to_string(s.colors.size());
  for (size_t i = 0; i < s.colors.size(); ++i) out += (i == 0 ? ": " : " ") + ColorHex(s.colors[i]);
  out += "\n  reading    " + s.reading;
  if (!s.profile.empty()) out += ", profile " + s.profile;
  for (size_t i = 0; i < s.limits.size(); ++i) {
    out += (i == 0 ? "\n  limit met  " : "; ") + s.limits[i];
  }
  out += "\n  text runs  " + std::to_string(s.texts.size()) + "\n";
  if (!s.title.empty()) {
    std::string quoted;
    AppendJsonString(quoted, s.title);
    out += "  title      " + quoted + "\n";
  }
  for (const std::string& warning : s.warnings) out += "  warning    " + warning + "\n";
  for (const std::string& text : s.texts) {
    std::string quoted;
    AppendJsonString(quoted, text);
    out += "    " + quoted + "\n";
  }
  return out;
}

std::string SummaryJson(const std::string& path, const PictureSummary& s) {
  std::string out = "{\"file\":";
  AppendJsonString(out, path);
  out += ",\"valid\":true,\"warnings\":[";
  for (size_t i = 0; i < s.warnings.size(); ++i) {
    if (i > 0) out += ",";
    AppendJsonString(out, s.warnings[i]);
  }
  out += "],\"width\":" + std::to_string(s.width) + ",\"height\":" + std::to_string(s.height) +
         ",\"bitsPerPixel\":" + std::to_string(s.bitsPerPixel) +
         ",\"imageSize\":" + std::to_string(s.imageSize) +
         ",\"format\":" + std::to_string(s.format) +
         ",\"sizeMode\":" + std::to_string(s.sizeMode) +
         ",\"objects\":" + std::to_string(s.objects) + ",\"kinds\":{";
  for (int k = 0; k < 8; ++k) {
    if (k > 0) out += ",";
    out += "\"" + std::string(ObjectKindName(kKindTypes[k])) + "\":" +
           std::to_string(s.kindCounts[k]);
  }
  out += "},\"colors\":[";
  for (size_t i = 0; i < s.colors.size(); ++i) {
    if (i > 0) out += ",";
    out += "\"" + ColorHex(s.colors[i]) + "\"";
  }
  out += "],\"reading\":\"" + s.reading + "\",\"profile\":";
  // The plain profile keeps its old name here, as scripts reading the JSON know it.
  const std::string profile = s.profile == "plain" ? "standard" : s.profile;
  out += profile.empty() ? std::string("null") : "\"" + profile + "\"";
  out += ",\"limitsMet\":[";
  for (size_t i = 0; i < s.limits.size(); ++i) {
    if (i > 0) out += ",";
    AppendJsonString(out, s.limits[i]);
  }
  out += "]";
  out += ",\"title\":";
  if (s.title.empty()) {
    out += "null";
  } else {
    AppendJsonString(out, s.title);
  }
  out += ",\"textRuns\":" + std::to_string(s.texts.size()) + ",\"texts\":[";
  for (size_t i = 0; i < s.texts.size(); ++i) {
    if (i > 0) out += ",";
    AppendJsonString(out, s.texts[i]);
  }
  out += "]}\n";
  return out;
}

}  // namespace napcli

namespace napcli {

std::string FailureJson(const std::string& path, const std::string& error) {
  std::string out = "{\"file\":";
  AppendJsonString(out, path);
  out += ",\"valid\":false,\"error\":";
  AppendJsonString(out, error);
  out += "}\n";
  return out;
}

}  // namespace napcli
