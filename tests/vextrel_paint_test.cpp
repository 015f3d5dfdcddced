// The vector kernel's painter: objects added straight through ObjectAdd, painted into a
// device context over our own pixel buffer, then looked at pixel by pixel.
#include <cairo.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kernels/vextrel/vextrel_cairo.h"
#include "kernels/vextrel/vextrel_extent.h"
#include "kernels/vextrel/vextrel_records.h"
#include "tests/support/nap_test_support.h"
#include "tests/support/paint_rig.h"

namespace {

// White and green read the same as a colour word and as a pixel, since swapping the red and blue
// bytes leaves both unchanged. Red is the colour here that shows up a missing swap, so checks of
// colour order need it.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRedWord = 0x0000FF;     // colour word: red in the low byte
constexpr uint32_t kRedPixel = 0xFF0000;    // the same red as an RGB24 pixel
constexpr uint32_t kGreenWord = 0x00FF00;
constexpr uint32_t kGreenPixel = 0x00FF00;

// 0xABCDEF is the value the canvas holds before a paint, so a count of zero afterwards proves that
// the clear reached the whole surface and not just the drawing's own pixels.
TEST(VextrelPaint, ClearsToBlackAndPaintsAWhiteLineWhereItBelongs) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(10, 100, 200, 100));
  Canvas c(256, 200);   // one pixel per unit
  ASSERT_EQ(c.Paint(rig.get()), 1);
  EXPECT_EQ(c.Count(0xABCDEF), 0);
  // y = 100 is row 99 (y up, the pel above its path), columns 10..200.
  EXPECT_EQ(c.At(100, 99), kWhite);
  EXPECT_EQ(c.At(10, 99), kWhite);
  EXPECT_EQ(c.At(200, 99), kWhite);
  EXPECT_EQ(c.At(9, 99), 0u);
  EXPECT_EQ(c.At(202, 99), 0u);
  EXPECT_EQ(c.At(100, 98), 0u);
  EXPECT_EQ(c.At(100, 100), 0u);
  // 191 = 200 - 10 + 1: both end columns belong to the line and it is one row thick. The anchor is
  // painted too, but it is black and so does not count as lit.
  EXPECT_EQ(c.Lit(), 191);
}

// A line at y = 0 or x = 0 has its path on the very border of the page, where a stroke centred on
// the path would lose half its width to the clip. The test asks for the full pen width inside the
// surface instead, with the outermost row and column lit.
TEST(VextrelPaint, LinesOnTheBottomAndLeftEdgesStayWhole) {
  struct Case {
    const char* name;
    int32_t w, h, penWidth;
    // Follows from penWidth × 72/96 × pixels per unit: pen 1 at 4:1 gives 0.75 × 4 = 3, pen 4
    // gives 3 × 4 = 12. At 1:1 pen 1 would be 0.75 of a pixel and comes out as one whole pixel.
    int32_t wantRows;   // lit rows at the bottom / lit columns at the left
  };
  const Case cases[] = {{"1:1, thin pen", 256, 200, 1, 1},
                        {"4:1, pen 1 is 3 pixels", 1024, 800, 1, 3},
                        {"4:1, pen 4 is 12 pixels", 1024, 800, 4, 12}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    Add(rig, VxMakeLine(0, 0, 200, 0, {kWhite, k.penWidth, 1, 0}));    // bottom edge
    Add(rig, VxMakeLine(0, 0, 0, 150, {kRedWord, k.penWidth, 1, 0}));  // left edge
    Canvas c(k.w, k.h);
    ASSERT_EQ(c.Paint(rig.get()), 1);
    // Pixels per unit, 1 or 4. Unit 100 is then probed at pixel 100 or 400, well inside both lines
    // (200 and 150 units long) and away from the corner where they meet.
    const int32_t s = k.w / 256;
    int32_t rows = 0;
    for (int32_t y = 0; y < k.h; ++y) rows += c.At(100 * s, y) == kWhite;
    EXPECT_EQ(rows, k.wantRows);
    EXPECT_EQ(c.At(100 * s, k.h - 1), kWhite);
    int32_t cols = 0;
    for (int32_t x = 0; x < k.w; ++x) cols += c.At(x, 100 * s) == kRedPixel;
    EXPECT_EQ(cols, k.wantRows);
    EXPECT_EQ(c.At(0, 100 * s), kRedPixel);
  }
}

// Runs the same check over three page sizes and two surface sizes, so that a pen width taken in
// pixels, or scaled for one page alone, fails somewhere in the table.
TEST(VextrelPaint, PenKeepsItsWeightAtEverySizeAndOperandLength) {
  // penWidth × 72/96 operand units: the same share of the screen whatever its size.
  struct Case {
    const char* name;
    double page;   // P of the picture's screen
    int32_t w, penWidth;
    // penWidth × 0.75 × w / page: for page 32 at 256 pixels, 1 × 0.75 × 8 = 6; for page 2048 at
    // 1024 pixels, 8 × 0.75 × 0.5 = 3. Width 0 has no scaled size and stays at one pixel.
    int32_t wantRows;
  };
  const Case cases[] = {{"L = 3 at 256", 256, 256, 4, 3},
                        {"L = 3 at 1024", 256, 1024, 4, 12},
                        {"L = 2 at 256", 32, 256, 1, 6},
                        {"L = 4 at 1024", 2048, 1024, 8, 3},
                        {"width 0 is one pixel", 256, 1024, 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    VertexEntry v[10];
    // Ten vertices spread over nine tenths of the page make it the smallest screen that holds 80 %
    // of the points. For page 32 the next smaller screen is 4 units wide and reaches 4.5 with its
    // margin, so it takes in just i = 0 and i = 1 (x = 0 and 3.2). The polyline is black and adds
    // nothing to the white count.
    for (int i = 0; i < 10; ++i) v[i] = VxVertex(k.page * i / 10, k.page * 0.75 * i / 10);
    Add(rig, VxMakePolyline(v, 10, {0, 1, 1, 0}));
    Add(rig, VxMakeLine(0, k.page / 4, k.page, k.page / 4, {kWhite, k.penWidth, 1, 0}));
    // The height keeps the page's 32:25 shape (256 × 200, 1024 × 800), so the page fills the
    // surface and the scale is exactly w / page in both directions.
    const int32_t h = k.w * 25 / 32;
    Canvas c(k.w, h);
    ASSERT_EQ(c.Paint(rig.get()), 1);
    int32_t rows = 0;
    for (int32_t y = 0; y < h; ++y) rows += c.At(k.w / 2, y) == kWhite;
    EXPECT_EQ(rows, k.wantRows);
  }
}

// With one pixel per unit, y lies in row 199 - y: the top edge y = 80 is row 119 and the bottom
// edge y = 20 is row 179. The fill has to go down before the outline, or the red would cover the
// white edge checked last.
TEST(VextrelPaint, FilledRectangleFillsOutlinedDoesNot) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeRectangle(20, 20, 80, 80, {kWhite, 1, 1, 0}, {true, kRedWord}));
  Add(rig, VxMakeRectangle(120, 20, 180, 80, {kWhite, 1, 1, 0}, {false, 0}));
  Canvas c(256, 200);
  ASSERT_EQ(c.Paint(rig.get()), 1);
  EXPECT_EQ(c.At(50, 150), kRedPixel);   // inside the filled one
  EXPECT_EQ(c.At(150, 150), 0u);         // inside the outlined one
  EXPECT_EQ(c.At(150, 119), kWhite);     // its top edge, y = 80
  EXPECT_EQ(c.At(150, 179), kWhite);     // its bottom edge, y = 20
  EXPECT_EQ(c.At(50, 119), kWhite);      // the filled one keeps its outline
}

TEST(VextrelPaint, EveryKindPaints) {
  VertexEntry tri[3] = {VxVertex(60, 60), VxVertex(160, 60), VxVertex(110, 140)};
  struct Case {
    const char* name;
    // A plain function pointer, which lambdas convert to only when they capture nothing; the
    // vertices therefore come in as a parameter. The makers are called without a pen here, and the
    // white count below relies on their default pen being white.
    void (*add)(DrawingRig&, VertexEntry*);
  };
  const Case cases[] = {
      {"line", [](DrawingRig& r, VertexEntry*) { Add(r, VxMakeLine(10, 10, 100, 150)); }},
      {"rectangle", [](DrawingRig& r, VertexEntry*) { Add(r, VxMakeRectangle(10, 10, 90, 90)); }},
      {"polyline", [](DrawingRig& r, VertexEntry* v) { Add(r, VxMakePolyline(v, 3)); }},
      {"polygon", [](DrawingRig& r, VertexEntry* v) { Add(r, VxMakePolygon(v, 3)); }},
      {"circle", [](DrawingRig& r, VertexEntry*) { Add(r, VxMakeCircle(128, 100, 40)); }},
      {"arc", [](DrawingRig& r, VertexEntry*) { Add(r, VxMakeArc(128, 100, 40, 0, 90)); }},
      {"filled arc", [](DrawingRig& r, VertexEntry*) { Add(r, VxMakeFilledArc(128, 100, 40, 0, 90)); }},
      {"text", [](DrawingRig& r, VertexEntry*) { Add(r, VxMakeText(20, 120, u"NAPLPS", 20)); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    k.add(rig, tri);
    Canvas c(256, 200);
    ASSERT_EQ(c.Paint(rig.get()), 1);
    EXPECT_GT(c.Count(kWhite), 20);
  }
}

// Shapes and text go through the same two modes, so a text path that kept its own smoothing would
// put blended pixels into the crisp picture and break the exact colour set.
TEST(VextrelPaint, CrispModeHasPureColoursAntialiasedHasBlends) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(10, 10, 200, 130, {kWhite, 2, 1, 0}));
  Add(rig, VxMakeCircle(128, 100, 50, {kRedWord, 1, 1, 0}, {true, kGreenWord}));
  Add(rig, VxMakeText(20, 190, u"Hello", 24, 0, {kWhite, 1, 1, 0}));
  Canvas crisp(512, 400);
  ASSERT_EQ(crisp.Paint(rig.get(), false), 1);
  // Exactly four colours: the black ground, white from the line and the text, red from the
  // circle's outline and green from its fill. A single blended edge pixel adds a fifth and fails
  // the comparison.
  EXPECT_EQ(crisp.Colors(), (std::set<uint32_t>{0, kWhite, kRedPixel, kGreenPixel}));
  Canvas smooth(512, 400);
  ASSERT_EQ(smooth.Paint(rig.get(), true), 1);
  EXPECT_GT(smooth.Colors().size(), 10u);
}

TEST(VextrelPaint, TextSitsInItsCellTurnedByItsAlignment) {
  // The position is the top-left corner of the first cell; the cell is 20 units high. Turned
  // text turns about the cell's lower-left corner (50, 80), pixel (50, 120).
  struct Case {
    const char* name;
    int32_t alignment;
    // For upright text the top y = 100 is pixel row 100 and the cell reaches down to row 120,
    // which gives 98 to 122 with two pixels of margin. Turned by 180 degrees about (50, 120), the
    // same cell covers rows 120 to 140 and runs left from column 50.
    Canvas::Box within;   // pixels: the turned cells of five characters, with a margin
  };
  const Case cases[] = {
      {"upright", 0, {48, 98, 50 + 5 * 20, 122}},
      {"180 degrees: upside down, to the left", 1, {50 - 5 * 20, 118, 52, 142}},
      {"90 degrees clockwise: downwards", 4, {48, 118, 72, 120 + 5 * 20}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    Add(rig, VxMakeText(50, 100, u"HELLO", 20, k.alignment, {kGreenWord, 1, 1, 0}));
    Canvas c(256, 200);
    ASSERT_EQ(c.Paint(rig.get()), 1);
    // Without a minimum of painted pixels, text that drew next to nothing could still satisfy the
    // bounds below.
    EXPECT_GT(c.Count(kGreenPixel), 40);
    const Canvas::Box b = c.LitBox();
    EXPECT_GE(b.x0, k.within.x0);
    EXPECT_GE(b.y0, k.within.y0);
    EXPECT_LE(b.x1, k.within.x1);
    EXPECT_LE(b.y1, k.within.y1);
    // Long along the run, one cell across it.
    if (k.alignment == 4) {
      // The box bounds alone would accept a run that is too short or turned the wrong way within
      // the overlap near the pivot; the 2:1 ratio pins the direction of the run.
      EXPECT_GT(b.y1 - b.y0, 2 * (b.x1 - b.x0));
    } else {
      EXPECT_GT(b.x1 - b.x0, 2 * (b.y1 - b.y0));
    }
  }
}

TEST(VextrelPaint, TextLineBreaksAndControls) {
  DrawingRig one, two, controls, spaces;
  for (DrawingRig* r : {&one, &two, &controls, &spaces}) Anchor(*r);
  Add(one, VxMakeText(50, 150, u"AB", 20));
  Add(two, VxMakeText(50, 150, u"AB\r\nAB", 20));
  // The literal is split because a hex escape takes in every hex digit that follows: \x01A would
  // be read as the one character 0x1A, and \x85B as 0x85B. Joined, the string is six characters,
  // and with a blank for each control it matches the " A  B " painted next to it.
  Add(controls, VxMakeText(50, 150, u"\x01" u"A\x7F\x85" u"B\x1B", 20));
  Add(spaces, VxMakeText(50, 150, u" A  B ", 20));
  Canvas c1(256, 200), c2(256, 200), c3(256, 200), c4(256, 200);
  ASSERT_EQ(c1.Paint(one.get()), 1);
  ASSERT_EQ(c2.Paint(two.get()), 1);
  ASSERT_EQ(c3.Paint(controls.get()), 1);
  ASSERT_EQ(c4.Paint(spaces.get()), 1);
  // The second line starts again at the first column, so it repeats the glyph pixels of the first
  // exactly and the count doubles. A second line that was shifted off the page or overlapped the
  // first would break the equality.
  EXPECT_EQ(c2.Count(kWhite), 2 * c1.Count(kWhite));
  EXPECT_GT(c2.LitBox().y1, c1.LitBox().y1 + 15);   // the second line one height lower
  EXPECT_EQ(c3.pixels(), c4.pixels());              // controls draw nothing but take a cell
  // Rules out that controls are simply dropped: the leading one moves A by a cell, and the two in
  // the middle push B further away.
  EXPECT_NE(c3.pixels(), c1.pixels());
}

TEST(VextrelPaint, LineStylesLeaveGaps) {
  struct Case {
    const char* name;
    int32_t style;
    bool gaps;
  };
  const Case cases[] = {{"solid", 0, false}, {"dash", 1, true}, {"dot", 2, true},
                        {"dash-dot", 3, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    Add(rig, VxMakeLine(20, 100, 220, 100, {kWhite, 1, 1, k.style}));
    Canvas c(256, 200);
    ASSERT_EQ(c.Paint(rig.get()), 1);
    int32_t lit = 0;
    // Columns 22 to 218 are 197 pixels; two are left out at each end of the line so that its caps
    // do not matter. A solid line lights all 197, a styled one fewer, and the lower bound of 30
    // catches a style that draws almost nothing.
    for (int32_t x = 22; x <= 218; ++x) lit += c.At(x, 99) == kWhite;
    EXPECT_GT(lit, 30);
    EXPECT_EQ(lit < 197, k.gaps);
  }
}

// The fill is bounded by the arc and the straight line between its ends, (188, 100) and (128,
// 160), not by two radii through the centre. The probes lie on both sides of that chord.
TEST(VextrelPaint, FilledArcFillsTheChordSegmentNotThePie) {
  DrawingRig rig;
  Anchor(rig);
  // Quarter from 0° to 90° around (128, 100), radius 60: the chord runs x + y = 288.
  Add(rig, VxMakeFilledArc(128, 100, 60, 0, 90, {kWhite, 1, 1, 0}, {true, kRedWord}));
  // A sweep of 360 from 10 degrees ends where it began, so the chord has no length and the segment
  // is the whole disc. The start angle other than 0 shows that this does not depend on where the
  // sweep begins.
  Add(rig, VxMakeFilledArc(40, 40, 20, 10, 360, {kWhite, 1, 1, 0}, {true, kGreenWord}));
  Canvas c(256, 200);
  ASSERT_EQ(c.Paint(rig.get()), 1);
  // Lets the probes use page coordinates with y up: y = 135 reads row 64.
  auto at = [&](int x, int y) { return c.At(x, 200 - 1 - y); };
  // 165 + 135 = 300 is past the chord's 288, and the distance from the centre, about 51, is below
  // the radius of 60. The next probe sums to 250, short of the chord, where a pie would have been
  // red.
  EXPECT_EQ(at(165, 135), kRedPixel);   // beyond the chord, inside the circle
  EXPECT_EQ(at(140, 110), 0u);          // inside the pie, short of the chord
  EXPECT_EQ(at(100, 80), 0u);           // the other quarters stay empty
  EXPECT_EQ(at(40, 40), kGreenPixel);   // a sweep of 360° fills the disc
  EXPECT_EQ(at(40, 25), kGreenPixel);
}

// Both arcs run between (178, 100) and (78, 100), so the sign of the sweep alone decides which
// half is drawn. The bounds leave a little room around the centre row, because the stroke's
// thickness straddles it.
TEST(VextrelPaint, ArcSweepsCounterclockwiseForPositiveAngles) {
  DrawingRig up, down;
  Anchor(up);
  Anchor(down);
  Add(up, VxMakeArc(128, 100, 50, 0, 180));     // the upper half
  Add(down, VxMakeArc(128, 100, 50, 0, -180));  // the lower half
  Canvas cu(256, 200), cd(256, 200);
  ASSERT_EQ(cu.Paint(up.get()), 1);
  ASSERT_EQ(cd.Paint(down.get()), 1);
  EXPECT_LE(cu.LitBox().y1, 100);   // pixels above the centre row only
  EXPECT_GE(cd.LitBox().y0, 98);
}

TEST(VextrelPaint, OutsideTheExtentIsClipped) {
  DrawingRig rig;
  Anchor(rig);
  // x = -20 and x = 270 lie within the margins of the 256 screen, which run from -32 to 288, so
  // these points do not push the choice to a larger screen. They would land on columns 108 and
  // 398, which exist on this surface, so nothing but the clip to the page keeps them dark.
  Add(rig, VxMakeLine(-20, -10, -20, 190));   // left of the page
  Add(rig, VxMakeLine(270, 10, 270, 190));    // right of it
  Canvas c(512, 200);                         // the page sits in the middle, 128..384
  ASSERT_EQ(c.Paint(rig.get()), 1);
  EXPECT_EQ(c.Lit(), 0);
}

TEST(VextrelPaint, PaintsTheFirstObjectsOnly) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(10, 50, 200, 50, {kRedWord, 1, 1, 0}));
  Add(rig, VxMakeLine(10, 150, 200, 150, {kGreenWord, 1, 1, 0}));
  Canvas c(256, 200);
  // The target rectangle comes from the drawing, so it has to be set before this direct call. An
  // empty view would make the test fail without saying anything about the count, as DrawingPaint
  // returns 1 and paints nothing for it.
  rig.get()->viewRect = {0, 0, 256, 200};
  // The count includes the anchor, which was added first: 2 means the anchor and the red line. A
  // count of -1, used below, stands for all objects.
  ASSERT_EQ(VxPaintFirst(c.dc(), rig.get(), 2), 1);
  EXPECT_GT(c.Count(kRedPixel), 0);
  EXPECT_EQ(c.Count(kGreenPixel), 0);
  ASSERT_EQ(VxPaintFirst(c.dc(), rig.get(), -1), 1);
  EXPECT_GT(c.Count(kGreenPixel), 0);
}

// The device-context path and the cairo-surface path must give identical pixels; the comparison
// covers the whole page rather than samples, so a shift or a different colour order cannot slip
// through.
TEST(VextrelPaint, PaintsOntoCairoSurfaces) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(10, 100, 200, 100));
  Canvas c(256, 200);
  ASSERT_EQ(c.Paint(rig.get()), 1);
  // The same pixels through a cairo image surface of the host's.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 200);
  ASSERT_EQ(VxPaintSurface(image, rig.get(), 256, 200, -1), 1);
  const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image));
  // Cairo gives the stride in bytes, while the loop steps in 32-bit pixels. The mask in the
  // comparison drops the top byte, which RGB24 leaves unused.
  const int32_t stride = cairo_image_surface_get_stride(image) / 4;
  int32_t same = 0;
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 256; ++x) same += (data[y * stride + x] & 0xFFFFFF) == c.At(x, y);
  }
  EXPECT_EQ(same, 256 * 200);
  cairo_surface_destroy(image);
  // And as SVG.
  std::string svg;
  // Cairo hands the document over in chunks of any size, so the callback appends. The string is
  // the closure and must outlive the surface.
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(
      [](void* closure, const unsigned char* bytes, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(bytes), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &svg, 256, 200);
  ASSERT_EQ(VxPaintSurface(surface, rig.get(), 256, 200, -1), 1);
  // Destroying the last reference finishes the surface and writes out the rest of the document;
  // the string is complete only after this.
  cairo_surface_destroy(surface);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_LT(VxPaintCairo(nullptr, rig.get(), 10, 10, -1), 0);
}

TEST(VextrelPaint, PaintSurfaceOnClearsToTheGivenBackground) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(10, 100, 200, 100));   // white
  Add(rig, VxMakeLine(10, 50, 200, 50, {kRedWord, 1, 1, 0}));
  Canvas black(256, 200);
  ASSERT_EQ(black.Paint(rig.get()), 1);
  struct BackgroundCase {
    uint32_t word;    // colour word given
    uint32_t pixel;   // the same colour as an RGB24 pixel
  };
  // The word has red in its low byte, so 0x563412 becomes the pixel 0x123456. That pair has three
  // different bytes and catches any wrong order, while black and white check the two extremes,
  // white being also the colour of one of the lines.
  const BackgroundCase cases[] = {{0x000000, 0x000000}, {0x563412, 0x123456},
                                  {0xFFFFFF, 0xFFFFFF}, {0x0000FF, 0xFF0000}};
  for (const BackgroundCase& c : cases) {
    SCOPED_TRACE(c.pixel);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 200);
    ASSERT_EQ(VxPaintSurfaceOn(image, rig.get(), 256, 200, -1, c.word), 1);
    const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image));
    const int32_t stride = cairo_image_surface_get_stride(image) / 4;
    // Pixels the drawing paints keep their colour (the black anchor line too); the rest of
    // what is black on the filter's page is the background here.
    int32_t mismatches = 0;
    int32_t background = 0;
    for (int32_t y = 0; y < 200; ++y) {
      for (int32_t x = 0; x < 256; ++x) {
        const uint32_t got = data[y * stride + x] & 0xFFFFFF;
        const uint32_t was = black.At(x, y);
        // The picture on black serves as the reference. Where it is lit, the new background must
        // change nothing; where it is black, the pixel is either background or the anchor's own
        // black, which the reference cannot tell apart.
        if (was != 0) {
          mismatches += got != was;
        } else {
          mismatches += got != 0 && got != c.pixel;
          background += got == c.pixel;
        }
      }
    }
    // With two lines of 191 pixels the bound is 51200 - 382 - 400 = 50418. It is needed beside the
    // mismatch count, which would accept a page left entirely black under the lines.
    EXPECT_GT(background, 256 * 200 - black.Lit() - 400);   // all but the anchor's pixels
    EXPECT_EQ(mismatches, 0);
    cairo_surface_destroy(image);
  }
  EXPECT_LT(VxPaintSurfaceOn(nullptr, rig.get(), 10, 10, -1, 0), 0);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
  // The surface is real here, so the refusal can come only from the null drawing.
  EXPECT_LT(VxPaintSurfaceOn(image, nullptr, 8, 8, -1, 0), 0);
  cairo_surface_destroy(image);
}

// A host may paint the drawing in the middle of its own work on a context, so settings the painter
// changes must be put back. The line width is set to an unusual value and the antialias mode is
// left at cairo's default, and both are read again afterwards.
TEST(VextrelPaint, PaintCairoLeavesTheCallersStateAndPaintsTheFirstObjects) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(10, 50, 200, 50, {kRedWord, 1, 1, 0}));
  Add(rig, VxMakeLine(10, 150, 200, 150, {kGreenWord, 1, 1, 0}));
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 200);
  cairo_t* cr = cairo_create(image);
  cairo_set_line_width(cr, 7.0);
  ASSERT_EQ(VxPaintCairo(cr, rig.get(), 256, 200, 2), 1);
  EXPECT_EQ(cairo_get_line_width(cr), 7.0);
  EXPECT_EQ(cairo_get_antialias(cr), CAIRO_ANTIALIAS_DEFAULT);
  // Cairo may hold back drawing, so a flush is required before the image's memory is read
  // directly; the context is still alive at this point.
  cairo_surface_flush(image);
  const auto* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image));
  const int32_t stride = cairo_image_surface_get_stride(image) / 4;
  EXPECT_EQ(data[149 * stride + 100] & 0xFFFFFF, kRedPixel);   // y = 50
  EXPECT_EQ(data[49 * stride + 100] & 0xFFFFFF, 0u);           // y = 150: not yet
  cairo_destroy(cr);
  cairo_surface_destroy(image);
}

// Covers NaN, infinity and extreme sizes in coordinates, radii, angles, pen widths and text
// heights. The picture itself is not judged: the paint has to finish, return 1 in both modes and
// have cleared the whole surface, so one bad object must not stop the paint.
TEST(VextrelPaint, HostileValuesNeitherCrashNorHang) {
  const double nan = std::nan("");
  const double inf = INFINITY;
  DrawingRig rig;
  Anchor(rig);
  VertexEntry wild[4] = {VxVertex(nan, 5), VxVertex(1e300, -1e300), VxVertex(-1e12, 100),
                         VxVertex(1e12, 100)};
  Add(rig, VxMakeLine(nan, 0, 10, 10));
  Add(rig, VxMakeLine(-1e15, 100, 1e15, 100, {kRedWord, 1, 1, 0}));   // crosses the page
  Add(rig, VxMakePolyline(wild, 4));
  Add(rig, VxMakePolygon(wild, 4, {}, {true, kWhite}));
  Add(rig, VxMakeRectangle(-1e200, -1e200, 1e200, 10, {}, {true, kGreenWord}));
  Add(rig, VxMakeCircle(128, 100, 1e250, {}, {true, kWhite}));
  Add(rig, VxMakeCircle(128, 100, inf));
  // At 1e300 neighbouring doubles are far more than 360 apart, so subtracting turns one by one
  // would leave the sweep unchanged and never end.
  Add(rig, VxMakeArc(1e20, 1e20, 1e30, 0, 1e300));
  Add(rig, VxMakeFilledArc(128, 100, nan, 0, 90));
  // 2000000000 still fits in an int32_t, whose limit is 2147483647, but doubling it no longer
  // does; the width has to be scaled in floating point or with a wider type.
  Add(rig, VxMakeLine(0, 0, 100, 100, {kWhite, 2000000000, 1, 0}));
  Add(rig, VxMakeLine(0, 0, 100, 100, {kWhite, -5, 7, 9}));
  Add(rig, VxMakeText(10, 100, u"HUGE", 1e9));
  Add(rig, VxMakeText(nan, 100, u"NAN", 10));
  Add(rig, VxMakeText(10, 100, u"NEG", -10));
  Canvas c(256, 200);
  ASSERT_EQ(c.Paint(rig.get(), true), 1);
  ASSERT_EQ(c.Paint(rig.get(), false), 1);
  EXPECT_EQ(c.Count(0xABCDEF), 0);
}

// Cairo keeps path coordinates in 24.8 fixed point, roughly ±8.4 million, so ends at ±1e15 have to
// be cut back before they reach it. The probes at columns 0 and 255 show that the cut line still
// spans the page and was not dropped.
TEST(VextrelPaint, HostileLineStillCrossesThePage) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(-1e15, 100, 1e15, 100, {kRedWord, 1, 1, 0}));
  Canvas c(256, 200);
  ASSERT_EQ(c.Paint(rig.get()), 1);
  EXPECT_EQ(c.At(128, 99), kRedPixel);
  EXPECT_EQ(c.At(0, 99), kRedPixel);
  EXPECT_EQ(c.At(255, 99), kRedPixel);
}

TEST(VextrelPaint, ZeroViewPaintsNothingAndBadContextsAreRefused) {
  DrawingRig rig;
  Add(rig, VxMakeLine(10, 100, 200, 100));
  Canvas c(64, 64);
  // A view without width counts as nothing to do and not as an error: the result is 1 and the
  // pixels stay as they were, without even the clear.
  rig.get()->viewRect = {0, 0, 0, 64};
  EXPECT_EQ(DrawingPaint(c.dc(), rig.get(), 1), 1);
  EXPECT_EQ(c.Count(0xABCDEF), 64 * 64);

  struct Case {
    const char* name;
    void (*spoil)(DeviceContextRecord*);
  };
  // Each case spoils one field of an otherwise good 64 × 64 context. A row needs 64 × 4 = 256
  // bytes, so a stride of 4 is too short, while 258 is long enough and fails just for not being a
  // multiple of 4.
  const Case cases[] = {
      {"screen context", [](DeviceContextRecord* d) { d->magic = kScreenContextMagic; }},
      {"no pixels", [](DeviceContextRecord* d) { d->pixels = nullptr; }},
      {"zero width", [](DeviceContextRecord* d) { d->width = 0; }},
      {"height too large", [](DeviceContextRecord* d) { d->height = 40000; }},
      {"stride too small", [](DeviceContextRecord* d) { d->stride = 4; }},
      {"stride not a multiple of 4", [](DeviceContextRecord* d) { d->stride = 258; }},
  };
  // Back to a view with an area, so that the empty view tested above cannot be the reason why
  // nothing is painted.
  rig.get()->viewRect = {0, 0, 64, 64};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Canvas bad(64, 64);
    k.spoil(bad.dc());
    EXPECT_EQ(DrawingPaint(bad.dc(), rig.get(), 1), kVxBadContext);
    // The refusal has to come before the first write: a partial clear would already lower this
    // count.
    EXPECT_EQ(bad.Count(0xABCDEF), 64 * 64);
  }
  EXPECT_EQ(DrawingPaint(nullptr, rig.get(), 1), kVxBadContext);
}

TEST(VextrelPaint, ViewRectPlacesThePicture) {
  // A view in the lower right quarter of the surface; the whole surface is still cleared.
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeRectangle(0, 0, 256, 200, {kWhite, 1, 1, 0}, {true, kWhite}));
  Canvas c(512, 400);
  // The view is 256 × 200 pixels, the size of the page in units, so the scale is 1 and the filled
  // page covers the quarter exactly: 51200 white pixels starting at (256, 200).
  rig.get()->viewRect = {256, 200, 512, 400};
  rig.get()->paintFlag = 0;
  ASSERT_EQ(DrawingPaint(c.dc(), rig.get(), 1), 1);
  EXPECT_EQ(c.Count(0xABCDEF), 0);
  EXPECT_EQ(c.LitBox().x0, 256);
  EXPECT_EQ(c.LitBox().y0, 200);
  EXPECT_EQ(c.Count(kWhite), 256 * 200);
}

// Each thread builds, paints and frees a drawing and a canvas of its own, so what the threads can
// still share is state inside the kernel and the libraries below it. The text height grows with t
// and every other thread paints antialiased, so the threads ask for different fonts and modes at
// once.
TEST(VextrelPaint, PaintsInThreads) {
  constexpr int kThreads = 6;
  std::vector<std::thread> threads;
  // One slot per thread, sized before the first starts and never resized, so the writes need no
  // lock. A slot stays at -1 when its thread gives up early, and the check after the joins turns
  // that into a failure.
  std::vector<int32_t> lit(kThreads, -1);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &lit] {
      DrawingHandle d;
      std::memset(&d, 0, sizeof d);
      if (DrawingInit(&d) != 1) return;
      const LineRecord anchor = VxMakeLine(0, 0, 250, 190, {0, 1, 1, 0});
      (void)ObjectAdd(&d, nullptr, kObjectLine, &anchor, 0);
      const TextRecord text = VxMakeText(10, 100, u"THREADS", 16 + t);
      (void)ObjectAdd(&d, nullptr, kObjectText, &text, 0);
      const CircleRecord circle = VxMakeCircle(128, 100, 30, {}, {true, kRedWord});
      (void)ObjectAdd(&d, nullptr, kObjectCircle, &circle, 0);
      (void)ViewPrepThird(&d, 0);
      Canvas c(256, 200);
      if (c.Paint(&d, t % 2 == 0) == 1) lit[t] = c.Lit();
      (void)DrawingFree(&d);
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_GT(lit[t], 100);
}

}  // namespace

namespace {

// perSide points evenly along each of the sides from corners[s] to corners[s + 1].
std::vector<VertexEntry> Traced(const VxPoint* corners, int32_t sides, int32_t perSide) {
  // corners must hold sides + 1 points. The end of each side is left out because the next side
  // starts with it, and so the very last corner is missing: right for a closed figure, while an
  // open one needs it appended. With 150 points a side, four sides give 600 vertices.
  std::vector<VertexEntry> v;
  for (int32_t s = 0; s < sides; ++s) {
    const VxPoint a = corners[s];
    const VxPoint b = corners[s + 1];
    for (int32_t i = 0; i < perSide; ++i) {
      const double t = static_cast<double>(i) / perSide;
      v.push_back(VxVertex(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
    }
  }
  return v;
}

TEST(VextrelPaint, LongRunsPaintAsTheirCornersDo) {
  // A run of hundreds of points on the edges of a figure strokes in pieces; the pixels are
  // those of the figure's corners alone: joins, square ends and dashes carry over the pieces.
  const VxPoint box[5] = {{30, 30}, {220, 30}, {220, 170}, {30, 170}, {30, 30}};
  // The last side, at x = 130, crosses the first one at (130, 100), so the run overlaps itself
  // besides turning sharply.
  const VxPoint bend[4] = {{20, 100}, {230, 100}, {130, 20}, {130, 190}};
  struct Case {
    const char* name;
    const VxPoint* corners;
    int32_t sides;
    bool closed;
    int32_t penWidth, lineStyle;
  };
  const Case cases[] = {
      {"closed outline, thin pen", box, 4, true, 1, 0},
      {"closed outline, thick pen", box, 4, true, 6, 0},
      {"open bend, square ends", bend, 3, false, 4, 0},
      {"open bend, dashed", bend, 3, false, 2, 1},
      {"closed outline, dash-dot", box, 4, true, 1, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const VxPenStyle pen = {kWhite, k.penWidth, 1, k.lineStyle};
    std::vector<VertexEntry> corners;
    // A closed figure leaves out the repeated corner, since the polygon closes itself; an open one
    // takes all of its points. Both kinds come to four vertices here.
    for (int32_t i = 0; i < k.sides + (k.closed ? 0 : 1); ++i) {
      corners.push_back(VxVertex(k.corners[i].x, k.corners[i].y));
    }
    std::vector<VertexEntry> traced = Traced(k.corners, k.sides, 150);
    if (!k.closed) traced.push_back(VxVertex(k.corners[k.sides].x, k.corners[k.sides].y));
    DrawingRig shortRig, longRig;
    Anchor(shortRig);
    Anchor(longRig);
    const int32_t nShort = static_cast<int32_t>(corners.size());
    const int32_t nLong = static_cast<int32_t>(traced.size());
    if (k.closed) {
      Add(shortRig, VxMakePolygon(corners.data(), nShort, pen));
      Add(longRig, VxMakePolygon(traced.data(), nLong, pen));
    } else {
      Add(shortRig, VxMakePolyline(corners.data(), nShort, pen));
      Add(longRig, VxMakePolyline(traced.data(), nLong, pen));
    }
    Canvas a(256, 200), b(256, 200);
    ASSERT_EQ(a.Paint(shortRig.get()), 1);
    ASSERT_EQ(b.Paint(longRig.get()), 1);
    // Guards the comparison: two empty pictures would be identical as well.
    EXPECT_GT(a.Count(kWhite), 300);
    int32_t differ = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) differ += a.pixels()[i] != b.pixels()[i];
    // The traced points lie on the edges only up to rounding, so a dash may end one pixel
    // sooner or later; everything else is exact.
    EXPECT_LE(differ, k.lineStyle == 0 ? 0 : 24);
  }
}

TEST(VextrelPaint, APolygonRunningBackAndForthOverItselfPaints) {
  // 200 000 vertices between three points: the stroke of a path that overlaps itself at every
  // segment, in pieces, and a fill whose edges cancel.
  std::vector<VertexEntry> v;
  const VxPoint at[4] = {{128, 100}, {91, 103}, {128, 100}, {91, 97}};
  // The path goes from (128, 100) to one far point, back, to the other and back again, 50000
  // rounds in all. The last vertex is (91, 97), so the closing segment returns to the start and
  // also lies on an existing stroke.
  for (int32_t i = 0; i < 200000; ++i) v.push_back(VxVertex(at[i % 4].x, at[i % 4].y));
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakePolygon(v.data(), static_cast<int32_t>(v.size()), {kRedWord, 1, 1, 0},
                         {true, kGreenWord}));
  Canvas c(1024, 800);
  ASSERT_EQ(c.Paint(rig.get()), 1);
  const Canvas::Box b = c.LitBox();   // the two strokes, 37 units long, 4 pixels a unit
  EXPECT_NEAR(b.x0, 91 * 4, 3);
  EXPECT_NEAR(b.x1, 128 * 4, 3);
  // Two strokes of 37 units at 4 pixels a unit cover 148 columns each, 296 together. Pen 1 is
  // three pixels thick at this scale, so the bound is passed easily unless pieces of the stroke
  // are missing.
  EXPECT_GT(c.Count(kRedPixel), 2 * 37 * 4);
}

}  // namespace
