// Text in character cells: the cell widths that the vector kernel infers from the spacing of
// a drawing's text runs, the fit onto the page, the painter's default cell layout, and the
// pixels of a run drawn into narrow cells.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernels/vextrel/vextrel_cairo.h"
#include "kernels/vextrel/vextrel_painter.h"
#include "kernels/vextrel/vextrel_records.h"
#include "kernels/vextrel/vextrel_textcells.h"
#include "tests/support/nap_test_support.h"
#include "tests/support/paint_rig.h"

namespace {

// Pins down how wide a character cell becomes, from the raw spacing of runs to painted pixels.
// Runs turns hand-written specs into kernel records, and VxInferCellWidths turns those into a
// table of one width per height, which is compared entry by entry. VxFitCellWidth and
// VxForEachCell are then tested alone, with widths given directly. Only the last test paints a
// whole drawing, so it also covers how these steps join. Every case builds its own input and no
// state passes between tests. Expected fallback widths are height times kNatural.
constexpr double kNatural = kVxNaturalAdvance;

// One object of a drawing as the inference sees it; text "" stands for an object of another
// kind, which breaks the chain of directly following runs.
struct RunSpec {
  double x, y, height;
  int32_t alignment;
  const char* text;
};

// Keeps the order of the specs, since a pair is formed by neighbours. An empty text adds no record
// and shows up only as a false last field in the next run, so "ABC", "", "DE" gives two runs that
// are both marked as not following text.
std::vector<VxTextRun> Runs(const std::vector<RunSpec>& specs) {
  std::vector<VxTextRun> runs;
  bool afterText = false;
  for (const RunSpec& s : specs) {
    const std::string t = s.text;
    if (t.empty()) {
      afterText = false;
      continue;
    }
    // A run with a line break is still a run: it is recorded with the flag set, and the next one
    // still counts as directly following it.
    const bool lineBreak = t.find_first_of("\r\n") != std::string::npos;
    // The length is in bytes, which equals the character count here because the table's texts are
    // plain ASCII.
    runs.push_back({s.x, s.y, s.height, s.alignment, static_cast<int32_t>(t.size()), lineBreak,
                    afterText});
    afterText = true;
  }
  return runs;
}

struct Want {
  double height;
  double width;
};

struct InferCase {
  const char* name;
  std::vector<RunSpec> runs;
  std::vector<Want> want;   // every height of the drawing
};

// A pair's candidate is the x distance divided by the first run's length plus one, the extra cell
// being the gap between the runs. At height 10 the cases accept candidates from 2 to 15. Close
// values count as agreeing, so 5 and 5.25 outvote a lone 3, and the smaller of them is taken. Only
// a width confirmed by two pairs is carried to other heights as a ratio. A height with its own
// confirmed width keeps it: 30 stays at 15 instead of 0.4 × 30 = 12, while 40, which has none,
// gets 16.
const InferCase kInfer[] = {
    {"two runs on one line give the width: (26 - 10) / (3 + 1)",
     {{10, 100, 10, 0, "ABC"}, {26, 100, 10, 0, "DE"}},
     {{10, 4}}},
    {"a single run keeps the natural advance", {{10, 100, 10, 0, "ABC"}}, {{10, 10 * kNatural}}},
    {"runs on two lines give nothing",
     {{10, 100, 10, 0, "ABC"}, {26, 90, 10, 0, "DE"}},
     {{10, 10 * kNatural}}},
    {"an object between the runs breaks the pair",
     {{10, 100, 10, 0, "ABC"}, {0, 0, 0, 0, ""}, {26, 100, 10, 0, "DE"}},
     {{10, 10 * kNatural}}},
    {"a line break in the first run gives nothing",
     {{10, 100, 10, 0, "AB\r\n"}, {26, 100, 10, 0, "DE"}},
     {{10, 10 * kNatural}}},
    {"a second run to the left gives nothing",
     {{26, 100, 10, 0, "ABC"}, {10, 100, 10, 0, "DE"}},
     {{10, 10 * kNatural}}},
    {"turned runs give nothing",
     {{10, 100, 10, 4, "ABC"}, {26, 100, 10, 4, "DE"}},
     {{10, 10 * kNatural}}},
    {"different heights give nothing",
     {{10, 100, 10, 0, "ABC"}, {26, 100, 12, 0, "DE"}},
     {{10, 10 * kNatural}, {12, 12 * kNatural}}},
    {"a lone jump never widens the natural advance: 50 / 4 = 12.5",
     {{10, 100, 10, 0, "ABC"}, {60, 100, 10, 0, "X"}},
     {{10, 10 * kNatural}}},
    {"a jump beyond 1.5 heights is no candidate: 80 / 4 = 20, then 4 alone",
     {{10, 100, 10, 0, "ABC"}, {90, 100, 10, 0, "X"}, {10, 50, 10, 0, "ABC"},
      {26, 50, 10, 0, "X"}},
     {{10, 4}}},
    {"two pairs agreeing beat a smaller lone one: 3, 5, 5.25, 12.5",
     {{10, 100, 10, 0, "ABC"}, {22, 100, 10, 0, "X"},     // 12 / 4 = 3
      {10, 90, 10, 0, "ABC"}, {30, 90, 10, 0, "X"},       // 20 / 4 = 5
      {10, 80, 10, 0, "ABC"}, {31, 80, 10, 0, "X"},       // 21 / 4 = 5.25
      {10, 70, 10, 0, "ABC"}, {60, 70, 10, 0, "X"}},      // 50 / 4 = 12.5, a jump
     {{10, 5}}},
    {"the smallest of the agreeing ones: 4, 4.25 and 8, 8",
     {{10, 100, 10, 0, "ABC"}, {42, 100, 10, 0, "X"},     // 8
      {10, 90, 10, 0, "ABC"}, {26, 90, 10, 0, "X"},       // 4
      {10, 80, 10, 0, "ABC"}, {42, 80, 10, 0, "X"},       // 8
      {10, 70, 10, 0, "ABC"}, {27, 70, 10, 0, "X"}},      // 4.25
     {{10, 4}}},
    {"below 0.2 heights is no candidate: 4 / 4 = 1",
     {{10, 100, 10, 0, "ABC"}, {14, 100, 10, 0, "X"}, {10, 90, 10, 0, "ABC"},
      {14, 90, 10, 0, "X"}},
     {{10, 10 * kNatural}}},
    {"a confirmed ratio reaches the other heights: 4 per 10 gives 8 per 20",
     {{10, 100, 10, 0, "ABC"}, {26, 100, 10, 0, "X"}, {10, 90, 10, 0, "ABC"},
      {26, 90, 10, 0, "X"}, {10, 50, 20, 0, "Title"}},
     {{10, 4}, {20, 8}}},
    {"the most common confirmed ratio: 0.4 twice, 0.5 once",
     {{10, 100, 10, 0, "ABC"}, {26, 100, 10, 0, "X"}, {10, 90, 10, 0, "ABC"},
      {26, 90, 10, 0, "X"},                                             // h10: 4
      {10, 80, 5, 0, "ABC"}, {18, 80, 5, 0, "X"}, {10, 70, 5, 0, "ABC"},
      {18, 70, 5, 0, "X"},                                              // h5: 2
      {10, 60, 30, 0, "A"}, {40, 60, 30, 0, "X"}, {10, 30, 30, 0, "A"},
      {40, 30, 30, 0, "X"},                                             // h30: 15
      {10, 5, 40, 0, "Big"}},
     {{5, 2}, {10, 4}, {30, 15}, {40, 16}}},
    {"a lone width stays with its height",
     {{10, 100, 10, 0, "ABC"}, {26, 100, 10, 0, "X"}, {10, 50, 20, 0, "Title"}},
     {{10, 4}, {20, 20 * kNatural}}},
};

TEST(VextrelText, InfersCellWidthsFromTheSpacingOfRuns) {
  for (const InferCase& c : kInfer) {
    SCOPED_TRACE(c.name);
    const std::vector<VxTextRun> runs = Runs(c.runs);
    VxCellTable table;
    table.entries.push_back({99, 99});   // stale: must go
    VxInferCellWidths(runs.data(), runs.size(), &table);
    // Stops the test here on a wrong count, because the loop below indexes both lists. Entries are
    // matched by position, so the table must come out in ascending height, whatever order the runs
    // had.
    ASSERT_EQ(table.entries.size(), c.want.size());
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(table.entries[i].height, c.want[i].height);
      EXPECT_NEAR(table.entries[i].width, c.want[i].width, 1e-9);
      EXPECT_NEAR(table.WidthFor(c.want[i].height), c.want[i].width, 1e-9);
    }
    // Holds even in the cases with a confirmed ratio: with 0.4 the height 7 still gives 7 ×
    // kNatural, not 2.8, because the ratio is applied only to heights that occur in the drawing.
    EXPECT_NEAR(table.WidthFor(7), 7 * kNatural, 1e-9);   // a height not in the drawing
  }
}

// Each row is a pair spoiled by one bad value: x, y or height not a number, infinite x, zero
// height, negative height, and a first run of length 0.
TEST(VextrelText, HostileRunsGiveNoWidth) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // The last row would give 16 / (0 + 1) = 16, which is beyond the limit of 15 for height 10 as
  // well.
  const std::vector<VxTextRun> runs = {
      {nan, 100, 10, 0, 3, false, false}, {26, 100, 10, 0, 2, false, true},
      {10, nan, 10, 0, 3, false, true},   {26, nan, 10, 0, 2, false, true},
      {10, 100, nan, 0, 3, false, true},  {26, 100, nan, 0, 2, false, true},
      {-inf, 90, 10, 0, 3, false, true},  {inf, 90, 10, 0, 2, false, true},
      {10, 80, 0, 0, 3, false, true},     {26, 80, 0, 0, 2, false, true},
      {10, 70, -10, 0, 3, false, true},   {26, 70, -10, 0, 2, false, true},
      {10, 60, 10, 0, 0, false, true},    {26, 60, 10, 0, 2, false, true},
  };
  VxCellTable table;
  VxInferCellWidths(runs.data(), runs.size(), &table);
  // The heights NaN, 0 and -10 must get no entry. Height 10 gets one even though its runs have
  // unusable positions or lengths, and it falls back to the natural advance.
  ASSERT_EQ(table.entries.size(), 1u);   // only the height 10
  EXPECT_NEAR(table.entries[0].width, 10 * kNatural, 1e-9);
  // The table still holds the entry from the call above, so this shows that an empty drawing
  // clears it and that a null pointer is accepted with count 0.
  VxInferCellWidths(nullptr, 0, &table);
  EXPECT_TRUE(table.entries.empty());
}

TEST(VextrelText, FitNarrowsRunsThatWouldLeaveThePage) {
  struct Case {
    const char* name;
    VxTextRun run;
    // Passed apart from the run's own length. The last case has length 40 but 0 visible
    // characters, and must keep its width without dividing by zero.
    int32_t visible;
    double width, want;
  };
  // A run is narrowed only if x + visible × width passes the page width of 256: 16 + 40 × 6 = 256
  // still fits, 56 + 40 × 6 = 296 does not. The floor of 0.2 heights limits the narrowing, so 56 /
  // 100 = 0.56 becomes 2, but a width of 1.5 already under that floor stays as it is.
  const Case cases[] = {
      {"fits: kept", {10, 100, 10, 0, 20, false, false}, 20, 6, 6},
      {"ends on the edge: kept", {16, 100, 10, 0, 40, false, false}, 40, 6, 6},
      {"would leave: (256 - 56) / 40", {56, 100, 10, 0, 40, false, false}, 40, 6, 5},
      {"never below 0.2 heights", {200, 100, 10, 0, 100, false, false}, 100, 6, 2},
      {"never widened by the floor", {250, 100, 10, 0, 100, false, false}, 100, 1.5, 1.5},
      {"starts past the edge: kept", {300, 100, 10, 0, 4, false, false}, 4, 6, 6},
      {"turned runs: kept", {56, 100, 10, 4, 40, false, false}, 40, 6, 6},
      {"nothing visible: kept", {56, 100, 10, 0, 40, false, false}, 0, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(VxFitCellWidth(c.width, c.run, c.visible, 256), c.want, 1e-9);
  }
}

// A painter that keeps the characters of the one-by-one cell layout (VxForEachCell), as a
// backend that cannot scale glyphs draws them.
class TextRecorder final : public VxPainter {
 public:
  struct Call {
    VxPoint origin;
    // A copy of the character, so it outlives the callback that delivered it.
    std::string text;
  };
  void Begin(const VxFrame&) override {}
  void Stroke(const VxPoint*, const int32_t*, int32_t, bool, const VxStroke&) override {}
  void Fill(const VxPoint*, int32_t, uint32_t) override {}
  // Height and colour are ignored, so the values the test passes for them have no effect on what
  // is recorded.
  void TextCells(VxPoint origin, double, double cellWidth, int32_t turns, const char* utf8,
                 uint32_t) override {
    VxForEachCell(origin, cellWidth, turns, utf8,
                  [&](VxPoint at, const char* one) { calls.push_back({at, one}); });
  }
  void End() override {}
  std::vector<Call> calls;
};

TEST(VextrelText, DefaultCellLayoutPlacesEachCharacterInItsCell) {
  struct Case {
    int32_t turns;
    double stepX, stepY;   // one cell along the run on the screen
  };
  // Screen y grows downwards, so one turn steps towards larger y and two turns step to the left.
  // With two turns, B in cell 3 lands at x = 100 - 15 = 85.
  const Case cases[] = {{0, 5, 0}, {1, 0, 5}, {2, -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turns);
    TextRecorder r;
    // The literal is split before B because B is a hex digit and would otherwise be read as part
    // of the escape \xA9.
    r.TextCells({100, 50}, 20, 5, c.turns, "A \xC3\xA9" "B", 0);   // A, space, é, B
    ASSERT_EQ(r.calls.size(), 3u);                                // the space draws nothing
    const char* const want[3] = {"A", "\xC3\xA9", "B"};
    // The space is not reported but still takes up cell 1, and the two bytes of é share cell 2.
    // Counting bytes would put B in cell 4.
    const int32_t cell[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(r.calls[i].text, want[i]);
      EXPECT_DOUBLE_EQ(r.calls[i].origin.x, 100 + cell[i] * c.stepX);
      EXPECT_DOUBLE_EQ(r.calls[i].origin.y, 50 + cell[i] * c.stepY);
    }
  }
}

TEST(VextrelText, RunInNarrowCellsStaysInsideThem) {
  // Eight characters at x = 10 and the next run 9 × 6 units further: cells of 6 units for
  // the height 20, half the natural advance. The green run stays inside 10 .. 10 + 8 × 6.
  constexpr uint32_t kGreen = 0x00FF00;   // colour word and RGB24 pixel alike
  constexpr uint32_t kRed = 0x0000FF;     // colour word: red in the low byte
  struct Case {
    const char* name;
    bool follower;   // the run after it that tells the width
    // The two cases allow ranges that don't overlap, 52 to 58 and 98 to 114, so a run laid out
    // with the wrong width cannot pass.
    int32_t lastColumnAtMost, lastColumnAtLeast;
  };
  const Case cases[] = {
      {"cells inferred: inside 8 x 6", true, 10 + 8 * 6, 10 + 7 * 6},
      {"nothing to infer from: the natural advance", false, 10 + 8 * 13, 10 + 8 * 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingRig rig;
    Anchor(rig);
    Add(rig, VxMakeText(10, 120, u"HHHHHHHH", 20, 0, {kGreen, 1, 1, 0}));
    // The distance is nine cells because eight characters plus the gap make the divisor 9: 54 / 9
    // = 6. Red keeps this run out of the green columns measured below.
    if (c.follower) Add(rig, VxMakeText(10 + 9 * 6, 120, u"X", 20, 0, {kRed, 1, 1, 0}));
    Canvas page(256, 200);   // one pixel per unit
    ASSERT_EQ(page.Paint(rig.get()), 1);
    const auto [first, last] = page.Columns(kGreen);
    EXPECT_GE(first, 10);
    EXPECT_LE(last, c.lastColumnAtMost);
    EXPECT_GE(last, c.lastColumnAtLeast);   // the glyphs fill their cells, not shrunk
  }
}

}  // namespace
