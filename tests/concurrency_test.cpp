// Concurrent loads: the filter keeps no state, so threads loading different files at once (raster
// and vector loads and fltInfo, mixed) must give exactly the objects and pixels that the same
// loads give one after another, in each reading (the reading is read from the environment once
// per call, so it is set before the threads start and holds for all of them). Runs under ThreadSanitizer in CI (tests/tsan_tests.txt), which
// also checks that what the kernels share (ledger, fonts, painting) is locked.
#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "Common/nap_status.h"
#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

std::string ReadingName(const ::testing::TestParamInfo<const char*>& reading) {
  return reading.param;
}

const char* const kFiles[] = {
    "3C 7F 7F 7F 29 40 49 40 09 41 42 0E 35 40 41 40 40 48 40",
    "3C 60 7F 60 24 40 40 40 31 59 7C 7C 2A 48 48 48 41 41 41 37 44 44 44 41 40 40 40 41 40",
    "3C 7F 60 60 24 48 48 48 2C 78 78 72 78 70 60 2E 40 48 46 78 78 72 78 70 60 2D 40 4A 54",
    "3E 41 3C 7F 7F 7F 3E 45 3C 60 60 60 3E 41 22 40 40 40 48 48 0F 41 42 43 0D 0A 44 0E 3E 45 29 50 50 50",
    "BC FF FF FF A4 C0 C0 C0 B1 D9 FC FC 8F 41 42 43 A9 C8 C8 C8",
};

struct Job {
  Entry entry;
  std::vector<uint8_t> bytes;
  LoadOutcome want;   // the same load made alone
};

LoadOptions Options() {
  LoadOptions options;
  options.width = 48;
  options.height = 36;
  options.countAllocations = false;   // the ledger's counter is shared by all threads
  return options;
}

std::vector<Job> Jobs() {
  std::vector<std::vector<uint8_t>> files;
  for (const char* hex : kFiles) files.push_back(Hex(hex));
  const std::vector<std::string> corpus = CorpusFiles();
  for (size_t i = 0; i < corpus.size() && i < 4; ++i) files.push_back(ReadFileBytes(corpus[i]));
  std::vector<Job> jobs;
  for (const auto& bytes : files) {
    for (Entry entry : {Entry::kRaster, Entry::kVector, Entry::kInfo}) {
      jobs.push_back({entry, bytes, RunLoad(entry, bytes, Options())});
    }
  }
  return jobs;
}

bool Same(const LoadOutcome& a, const LoadOutcome& b) {
  return a.result == b.result && a.rows == b.rows && a.rowsInOrder == b.rowsInOrder &&
         a.pixels == b.pixels && a.dump == b.dump && a.info.width == b.info.width &&
         a.info.height == b.info.height && a.info.imageSize == b.info.imageSize;
}

class Concurrency : public ::testing::TestWithParam<const char*> {};

TEST_P(Concurrency, LoadsAtOnceGiveWhatLoadsInTurnGive) {
  const ReadingScope scope(GetParam());
  const std::vector<Job> jobs = Jobs();
  ASSERT_TRUE(NoLiveBlocks());
  for (const Job& job : jobs) {
    ASSERT_EQ(job.want.result, kNapOk);
    if (job.entry == Entry::kRaster) {
      ASSERT_EQ(job.want.rows, 36);
    }
  }

  constexpr int kThreads = 4;
  constexpr int kRounds = 3;
  std::vector<std::vector<size_t>> mismatches(kThreads);   // job indexes, per thread
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();   // all threads begin together, so their loads overlap
      for (int round = 0; round < kRounds; ++round) {
        // Each thread walks the jobs from its own starting point: different files at once.
        for (size_t i = 0; i < jobs.size(); ++i) {
          const size_t j = (i + static_cast<size_t>(t) * jobs.size() / kThreads) % jobs.size();
          if (!Same(RunLoad(jobs[j].entry, jobs[j].bytes, Options()), jobs[j].want)) {
            mismatches[static_cast<size_t>(t)].push_back(j);
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    for (size_t j : mismatches[static_cast<size_t>(t)]) {
      ADD_FAILURE() << "thread " << t << ": " << EntryName(jobs[j].entry) << " load of job " << j
                    << " differs from the same load made alone";
    }
  }
  EXPECT_TRUE(NoLiveBlocks());
  EXPECT_EQ(CvLedgerBadFrees(), 0);
}

INSTANTIATE_TEST_SUITE_P(Readings, Concurrency, ::testing::Values("compatible", "faithful"),
                         ReadingName);

}  // namespace
