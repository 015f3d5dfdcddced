// The faithful reading's work budget (Common/NAPDesc/work_budget.h): each blow-up a hostile
// campaign found, reduced to a few hundred bytes of macros that multiply one costly step, ends
// with its limit named in the drawing's layers and what was drawn before it kept, and holds the
// drawing to what the budget and the object allowance pay for. Counted in layers, objects and
// vertices, never timed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/work_budget.h"
#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

const std::string kWorkLimit = "Limit met: work over 16000000 + 256 a byte (64000000 at most)";
const std::string kObjectsLimit = "Limit met: objects over 32768 + 4 a byte (262144 at most)";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Macro 0x21 holds leaf; each of the next `levels` macros calls the one before 16 times; the
// last is called `calls` times (the macro set in G2, SS2 invoking): 16^levels x calls leaves
// from a few dozen bytes more than the leaf.
std::string FanOut(const std::string& prefix, const std::string& leaf, int levels, int calls) {
  std::string hex = prefix + " 1B 2A 7A 1B 40 21 " + leaf + " 1B 45 ";
  static const char* const kNames[] = {"21", "22", "23", "24", "25", "26"};
  for (int level = 1; level <= levels; ++level) {
    hex += std::string(" 1B 40 ") + kNames[level] + Repeat(std::string(" 19 ") + kNames[level - 1], 16) +
           " 1B 45 ";
  }
  return hex + Repeat(std::string(" 19 ") + kNames[levels], calls);
}

// A POINT at (0, 0) first: what is drawn before a bound is met stays.
const std::string kPointFirst = " 26 40 40 40 ";

struct BlowUp {
  const char* name;
  std::string hex;
  std::string limit;   // the layer that names the bound met
};

const BlowUp kBlowUps[] = {
    // A layer per WAIT, and each selected by a scan of all the layers before it: quadratic.
    {"a WAIT a leaf, half a million of them", FanOut(kPointFirst, "3D 5C", 4, 8), kWorkLimit},
    {"a screen clear a leaf", FanOut(kPointFirst, "0C", 4, 8), kWorkLimit},
    // Characters laid out that draw nothing: spaces repeated 63 times.
    {"REPEAT of a space", FanOut(kPointFirst, "0F 20 1B 46 7F 0E", 4, 4), kWorkLimit},
    // Text that scrolls its area at every line: each scroll clears the area and draws the
    // kept lines again, until the objects are spent (and then the walk stops).
    {"a scrolled line a leaf",
     FanOut("0E 22 40 40 40 40 52 0F 1B 57", "41 42 43 44 45 46 47 48 49 4A 4B 4C 0D 0A", 3, 8),
     kObjectsLimit},
    // A filled polygon of one-byte points: thousands of vertices a call, each kept.
    {"a polygon of 1601 one-byte points a leaf",
     FanOut("21 40 40", "37 49 49" + Repeat(" 4F 79 7F 50 71 46 4A 49", 200), 2, 8), kWorkLimit},
    // A rectangle filled with a pattern of a dot a cell: a row of boxes per row of the mask,
    // or (past the patterns' allowance) a solid box as large as the display.
    {"a patterned rectangle a leaf",
     FanOut("0E 21 48 40 40 49 23 40 40 40 49 1B 44 41 39 41" + Repeat(" 6A 55", 40) +
                " 1B 45 23 60 40 40 49",
            "33 40 40 40 5B 7F 7F", 3, 16),
     kWorkLimit},
};

// Vertices in a drawing's dump: each is written as "(x,y)".
int64_t VerticesIn(const std::string& dump) {
  return std::count(dump.begin(), dump.end(), '(');
}
int64_t ObjectsIn(const std::string& dump) {
  return std::count(dump.begin(), dump.end(), '\n');
}

TEST(WorkBudget, EachBlowUpEndsWithItsLimitNamed) {
  for (const BlowUp& c : kBlowUps) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = Hex(c.hex);
    const LoadOutcome out = VectorLoadIn("faithful", c.hex);
    ASSERT_GE(out.layers.size(), 2u);
    EXPECT_EQ(out.layers.back(), c.limit);
    EXPECT_EQ(std::count(out.layers.begin(), out.layers.end(), c.limit), 1);
    // What the budget pays for: a frame costs kWorkFrame, an object kWorkObject, a vertex
    // kWorkVertex; the objects are held to their allowance besides.
    const int64_t budget = WorkBudgetFor(static_cast<uint32_t>(bytes.size())).allowed;
    EXPECT_LE(static_cast<int64_t>(out.layers.size()), budget / kWorkFrame + 2);
    const int64_t objects = ObjectsIn(out.dump);
    EXPECT_LE(objects, kObjectsFixed + kObjectsPerByte * static_cast<int64_t>(bytes.size()));
    EXPECT_LE(objects, budget / kWorkObject);
    EXPECT_LE(VerticesIn(out.dump), budget / kWorkVertex + 24 * objects);
    EXPECT_GE(objects, 1);   // the POINT, or the first of what the macros drew
  }
}

// A bound met in one walk stops that walk there: a step whose output can no longer be kept
// does not go on. Once the objects are spent, REPEAT lays out no more text and the WAIT after
// it cuts no frame.
TEST(WorkBudget, TheWalkStopsOnceTheObjectsAreSpent) {
  const std::string hex = FanOut("0F", "41 1B 46 7F", 2, 4) + " 0E 3D 5C 26 40 40 40";
  const LoadOutcome out = VectorLoadIn("faithful", hex);
  EXPECT_EQ(out.layers, (std::vector<std::string>{"Default Layer", kObjectsLimit}));
  const int64_t size = static_cast<int64_t>(Hex(hex).size());
  EXPECT_EQ(ObjectsIn(out.dump), kObjectsFixed + kObjectsPerByte * size);
}

// The compatible reading runs no macros and keeps no budget: the same streams stay small.
TEST(WorkBudget, TheCompatibleReadingIsUntouched) {
  for (const BlowUp& c : kBlowUps) {
    SCOPED_TRACE(c.name);
    const LoadOutcome out = VectorLoadIn("compatible", c.hex);
    EXPECT_EQ(out.layers, std::vector<std::string>{"Default Layer"});
  }
}

// No page of the public corpus comes near the budget: each loads without the limit named.
TEST(WorkBudget, NoCorpusPageMeetsIt) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no shared corpus beside the checkout";
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const ReadingScope scope("faithful");
    const LoadOutcome out = RunLoad(Entry::kVector, ReadFileBytes(path));
    EXPECT_EQ(std::count(out.layers.begin(), out.layers.end(), kWorkLimit), 0);
  }
}

}  // namespace
