// The screen of our painter: the stretch that lays the page over the whole view with
// non-square pixels, and the colour register every colour passes. Objects go straight in
// through ObjectAdd and are painted through DrawingPaint.
#include <cmath>
#include <set>

#include "kernels/vextrel/vextrel_records.h"
#include "kernels/vextrel/vextrel_screen.h"
#include "tests/support/nap_test_support.h"
#include "tests/support/paint_rig.h"

namespace {

// Sets a screen for one test and puts the default back.
class ScreenRig {
 public:
  ScreenRig(int32_t stretch, int32_t dacBits) {
    const VxScreenOptions options = {stretch, dacBits};
    EXPECT_EQ(VxScreenSet(&options), 1);
  }
  ~ScreenRig() {
    const VxScreenOptions defaults = {0, 8};
    (void)VxScreenSet(&defaults);   // always valid
  }
  ScreenRig(const ScreenRig&) = delete;
  ScreenRig& operator=(const ScreenRig&) = delete;
};

TEST(VextrelScreen, StretchLaysThePageOverTheWholeView) {
  // A filled rectangle from (64, 50) to (192, 150) on the 256 x 200 page, pen one pixel: its
  // outline lies right of and above the edges, so the top edge's row is one above the fill.
  struct Case {
    const char* name;
    int32_t stretch, w, h;
    Canvas::Box want;
  };
  const Case cases[] = {
      {"640 x 480 stretched: 2.5 across, 2.4 up", 1, 640, 480, {160, 119, 480, 359}},
      {"512 x 200 stretched: 2 across, 1 up", 1, 512, 200, {128, 49, 384, 149}},
      {"512 x 200 kept square: 1 unit a pixel, centred", 0, 512, 200, {192, 49, 320, 149}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScreenRig screen(k.stretch, 8);
    DrawingRig rig;
    Anchor(rig);
    Add(rig, VxMakeRectangle(64, 50, 192, 150, {0xFFFFFF, 0, 1, 0}, {true, 0xFFFFFF}));
    Canvas c(k.w, k.h);
    ASSERT_EQ(c.Paint(rig.get()), 1);
    const Canvas::Box b = c.LitBox();
    EXPECT_EQ(b.x0, k.want.x0);
    EXPECT_EQ(b.y0, k.want.y0);
    EXPECT_EQ(b.x1, k.want.x1);
    EXPECT_EQ(b.y1, k.want.y1);
  }
}

TEST(VextrelScreen, StretchedPageFillsEveryPixelAndCirclesTurnOval) {
  ScreenRig screen(1, 8);
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeRectangle(0, 0, 256, 200, {0xFF0000, 0, 1, 0}, {true, 0xFF0000}));
  Add(rig, VxMakeCircle(128, 100, 50, {0xFFFFFF, 0, 1, 0}, {true, 0xFFFFFF}));
  Canvas c(640, 480);
  ASSERT_EQ(c.Paint(rig.get()), 1);
  EXPECT_EQ(c.Count(0), 0);   // the page reaches every edge: no bars at the sides
  // Round in operand units: 125 pixels across and 120 up on this screen.
  int32_t x0 = 640, x1 = -1, y0 = 480, y1 = -1;
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      if (c.At(x, y) != 0xFFFFFF) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  EXPECT_NEAR(x1 - x0 + 1, 250, 2);
  EXPECT_NEAR(y1 - y0 + 1, 240, 2);
}

TEST(VextrelScreen, ColoursPassTheRegister) {
  // The colour word 0x03F081: red 0x81, green 0xF0, blue 0x03 (pixels are 0xRRGGBB).
  struct Case {
    int32_t bits;
    uint32_t wantPixel;
  };
  const Case cases[] = {{8, 0x81F003}, {7, 0x81F102}, {6, 0x82F300}, {3, 0x92FF00},
                        {1, 0xFFFF00}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.bits);
    ScreenRig screen(0, k.bits);
    DrawingRig rig;
    Anchor(rig);
    const VxPenStyle pen = {0x03F081, 1, 1, 0};
    Add(rig, VxMakeRectangle(20, 20, 100, 80, pen, {true, 0x03F081}));
    Add(rig, VxMakeLine(120, 20, 220, 180, pen));
    Add(rig, VxMakeText(120, 150, u"DAC", 24, 0, pen));
    Canvas c(256, 200);
    ASSERT_EQ(c.Paint(rig.get()), 1);
    EXPECT_EQ(c.Colors(), (std::set<uint32_t>{0, k.wantPixel}));
  }
}

TEST(VextrelScreen, RegisterKeepsTopBitsAndRepeatsThem) {
  for (int32_t bits = 1; bits <= 8; ++bits) {
    SCOPED_TRACE(bits);
    std::set<uint32_t> levels;
    for (uint32_t v = 0; v < 256; ++v) {
      const uint32_t out = VxThroughDac(v | (v << 8) | (v << 16), bits);
      const uint32_t channel = out & 0xFF;
      ASSERT_EQ(out, channel | (channel << 8) | (channel << 16));
      // Exactly the register's levels, each level × 255 / (2^bits - 1) rounded.
      const uint32_t level = v >> (8 - bits);
      const double exact = level * 255.0 / ((1u << bits) - 1);
      EXPECT_LE(std::fabs(channel - exact), 0.5 + 1e-9) << v;
      levels.insert(channel);
    }
    EXPECT_EQ(levels.size(), 1u << bits);
    EXPECT_EQ(*levels.begin(), 0u);
    EXPECT_EQ(*levels.rbegin(), 255u);
  }
  // Per channel: 0x12 -> level 4 -> 16, 0x34 -> 13 -> 53, 0x56 -> 21 -> 85.
  EXPECT_EQ(VxThroughDac(0x123456, 6), 0x103555u);
  EXPECT_EQ(VxThroughDac(0xAB000000u | 0xFC, 6), 0xAB0000FFu);   // the top byte stays
}

TEST(VextrelScreen, SetRefusesWhatItCannotShowAndKeepsTheLast) {
  ScreenRig screen(1, 6);
  struct Case {
    const char* name;
    VxScreenOptions options;
  };
  const Case cases[] = {{"stretch 2", {2, 8}},  {"stretch -1", {-1, 8}}, {"0 bits", {0, 0}},
                        {"9 bits", {0, 9}},     {"-6 bits", {0, -6}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(VxScreenSet(&k.options), kVxBadArgument);
    VxScreenOptions now = {};
    VxScreenGet(&now);
    EXPECT_EQ(now.stretch, 1);
    EXPECT_EQ(now.dacBits, 6);
  }
  EXPECT_EQ(VxScreenSet(nullptr), kVxBadArgument);
  VxScreenGet(nullptr);   // nothing to write: no crash
  const VxScreenOptions edge = {0, 1};
  EXPECT_EQ(VxScreenSet(&edge), 1);
  VxScreenOptions now = {};
  VxScreenGet(&now);
  EXPECT_EQ(now.dacBits, 1);
}

}  // namespace
