// The diagnostics sink and the vector kernel's finding store: each rule found at its byte, the
// store silent while nobody listens and on other threads, runs joined, and a listener that
// never changes a drawing (every corpus page in both readings, where the corpus is present).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/vextrel_findings.h"
#include "tests/reading_load.h"

namespace {

// Listens on this thread while it lives.
class Listening {
 public:
  explicit Listening(int32_t mode = kVxListenFindings) { VxFindingsListen(mode); }
  ~Listening() { VxFindingsListen(0); }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
};

std::vector<NapFinding> Kept() {
  std::vector<NapFinding> out;
  for (int32_t i = 0; i < VxFindingsCount(); ++i) {
    NapFinding f{};
    EXPECT_EQ(VxFindingAt(i, &f), 1);
    out.push_back(f);
  }
  return out;
}

struct RuleCase {
  const char* reading;
  const char* hex;
  int32_t rule;
  uint32_t offset;
  uint32_t length;
};

const RuleCase kRuleCases[] = {
    {"faithful", "0E 0D 45 45 45", kRuleOperandsWithoutOpcode, 2, 3},   // one run, joined
    {"faithful", "0E 07 07 28 40 40 40", kRulePassedOver, 1, 2},
    {"compatible", "0E 3D 45 46 28 40 40 40", kRuleNotInReading, 1, 3},   // WAIT and operands
    {"faithful", "0E 28 40 40 0D", kRuleTruncatedInstruction, 1, 3},
    {"faithful", "0E 28 40 40", kRuleEndsInsideInstruction, 1, 3},
    {"faithful", "0E 3E", kRuleEndsInsideInstruction, 1, 1},
    {"faithful", "0E 28 0D 28 40 40 40", kRuleNoOperands, 1, 1},
    {"faithful", "0E 25", kRuleNoOperands, 1, 1},   // a POINT SET at the end loses nothing
    {"faithful", "0E 28 40 40 40 60 40 40", kRuleOffScreen, 5, 3},
    {"compatible", "0E 28 40 40 40 60 40 40", kRuleOffScreen, 5, 3},
    {"faithful", "0E 0F 1B 28", kRuleTruncatedEscape, 2, 2},
    {"faithful", "1B 29 7E", kRuleNullDesignation, 0, 3},
    {"faithful", "1B 24 29 42", kRuleSetNotDrawn, 0, 4},
    {"faithful", "0E 0F 1D", kRuleDanglingShift, 2, 1},
    {"faithful", "1B 2A 7A 19 41", kRuleUndefinedMacro, 4, 1},   // at the name
    {"faithful", "80 41 20 20", kRuleUnterminatedDefinition, 0, 4},
    {"faithful", "84 47 85", kRuleBadDefinition, 0, 1},   // DEF TEXTURE takes A-D
    {"faithful", "0E 23 0D", kRuleBadTexture, 1, 1},
    {"faithful", "0E 23 68 0D", kRuleUndefinedPattern, 1, 2},   // pattern B
    {"faithful", "0E 0F 86", kRuleBadRepeat, 2, 1},
    {"faithful", "0E 3E 41", kRuleColorBeyondMap, 1, 2},
    {"faithful", "0E 28 40 40 40", kRuleProfileGuessed, 0, 0},
    // Inside a Prodigy object's presentation data: the offset is the byte's in the object.
    {"faithful",
     "41 42 43 44 45 46 47 48 58 59 5A 00 08 20 00 00 01 00 51 0E 00 01 A8 C8 C8 C8 A8 C0 C0 C0 "
     "C0 C0",
     kRuleEndsInsideInstruction, 26, 6},
};

TEST(Findings, EachRuleAtItsBytes) {
  for (const RuleCase& c : kRuleCases) {
    SCOPED_TRACE(std::string(c.reading) + ": " + c.hex);
    const Listening listening;
    (void)VectorLoadIn(c.reading, c.hex);
    bool found = false;
    for (const NapFinding& f : Kept()) {
      if (f.rule != c.rule) continue;
      found = true;
      EXPECT_EQ(f.offset, c.offset);
      EXPECT_EQ(f.length, c.length);
    }
    EXPECT_TRUE(found) << kNapRules[c.rule].name << " not found";
    EXPECT_GE(VxFindingsOfRule(c.rule), 1);
  }
}

TEST(Findings, CleanStreamsFindNothingButTheProfile) {
  const Listening listening;
  (void)VectorLoadIn("faithful", "0E 28 40 40 40 48 48 48");
  const std::vector<NapFinding> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].rule, kRuleProfileGuessed);
  (void)VectorLoadIn("compatible", "A8 C0 C0 C0 C8 C8 C8");
  EXPECT_EQ(VxFindingsCount(), 0);   // each load starts the store afresh
}

TEST(Findings, NothingWhileNobodyListens) {
  VxFindingsListen(0);
  (void)VectorLoadIn("faithful", "0E 0D 45 45 45 28 40 40");
  EXPECT_EQ(VxFindingsWanted(), 0);
  EXPECT_EQ(VxFindingsCount(), 0);
}

TEST(Findings, AnotherThreadsLoadIsNotHeard) {
  const Listening listening;
  std::thread other([] {
    const ReadingScope scope("faithful");
    (void)RunLoad(Entry::kVector, Hex("0E 0D 45 45 45"));
  });
  other.join();
  EXPECT_EQ(VxFindingsCount(), 0);
}

// The listing's records of a stream lie in file order and never overlap, so that a person
// reads every byte once.
TEST(Findings, TheListingReadsForward) {
  const Listening listening(kVxListenFindings | kVxListenListing);
  (void)VectorLoadIn("faithful", "0E 21 4C 28 40 40 40 40 48 48 48 48 0F 41 42 43 0E 3E 44");
  uint32_t next = 0;
  int32_t listed = 0;
  for (const NapFinding& f : Kept()) {
    if (f.rule != kRuleListed) continue;
    ++listed;
    EXPECT_GE(f.offset, next) << "a record at " << f.offset << " overlaps the one before";
    next = f.offset + f.length;
  }
  EXPECT_EQ(listed, 7);   // SO, DOMAIN, LINE ABS, SI, "ABC", SO, SELECT COLOR
}

// Runs join across the listing's records, which come between the findings.
TEST(Findings, RunsJoinWhileListing) {
  const Listening listening(kVxListenFindings | kVxListenListing);
  (void)VectorLoadIn("faithful", "41 42 43 44 0E 28 40 40 40");
  int32_t runs = 0;
  for (const NapFinding& f : Kept()) {
    if (f.rule != kRuleOperandsWithoutOpcode) continue;
    ++runs;
    EXPECT_EQ(f.offset, 0u);
    EXPECT_EQ(f.length, 4u);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(VxFindingsOfRule(kRuleOperandsWithoutOpcode), 1);
}

// A listener only watches: the drawing of every corpus page is the same with one as without.
TEST(Findings, ListeningChangesNoDrawing) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) {
    GTEST_SKIP() << "no corpus: " << NAP_SHARED_DIR << "/corpus is absent or holds no .nap file";
  }
  for (const char* reading : {"compatible", "faithful"}) {
    const ReadingScope scope(reading);
    for (const std::string& path : files) {
      SCOPED_TRACE(std::string(reading) + " " + path);
      const std::vector<uint8_t> bytes = ReadFileBytes(path);
      const LoadOutcome quiet = RunLoad(Entry::kVector, bytes);
      LoadOutcome heard;
      {
        const Listening listening(kVxListenFindings | kVxListenListing);
        heard = RunLoad(Entry::kVector, bytes);
      }
      ASSERT_EQ(quiet.result, heard.result);
      ASSERT_EQ(quiet.dump, heard.dump);
    }
  }
}

}  // namespace
