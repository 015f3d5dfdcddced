// The JSON pieces of `nap objects` and `nap info --json`: numbers, string escapes and one
// line per object kind with exactly its keys.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "cli/json_objects.h"
#include "platform/object_records.h"

namespace {

using napcli::AppendJsonNumber;
using napcli::AppendJsonString;
using napcli::AppendJsonString16;
using napcli::AppendObjectJson;

struct NumberCase {
  const char* name;
  double value;
  const char* want;
};
const NumberCase kNumbers[] = {
    {"zero", 0.0, "0"},
    {"negative zero", -0.0, "-0"},
    {"whole", 255.0, "255"},
    {"negative", -256.0, "-256"},
    {"tenth, shortest round trip", 0.1, "0.1"},
    {"third", 1.0 / 3.0, "0.3333333333333333"},
    {"half", 15.5, "15.5"},
    {"large", 1e21, "1e+21"},
    {"small", 5e-324, "5e-324"},
    {"not a number", std::numeric_limits<double>::quiet_NaN(), "null"},
    {"infinity", std::numeric_limits<double>::infinity(), "null"},
};

TEST(CliJson, NumbersAreShortestRoundTrip) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.name);
    std::string out;
    AppendJsonNumber(out, c.value);
    EXPECT_EQ(out, c.want);
  }
}

struct TextCase {
  const char* name;
  std::u16string text;
  const char* want;
};
const TextCase kTexts[] = {
    {"plain", u"ABC", "\"ABC\""},
    {"quote and backslash", u"a\"b\\c", "\"a\\\"b\\\\c\""},
    {"named controls", u"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
    {"other controls", std::u16string(u"\x01\x1f", 2), "\"\\u0001\\u001f\""},
    {"DEL stays raw", u"\x7f", "\"\x7f\""},
    {"Latin-1 as UTF-8", u"\u0080\u00e9\u00ff", "\"\xc2\x80\xc3\xa9\xc3\xbf\""},
    {"a surrogate pair", u"\U0001F600", "\"\xf0\x9f\x98\x80\""},
    {"a lone surrogate", std::u16string(1, char16_t(0xD800)), "\"\xef\xbf\xbd\""},
    {"empty", u"", "\"\""},
};

TEST(CliJson, TextEscapes) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.name);
    std::string out;
    AppendJsonString16(out, c.text.c_str());
    EXPECT_EQ(out, c.want);
  }
}

TEST(CliJson, Utf8TextWithBadBytesStaysValid) {
  std::string out;
  AppendJsonString(out, "caf\xc3\xa9 \xff\"");
  EXPECT_EQ(out, "\"caf\xc3\xa9 \xef\xbf\xbd\\\"\"");
}

PenBlock Pen(int32_t style, int32_t width, uint32_t color) {
  PenBlock pen{};
  pen.blockSize = kPenBlockBytes;
  pen.lineStyle = style;
  pen.width = width;
  pen.widthMode = 1;
  pen.color = color;
  return pen;
}

BrushBlock Brush(uint32_t fill, uint32_t color) {
  BrushBlock brush{};
  brush.blockSize = kBrushBlockBytes;
  brush.fillStyle = fill;
  brush.color = color;
  return brush;
}

VertexEntry V(double x, double y) { return VertexEntry{x, y, 0.0, 0}; }

std::string Line(const void* record) {
  std::string out;
  EXPECT_TRUE(AppendObjectJson(out, record));
  return out;
}

TEST(CliJson, OneLinePerKind) {
  LineRecord line{};
  line.header.objectType = kObjectLine;
  line.start = V(1, 2);
  line.end = V(3.5, -4);
  line.pen = Pen(1, 2, 0xFF00FF);
  RectangleRecord filled{};
  filled.header.objectType = kObjectRectangle;
  filled.corner1 = V(0, 0);
  filled.corner2 = V(10, 20);
  filled.pen = Pen(0, 1, 255);
  filled.brush = Brush(kFillSolid, 255);
  RectangleRecord outlined = filled;
  outlined.brush = Brush(kFillNone, 12345);   // no colour key without a fill
  VertexEntry vertices[3] = {V(0, 0), V(5, 0), V(5, 5)};
  PolylineRecord polyline{};
  polyline.header.objectType = kObjectPolyline;
  polyline.vertices = vertices;
  polyline.vertexCount = 3;
  polyline.pen = Pen(3, 0, 0);
  PolygonRecord empty{};
  empty.header.objectType = kObjectPolygon;
  empty.pen = Pen(0, 1, 0);
  empty.brush = Brush(kFillNone, 0);
  CircleRecord circle{};
  circle.header.objectType = kObjectCircle;
  circle.center = V(100, 80);
  circle.radius = 12.5;
  circle.pen = Pen(0, 1, 7);
  circle.brush = Brush(kFillSolid, 7);
  ArcRecord arc{};
  arc.header.objectType = kObjectArc;
  arc.center = V(0, 0);
  arc.radius = 1;
  arc.startAngle = 90;
  arc.sweepAngle = -45.25;
  arc.pen = Pen(0, 1, 1);
  FilledArcRecord filledArc{};
  filledArc.header.objectType = kObjectFilledArc;
  filledArc.center = V(2, 3);
  filledArc.radius = 4;
  filledArc.startAngle = 0;
  filledArc.sweepAngle = 360;
  filledArc.pen = Pen(0, 1, 2);
  filledArc.brush = Brush(kFillSolid, 2);
  const std::u16string characters = u"Hi \"you\"\r\n\u00e9";
  TextRecord text{};
  text.header.objectType = kObjectText;
  text.position = V(8, 32);
  text.text = characters.c_str();
  text.alignment = 4;
  text.charHeight = 10;
  text.pen = Pen(0, 1, 0xFFFFFF);
  text.brush = Brush(kFillSolid, 0xFFFFFF);

  struct Case {
    const char* name;
    const void* record;
    const char* want;
  };
  // Colours as #rrggbb of the (blue << 16) | (green << 8) | red word; styles and fills named
  // (these were bare integers before, undocumented).
  const Case cases[] = {
      {"line", &line,
       R"({"type":2,"kind":"line","pen":{"style":"dash","width":2,"mode":1,"color":"#ff00ff"},)"
       R"("points":[[1,2],[3.5,-4]]})"},
      {"filled rectangle", &filled,
       R"({"type":3,"kind":"rectangle","pen":{"style":"solid","width":1,"mode":1,"color":"#ff0000"},)"
       R"("brush":{"fill":"solid","color":"#ff0000"},"points":[[0,0],[10,20]]})"},
      {"outlined rectangle", &outlined,
       R"({"type":3,"kind":"rectangle","pen":{"style":"solid","width":1,"mode":1,"color":"#ff0000"},)"
       R"("brush":{"fill":"none"},"points":[[0,0],[10,20]]})"},
      {"polyline", &polyline,
       R"({"type":4,"kind":"polyline","pen":{"style":"dash-dot","width":0,"mode":1,"color":"#000000"},)"
       R"("points":[[0,0],[5,0],[5,5]]})"},
      {"polygon without vertices", &empty,
       R"({"type":6,"kind":"polygon","pen":{"style":"solid","width":1,"mode":1,"color":"#000000"},)"
       R"("brush":{"fill":"none"},"points":[]})"},
      {"circle", &circle,
       R"({"type":8,"kind":"circle","pen":{"style":"solid","width":1,"mode":1,"color":"#070000"},)"
       R"("brush":{"fill":"solid","color":"#070000"},"center":[100,80],"radius":12.5})"},
      {"arc", &arc,
       R"({"type":9,"kind":"arc","pen":{"style":"solid","width":1,"mode":1,"color":"#010000"},)"
       R"("center":[0,0],"radius":1,"start":90,"sweep":-45.25})"},
      {"filled arc", &filledArc,
       R"({"type":12,"kind":"filled_arc","pen":{"style":"solid","width":1,"mode":1,"color":"#020000"},)"
       R"("brush":{"fill":"solid","color":"#020000"},"center":[2,3],"radius":4,"start":0,"sweep":360})"},
      {"text", &text,
       R"({"type":14,"kind":"text","pen":{"style":"solid","width":1,"mode":1,"color":"#ffffff"},)"
       R"("brush":{"fill":"solid","color":"#ffffff"},"position":[8,32],)"
       "\"text\":\"Hi \\\"you\\\"\\r\\n\xc3\xa9\",\"alignment\":4,\"height\":10}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Line(c.record), c.want);
  }
}

TEST(CliJson, NamesOfStylesFillsAndColours) {
  struct NameCase {
    int32_t style;
    const char* styleName;
    uint32_t fill;
    const char* fillName;
    uint32_t word;
    const char* hex;
  };
  const NameCase cases[] = {{0, "solid", 0, "solid", 0x000000, "#000000"},
                            {1, "dash", 1, "none", 0x0000FF, "#ff0000"},
                            {2, "dot", 2, "fill-2", 0x00FF00, "#00ff00"},
                            {3, "dash-dot", 7, "fill-7", 0xFF0000, "#0000ff"},
                            {4, "style-4", 0, "solid", 0xFFF000, "#00f0ff"},
                            {-1, "style--1", 1, "none", 0x123456, "#563412"}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.styleName);
    EXPECT_EQ(napcli::LineStyleName(c.style), c.styleName);
    EXPECT_EQ(napcli::FillName(c.fill), c.fillName);
    EXPECT_EQ(napcli::ColorWordHex(c.word), c.hex);
  }
}

TEST(CliJson, FileKeyLeadsTheLine) {
  LineRecord line{};
  line.header.objectType = kObjectLine;
  line.pen = Pen(0, 1, 0);
  const std::string file = "a \"b\".nap";
  std::string out;
  ASSERT_TRUE(AppendObjectJson(out, &line, &file));
  EXPECT_EQ(out.rfind(R"({"file":"a \"b\".nap","type":2,"kind":"line",)", 0), 0u) << out;
}

TEST(CliJson, UnknownTypeWritesNothing) {
  LineRecord record{};
  record.header.objectType = 5;
  std::string out = "kept";
  EXPECT_FALSE(AppendObjectJson(out, &record));
  EXPECT_FALSE(AppendObjectJson(out, nullptr));
  EXPECT_EQ(out, "kept");
}

}  // namespace
