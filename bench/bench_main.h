// The main of every Google Benchmark program here: the ledger in release mode (the system
// allocator alone), so that a figure measures what nap and hosts run.
#pragma once

#include <benchmark/benchmark.h>

#include "kernels/corvane/corvane_host.h"

namespace napbench {

// Runs the benchmarks the command line selects, reporting through reporter (the console's
// when null). Returns main's exit status: 1 for an unknown argument, else 0.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
  (void)CvLedgerSetMode(kCvLedgerRelease);   // the default already; said for the reader
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace napbench
