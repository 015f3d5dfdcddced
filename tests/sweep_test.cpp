// Allocation-failure sweep: for each crafted file and each entry (raster load, vector load,
// fltInfo), a clean run counts the allocation attempts, then every k from 1 to that count is
// made to fail in turn. The ledger says where each failure landed (line and module), so every
// run is held to the result owed for a failure there:
//   nap        (drawing state, own drawing, render bitmap, row buffer)      -1
//   NAPParser  (input record, text attributes, byte block)  fltLoad -1, fltInfo 1
//   NAPDesc, NAPDraw (handlers' and builders' blocks: dropped by the driver)  1
// and each leaves no live block and no bad free. Last, the sites reached are compared with the
// allocation sites written in Common/, so a site no fixture reaches shows up as a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Common/nap_status.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

// Each file is named for the allocation sites it is there to reach.
struct SweepFile {
  const char* name;
  const char* hex;
};
const SweepFile kFiles[] = {
    {"SET COLOR scratch, point list and vertex copy of a LINE REL", "3C 7F 7F 7F 29 40 49 40"},
    {"short SET COLOR operand, then short DOMAIN pel operand",
     "3C 7F 29 40 49 40 21 48 40 40 29 48 48 48"},
    {"rectangle, polygon and polyline point lists with fill",
     "24 40 40 40 31 59 7C 7C 35 40 41 40 40 48 40 40 40 48 2A 48 48 48 41 41 41 37 44 44 44 41 40 40 40 41 40"},
    {"arc points: three-point arc, SET & ARC, short-form circle",
     "24 48 48 48 2C 78 78 72 78 70 60 2E 40 48 46 78 78 72 78 70 60 2D 40 4A 54 24 40 40 40"},
    // 1 and 49 (0x71) lie in different parts of the map, so the second definition grows it.
    {"colour map created at entry 1, grown to 49, entry 0 dropped, then selected",
     "3E 41 3C 7F 7F 7F 3E 71 3C 60 60 60 3E 40 3C 50 50 50 3E 41 29 48 48 48 3E 71 29 50 50 50"},
    {"text strings grown character by character, field set by TEXT",
     "22 40 40 40 48 48 0F 41 42 43 0D 0A 44 0E 09 45 46 47 48 49 4A 4B 4C 1A"},
    {"8-bit set: colour, point, filled rectangle, text ended by an opcode",
     "BC FF FF FF A4 C0 C0 C0 B1 D9 FC FC 8F 41 42 43 A9 C8 C8 C8"},
};

// The faithful reading (NAP_READING=faithful) has allocations of its own: its state record.
const SweepFile kFaithfulFiles[] = {
    {"faithful: RESET with a screen clear, colour map, POINT, stamped line and filled rectangle",
     "20 7F 4F 3E 44 3C 7F 40 40 26 48 48 48 29 40 49 40 31 59 7C 7C"},
    {"faithful: a macro's body block, recorded and run", "1B 40 21 26 48 40 40 1B 45 1B 2F 7A 1D 21"},
    {"faithful: INCREMENTAL LINE's point list", "3A 48 40 40 55"},
    // An 18-byte header, a presentation data segment with a POINT, a record with a 0x0C.
    {"faithful: a Prodigy object's presentation data, copied to a block of its own",
     "41 42 43 44 45 46 47 48 58 59 5A 00 08 20 00 00 01 00 51 08 00 01 26 48 48 48 "
     "04 06 00 0C 41 42"},
    {"faithful: the text area in scroll mode, scrolled by a line feed on the last row",
     "0E 38 49 40 40 40 62 44 0F 1B 57 2D 0A 2D 0E"},
    {"faithful: a DRCS store, a body's filled polygon, the character shown",
     "1B 43 21 37 40 40 40 48 40 40 41 40 40 1B 45 1B 2A 7B 1B 6E 21"},
    {"faithful: a circle's pixels in a raster load",
     "20 48 21 4D 40 40 40 40 2E 49 40 40 40 50 40 40 50"},
    {"faithful: a filled circle's rows reaching its outline's pixels in a raster load",
     "20 48 21 4D 40 40 40 40 2F 49 40 40 40 50 40 40 50"},
    {"faithful: a filled circle's rows in a raster load", "24 48 48 48 2D 40 50 40 24 40 40 40"},
    {"faithful: a dashed line's stamps in a raster load", "21 48 40 40 49 23 42 29 40 40 68"},
    {"faithful: a fill far beyond the display cut to it in a raster load",
     "37 60 71 5D 42 43 42 5E 7E 6B"},
};

const Entry kEntries[] = {Entry::kRaster, Entry::kVector, Entry::kInfo};

// The result owed when the failed attempt was made in module m.
int32_t OwedResult(Entry entry, const std::string& m) {
  if (m == "NAPDesc" || m == "NAPDraw") return kNapOk;
  if (m == "NAPParser") return entry == Entry::kInfo ? kNapOk : kNapNoMemory;
  return kNapNoMemory;   // nap: the entry points' own blocks
}

using Site = std::pair<std::string, int32_t>;   // module, line

// Every allocation written in Common/: the module macros with the line they stand on.
std::set<Site> SourceSites() {
  static const std::map<std::string, std::string> kModuleOf = {
      {"NAP", "nap"}, {"PARSER", "NAPParser"}, {"DESC", "NAPDesc"}, {"DRAW", "NAPDraw"}};
  const std::regex call(R"(\b(NAP|PARSER|DESC|DRAW)_(ALLOC|RESIZE)\()");
  std::set<Site> sites;
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(NAP_SOURCE_DIR) / "Common")) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int32_t n = 1; std::getline(in, line); ++n) {
      if (line.find("#define") != std::string::npos) continue;
      std::smatch m;
      if (std::regex_search(line, m, call)) sites.insert({kModuleOf.at(m[1].str()), n});
    }
  }
  return sites;
}

class Sweep : public ::testing::Test {
 protected:
  void SetUp() override { CvSetResizePattern(1); }   // nothing may lean on unpromised zeros
  void TearDown() override {
    CvSetResizePattern(0);
    CvFailAllocationAt(0);
  }
};

// Fails every allocation of one file's clean run in turn, for each entry; counts the runs and
// the sites they landed on.
void SweepFileBytes(const std::vector<uint8_t>& bytes, std::map<Site, int32_t>* reached,
                    int64_t* runs) {
  const int64_t badFreesBefore = CvLedgerBadFrees();
  for (Entry entry : kEntries) {
    SCOPED_TRACE(EntryName(entry));
    const LoadOutcome clean = RunLoad(entry, bytes);
    ASSERT_EQ(clean.result, kNapOk);
    ASSERT_TRUE(NoLiveBlocks());
    ASSERT_GT(clean.allocations, 0);
    for (int64_t k = 1; k <= clean.allocations; ++k) {
      SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << clean.allocations);
      LoadOptions options;
      options.failAt = k;
      const LoadOutcome run = RunLoad(entry, bytes, options);
      ++*runs;
      ASSERT_TRUE(run.failHit) << "the first k - 1 attempts repeat the clean run's";
      SCOPED_TRACE(testing::Message() << "line " << run.failLine << " " << run.failModule);
      (*reached)[{run.failModule, run.failLine}]++;
      EXPECT_EQ(run.result, OwedResult(entry, run.failModule));
      EXPECT_TRUE(NoLiveBlocks());
      EXPECT_EQ(CvLedgerBadFrees(), badFreesBefore) << "every block released exactly once";
      if (entry == Entry::kRaster) {
        EXPECT_TRUE(run.rowsInOrder);
        EXPECT_EQ(run.rows, run.result == kNapOk ? clean.rows : 0);
      }
      if (entry == Entry::kVector && run.failModule != "NAPDesc" && run.failModule != "NAPDraw") {
        EXPECT_EQ(run.dump, "") << "no parse, no objects";
      }
      if (entry == Entry::kInfo && run.result == kNapOk) {
        EXPECT_EQ(run.info.width, 8);
        EXPECT_EQ(run.info.height, 6);
      }
    }
  }
}

TEST_F(Sweep, EveryAllocationFailureGivesItsResultAndLeavesNothing) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  std::map<Site, int32_t> reached;   // site -> runs whose failure landed there
  int64_t runs = 0;
  for (const SweepFile& f : kFiles) {
    SCOPED_TRACE(f.name);
    SweepFileBytes(Hex(f.hex), &reached, &runs);
  }
  for (const SweepFile& f : kFaithfulFiles) {
    SCOPED_TRACE(f.name);
    const ReadingScope faithful("faithful");
    SweepFileBytes(Hex(f.hex), &reached, &runs);
  }

  std::ostringstream table;
  table << "allocation sites reached (" << reached.size() << ", " << runs << " runs):\n";
  for (const auto& [site, count] : reached) {
    table << "  " << site.first << " line " << site.second << ": " << count << " runs\n";
  }
  std::cout << table.str();
  RecordProperty("sites_reached", static_cast<int>(reached.size()));
  RecordProperty("runs", static_cast<int>(runs));

  for (const Site& site : SourceSites()) {
    EXPECT_TRUE(reached.count(site) == 1)
        << "no sweep file reaches the allocation at " << site.first << " line " << site.second;
  }
}

// The same over two small real files: states that crafted files may not think of.
TEST_F(Sweep, RealFiles) {
  NAP_NEEDS_LEDGER_INSTRUMENT();   // the fail-the-k-th switch
  std::vector<std::string> paths = CorpusFiles();
  if (paths.empty()) GTEST_SKIP() << "no shared corpus beside the checkout";
  std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return std::filesystem::file_size(a) < std::filesystem::file_size(b);
  });
  std::map<Site, int32_t> reached;
  int64_t runs = 0;
  int swept = 0;
  for (const std::string& path : paths) {
    if (swept == 2) break;
    if (std::filesystem::file_size(path) < 300) continue;
    SCOPED_TRACE(path);
    SweepFileBytes(ReadFileBytes(path), &reached, &runs);
    ++swept;
  }
  std::cout << "real files: " << runs << " runs over " << reached.size() << " sites\n";
}

}  // namespace
