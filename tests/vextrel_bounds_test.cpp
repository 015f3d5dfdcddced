// What the walker hands a painting backend stays within the picture: no pen wider than the
// picture's diagonal, no character larger than its longer side, whatever the file asked for.
// A recording painter stands in for cairo and GDI, which both get only what the walker gives.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include "Common/nap/nap_filter.h"
#include "host/load_requests.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_painter.h"
#include "kernels/vextrel/vextrel_records.h"
#include "kernels/vextrel/vextrel_store.h"
#include "tests/support/nap_test_support.h"
#include "tests/support/paint_rig.h"

namespace {

// The largest pen and text the backend was asked for.
class BoundsRecorder final : public VxPainter {
 public:
  void Begin(const VxFrame& f) override {
    const double w = f.clipRight - f.clipLeft;
    const double h = f.clipBottom - f.clipTop;
    side = std::max(w, h);
    diagonal = std::hypot(w, h);
    frame = f;
  }
  // How far outside the picture a point handed to Stroke or Fill lies, in pixels.
  void Reach(const VxPoint* points, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      const double dx = std::max({frame.clipLeft - points[i].x, points[i].x - frame.clipRight, 0.0});
      const double dy = std::max({frame.clipTop - points[i].y, points[i].y - frame.clipBottom, 0.0});
      farthest = std::max({farthest, dx, dy});
    }
  }
  void Stroke(const VxPoint* points, const int32_t* runLengths, int32_t runCount, bool,
              const VxStroke& s) override {
    widestPen = std::max(widestPen, s.width);
    ++strokes;
    int32_t total = 0;
    for (int32_t i = 0; i < runCount; ++i) total += runLengths[i];
    Reach(points, total);
  }
  void Fill(const VxPoint* points, int32_t count, uint32_t) override {
    ++fills;
    Reach(points, count);
  }
  void TextCells(VxPoint origin, double size, double cellWidth, int32_t, const char* utf8,
                 uint32_t) override {
    widestCell = std::max(widestCell, cellWidth);
    cellsShown += static_cast<int32_t>(std::strlen(utf8));   // the tests' text is ASCII
    if (runs++ == 0) firstOrigin = origin;
    largestText = std::max(largestText, size);
    ++texts;
  }
  void End() override {}

  double side = 0, diagonal = 0;
  double widestPen = 0, largestText = 0, widestCell = 0;
  VxFrame frame = {};
  double farthest = 0;   // pixels outside the picture, of any stroke or fill point
  int32_t strokes = 0, fills = 0, texts = 0;
  int32_t cellsShown = 0, runs = 0;
  VxPoint firstOrigin = {0, 0};
};

// Paints drawing as a w × h raster load would, into the recorder.
void PaintInto(DrawingRig& rig, int32_t w, int32_t h, BoundsRecorder& recorder) {
  DrawingStore* store = VxLookupStore(rig.get());
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(VxPaintStore(*store, {0, 0, w, h}, w, h, false, -1, recorder), 1);
}

void ExpectWithinPicture(const BoundsRecorder& r) {
  ASSERT_GT(r.diagonal, 0);
  EXPECT_LE(r.widestPen, r.diagonal + 1e-9);
  EXPECT_LE(r.largestText, r.side + 1e-9);
  EXPECT_LE(r.widestCell, r.side + 1e-9);
}

TEST(VextrelBounds, PensAndTextStopAtThePicture) {
  struct Case {
    const char* name;
    void (*add)(DrawingRig&);
    bool pen, text;   // drawn at the bound, since each asks for far more
  };
  const Case cases[] = {
      {"pen 2e9 operand units",
       [](DrawingRig& r) { Add(r, VxMakeLine(0, 0, 100, 100, {0xFFFFFF, 2000000000, 1, 0})); },
       true, false},
      {"pen 10^7 pixels, dashed",
       [](DrawingRig& r) { Add(r, VxMakeLine(0, 0, 100, 100, {0xFFFFFF, 10000000, 0, 1})); },
       true, false},
      {"filled circle with a huge pen",
       [](DrawingRig& r) {
         Add(r, VxMakeCircle(128, 100, 30, {0xFFFFFF, 99999999, 1, 0}, {true, 0xFF}));
       },
       true, false},
      // The cell's lower-left corner 10 units up the page: 70 pixels high on a picture 48.
      {"text 290 units high",
       [](DrawingRig& r) { Add(r, VxMakeText(10, 300, u"HUGE", 290)); }, false, true},
      {"turned text 290 units high",
       [](DrawingRig& r) { Add(r, VxMakeText(10, 300, u"DOWN", 290, 4)); }, false, true},
      // Cells whose corner lies far outside the guard band are not drawn at all.
      {"text 1e9 units high",
       [](DrawingRig& r) { Add(r, VxMakeText(10, 100, u"HUGE", 1e9)); }, false, false},
      {"text of infinite height",
       [](DrawingRig& r) { Add(r, VxMakeText(10, 100, u"INF", INFINITY)); }, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    k.add(rig);
    BoundsRecorder r;
    PaintInto(rig, 64, 48, r);
    ExpectWithinPicture(r);
    if (k.pen) {
      EXPECT_DOUBLE_EQ(r.widestPen, r.diagonal);
    }
    if (k.text) {
      EXPECT_GT(r.texts, 0);   // clamped, not dropped
      EXPECT_DOUBLE_EQ(r.largestText, r.side);
    }
  }
}

TEST(VextrelBounds, OrdinaryPensAndTextKeepTheirSize) {
  DrawingRig rig;
  Anchor(rig);
  Add(rig, VxMakeLine(0, 0, 100, 100, {0xFFFFFF, 4, 1, 0}));   // 4 × 0.75 units, 4 px a unit
  Add(rig, VxMakeText(10, 100, u"AB", 20));                    // 80 px high
  BoundsRecorder r;
  PaintInto(rig, 1024, 800, r);
  EXPECT_DOUBLE_EQ(r.widestPen, 12.0);
  EXPECT_DOUBLE_EQ(r.largestText, 80.0);
}

TEST(VextrelBounds, OnlyCellsThatReachThePictureGoToTheBackend) {
  struct Case {
    const char* name;
    double x;
    int32_t alignment;
    double across;   // pixels of the page along the run
  };
  const Case cases[] = {{"from the left edge", 0, 0, 256},
                        {"from far left of the page", -3000, 0, 256},
                        {"upside down from the right", 250, 1, 256},
                        {"turned, down the page", 100, 4, 200}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    Add(rig, VxMakeText(k.x, 120, std::u16string(500, u'A').c_str(), 20, k.alignment));
    BoundsRecorder r;
    PaintInto(rig, 256, 200, r);
    // The page's cells and an em either side, one more at each end for a cell cut in two.
    ASSERT_GT(r.widestCell, 0);
    EXPECT_GT(r.cellsShown, 5);
    EXPECT_LE(r.cellsShown, (k.across + 2 * r.largestText) / r.widestCell + 2);
    EXPECT_LT(r.cellsShown, 500);
  }
}

TEST(VextrelBounds, ShapesFarOutAreClippedNearThePicture) {
  // Each reaches 10^5 units out (25 000 pixels on a 64 x 48 picture); what the backend gets
  // stays within twice the picture's size, plus the pen, and still crosses the picture.
  struct Case {
    const char* name;
    void (*add)(DrawingRig&);
  };
  const Case cases[] = {
      {"filled triangle", [](DrawingRig& r) {
         VertexEntry v[3] = {VxVertex(50, 50), VxVertex(1e5, 60), VxVertex(60, -1e5)};
         Add(r, VxMakePolygon(v, 3, {0xFFFFFF, 1, 1, 0}, {true, 0xFF}));
       }},
      {"line across", [](DrawingRig& r) { Add(r, VxMakeLine(-1e5, 100, 1e5, 120)); }},
      {"filled circle round the page",
       [](DrawingRig& r) { Add(r, VxMakeCircle(128, 100, 1e5, {}, {true, 0xFF})); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DrawingRig rig;
    Anchor(rig);
    k.add(rig);
    BoundsRecorder r;
    PaintInto(rig, 64, 48, r);
    EXPECT_GT(r.strokes + r.fills, 1);
    EXPECT_LE(r.farthest, 2 * r.side + r.widestPen + 2);
  }
}

// A vector load of the inline bytes into rig, as a host would make it.
void LoadInto(DrawingRig& rig, const std::vector<uint8_t>& bytes) {
  FileHandle file = CvHostFileFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_NE(file, nullptr);
  auto request = std::make_unique<LoadRequest>();
  naphost::PrepareVectorLoad(*request, file, rig.get());
  (void)fltLoad(request.get());   // a hostile file may end in a failed instruction
  CvHostFileClose(file);
}

TEST(VextrelBounds, HostileFilesPaintWithinThePicture) {
  // DOMAIN with 8-byte operands and the largest pel sizes and character fields, then lines,
  // a filled arc and text; and a 1-byte pel size with a field the size of the page.
  const char* const kFiles[] = {
      "21 7C 7F 7F 7F 7F 7F 7F 7F 7F 29 40 40 40 40 40 40 48 48",
      "21 7C 5F 7F 7F 7F 7F 7F 7F 7F 29 7F 7F 7F 7F 7F 7F 7F 7F",
      "21 7C 40 40 40 40 40 40 40 41 22 40 40 40 7F 7F 7F 7F 7F 7F 7F 7F 0F 41 42 0D 0A 43 0E",
      ("21 7C 7F 7F 7F 7F 7F 7F 7F 7F 22 40 40 40 7F 7F 7F 7F 7F 7F 7F 7F 0F 41 0E 2D 7F 7F 7F "
       "7F 7F 7F 7F 7F 35 60 60 60 60 60 60 60 60 5F 5F 5F 5F 5F 5F 5F 5F"),
      "21 40 7F 22 40 40 40 7F 7F 7F 0F 41 42 43 0E 2C 7F 7F 7F 60 60 60",
  };
  int32_t atTheBound = 0;   // paints whose widest pen or text was held back to the picture
  for (const char* hex : kFiles) {
    SCOPED_TRACE(hex);
    DrawingRig rig;
    LoadInto(rig, Hex(hex));
    ASSERT_GT(rig.ObjectCount(), 0);
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{8, 6}, std::pair{640, 480}}) {
      SCOPED_TRACE(testing::Message() << w << "x" << h);
      BoundsRecorder r;
      PaintInto(rig, w, h, r);
      ExpectWithinPicture(r);
      atTheBound += r.widestPen == r.diagonal || r.largestText == r.side;
    }
  }
  EXPECT_GE(atTheBound, 3);   // one file at least, at every size, asks for more than it holds
}

}  // namespace
