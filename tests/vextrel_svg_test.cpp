// The vector kernel's SVG writer (VxWriteSvg): objects added straight through ObjectAdd,
// written to a string, and the SVG looked at as text.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "kernels/vextrel/vextrel_records.h"
#include "kernels/vextrel/vextrel_svg.h"
#include "tests/support/nap_test_support.h"
#include "tests/support/paint_rig.h"

namespace {

constexpr uint32_t kRedWord = 0x0000FF;
constexpr uint32_t kGreenWord = 0x00FF00;

int32_t NAP_CDECL Append(void* closure, const char* bytes, uint32_t count) {
  static_cast<std::string*>(closure)->append(bytes, count);
  return 1;
}

int32_t NAP_CDECL Refuse(void*, const char*, uint32_t) { return 0; }

// The drawing as SVG at 256 x 200 (one pixel per unit of the anchored page).
std::string Svg(DrawingRig& rig, const VxSvgTextRun* runs = nullptr, int32_t runCount = 0) {
  std::string svg;
  EXPECT_EQ(VxWriteSvg(rig.get(), 256, 200, -1, 0, runs, runCount, &Append, &svg), 1);
  return svg;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(VextrelSvg, FilledRectanglesAndTheirOutlines) {
  struct Case {
    const char* name;
    uint32_t pen;       // the outline's colour word
    int32_t lineStyle;
    const char* want;   // in the SVG
    size_t strokes;     // stroked paths
  };
  const Case cases[] = {
      // The fill and its outline half a pel right and up: one rectangle a pel larger.
      {"outline in the fill's colour", kRedWord, 0,
       "<path fill=\"#ff0000\" fill-rule=\"nonzero\" d=\"M10 179h11v11h-11z\"/>", 0},
      {"outline in another colour", kGreenWord, 0,
       "<path fill=\"#ff0000\" fill-rule=\"nonzero\" d=\"M10 180h10v10h-10z\"/>", 1},
      {"dashed outline", kRedWord, 1, "stroke-dasharray=\"8 4\"", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    Add(rig, VxMakeRectangle(10, 10, 20, 20, {k.pen, 1, 1, k.lineStyle}, {true, kRedWord}));
    const std::string svg = Svg(rig);
    EXPECT_NE(svg.find(k.want), std::string::npos) << svg;
    EXPECT_EQ(Count(svg, "<path stroke=\"#") - Count(svg, "<path stroke=\"#000000"), k.strokes)
        << svg;
  }
}

TEST(VextrelSvg, OneColoursShapesShareAPathAndSelfCrossingPolygonsKeepTheirOwn) {
  DrawingRig rig;
  Anchor(rig);
  VertexEntry triangle[3] = {VxVertex(10, 10), VxVertex(50, 10), VxVertex(30, 40)};
  VertexEntry other[3] = {VxVertex(60, 10), VxVertex(100, 10), VxVertex(80, 40)};
  VertexEntry bowTie[4] = {VxVertex(110, 10), VxVertex(150, 40), VxVertex(150, 10),
                           VxVertex(110, 40)};
  for (VertexEntry* p : {triangle, other}) {
    Add(rig, VxMakePolygon(p, 3, {kRedWord, 1, 1, 0}, {true, kRedWord}));
  }
  Add(rig, VxMakePolygon(bowTie, 4, {kGreenWord, 1, 1, 0}, {true, kRedWord}));
  Add(rig, VxMakeLine(10, 100, 200, 100, {kRedWord, 1, 1, 0}));
  Add(rig, VxMakeLine(10, 120, 200, 120, {kRedWord, 1, 1, 0}));
  const std::string svg = Svg(rig);
  // The two triangles: written once, filled (from the group) and outlined (by the use).
  EXPECT_EQ(Count(svg, "<g fill=\"#ff0000\"><path id=\"a1\" fill-rule=\"nonzero\""), 1u) << svg;
  EXPECT_EQ(Count(svg, "<use xlink:href=\"#a1\" x=\"0.5\" y=\"-0.5\" stroke=\"#ff0000\"/>"), 1u);
  // The bow tie fills even-odd (the group's rule) in a path of its own.
  EXPECT_NE(svg.find("<path fill=\"#ff0000\" d=\"M110 190l40-30v30l-40-30z\"/>"),
            std::string::npos);
  // Both red lines: one path of two subpaths.
  EXPECT_NE(svg.find("<path stroke=\"#ff0000\" d=\"M10.5 99.5h190m-190-20h190\"/>"),
            std::string::npos);
}

TEST(VextrelSvg, RowsOfCellsAreDashedLines) {
  DrawingRig rig;
  Anchor(rig);
  // Three rows of ten 2 x 2 cells, 4 units apart, as a pattern fill hands them over, and a
  // row cut short by the shape's edge.
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < 10; ++i) {
      const double x = 10 + 4 * i;
      const double y = 10 + 4 * row;
      Add(rig, VxMakeRectangle(x, y, x + 2, y + 2, {kRedWord, 0, 1, 0}, {true, kRedWord}));
    }
  }
  const std::string svg = Svg(rig);
  EXPECT_NE(svg.find("stroke-width=\"3\" stroke-linecap=\"butt\" stroke-dasharray=\"3 1\""),
            std::string::npos)
      << svg;
  EXPECT_EQ(Count(svg, "h39"), 3u) << svg;   // each row one line, 10 cells of 3 and 9 gaps
  EXPECT_EQ(Count(svg, "h3v3h-3z"), 0u);
}

TEST(VextrelSvg, TheSameDrawingGivesTheSameBytesOnEveryThread) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeRectangle(10, 10, 20, 20, {kGreenWord, 1, 1, 0}, {true, kRedWord}));
  const char16_t text[] = u"AB";
  Add(rig, VxMakeText(30, 100, text, 20));
  const std::string first = Svg(rig);
  std::string other;
  std::thread([&] { other = Svg(rig); }).join();
  EXPECT_EQ(first, other);
  EXPECT_EQ(first, Svg(rig));
  EXPECT_EQ(first.find("surface"), std::string::npos);
  // The glyphs of the text run are defined once, and placed by their index.
  EXPECT_EQ(Count(first, "<defs><path id=\"g"), 2u) << first;
  EXPECT_EQ(Count(first, "<use xlink:href=\"#g"), 2u);
}

TEST(VextrelSvg, TextLayer) {
  DrawingRig rig;
  Anchor(rig);
  const VxSvgTextRun runs[] = {
      {"R&D <2>", 10, 50, 16, 0, 8},
      {"DOWN", 100, 20, 12.5, 90, 0},
      {nullptr, 0, 0, 16, 0, 0},    // no text: left out
      {"bad", 0, 0, -1, 0, 0},      // no size: left out
  };
  const std::string svg = Svg(rig, runs, 4);
  EXPECT_NE(svg.find("<g id=\"text\" fill=\"#fff\" fill-opacity=\"0\""), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"10\" y=\"50\" font-size=\"16\" textLength=\"56\" "
                     "lengthAdjust=\"spacingAndGlyphs\">R&amp;D &lt;2&gt;</text>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<text x=\"100\" y=\"20\" font-size=\"12.5\" transform=\"rotate(90 100 "
                     "20)\">DOWN</text>"),
            std::string::npos);
  EXPECT_EQ(Count(svg, "<text "), 2u);
  EXPECT_LT(svg.find("</g>\n<g id=\"text\""), svg.find("</svg>"));   // over the drawing
  EXPECT_EQ(Svg(rig).find("id=\"text\""), std::string::npos);        // no runs, no layer
}

// The first of the browsers on PATH, or "".
std::string Browser() {
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return name;
  }
  return "";
}

// A browser's find and copy reach the text layer: an SVG with a hand-made run over a drawn
// line, inline in a page whose script finds a word with window.find, copies the selection
// and the whole layer, and writes what it got into the page, which chromium prints.
TEST(VextrelSvg, ABrowserFindsAndCopiesTheTextLayer) {
  const std::string browser = Browser();
  if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(10, 100, 200, 100, {kRedWord, 4, 1, 0}));
  const VxSvgTextRun runs[] = {{"HELLO NAPLPS", 10, 110, 16, 0, 10},
                               {"SIDEWAYS", 220, 20, 12, 90, 0}};
  std::string svg = Svg(rig, runs, 2);
  svg.erase(0, svg.find("<svg"));   // inline: no XML declaration
  char folder[] = "/tmp/nap_svg_text.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  std::ofstream(dir + "/page.html")
      << "<!doctype html><html><body>" << svg
      << "<pre id=\"got\"></pre><script>\n"
         "const found = window.find('NAPLPS');\n"
         "const selected = getSelection().toString();\n"
         "const range = document.createRange();\n"
         "range.selectNodeContents(document.getElementById('text'));\n"
         "getSelection().removeAllRanges(); getSelection().addRange(range);\n"
         "document.getElementById('got').textContent = 'found=' + found + ' selected=' +\n"
         "  selected + ' copied=' + getSelection().toString().replace(/\\s+/g, '|');\n"
         "</script></body></html>\n";
  const std::string command =
      "timeout 120 " + browser + " --headless --dump-dom --disable-gpu --no-first-run " +
      "--disable-background-networking --disable-component-update --disable-sync " +
      (getuid() == 0 ? "--no-sandbox " : "") + "--user-data-dir=" + dir + "/profile file://" +
      dir + "/page.html > " + dir + "/dom.html 2> " + dir + "/browser.log";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream dom(dir + "/dom.html");
  std::stringstream text;
  text << dom.rdbuf();
  EXPECT_NE(text.str().find("found=true selected=NAPLPS copied=HELLO|NAPLPS|SIDEWAYS<"),
            std::string::npos)
      << text.str().substr(text.str().find("<pre"), 200);
  const std::string clean = "rm -rf " + dir;
  (void)std::system(clean.c_str());   // a leftover temporary folder is harmless
}

TEST(VextrelSvg, RefusedWritesAndBadArguments) {
  DrawingRig rig;
  Anchor(rig);
  std::string svg;
  EXPECT_EQ(VxWriteSvg(rig.get(), 256, 200, -1, 0, nullptr, 0, &Refuse, nullptr),
            kVxSvgWriteFailed);
  EXPECT_EQ(VxWriteSvg(nullptr, 256, 200, -1, 0, nullptr, 0, &Append, &svg), kVxNoDrawing);
  EXPECT_EQ(VxWriteSvg(rig.get(), 0, 200, -1, 0, nullptr, 0, &Append, &svg), kVxBadArgument);
  EXPECT_EQ(VxWriteSvg(rig.get(), 256, 200, -1, 0, nullptr, 0, nullptr, nullptr),
            kVxBadArgument);
  EXPECT_TRUE(svg.empty());
}

}  // namespace
