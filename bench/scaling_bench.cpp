// Scaling of vector loads: the same stream at 1x, 4x and 16x its size, one text run of 1, 4
// and 16 MB (the string grows one character at a time), one polyline of 62 500, 250 000 and
// 10^6 points, and a colour map defined one entry at a time up to indexes 2^20, 2^22 and
// 2^24 - 1, and raster loads at 1024 x 768 of one filled polygon of 15 625 to 10^6 vertices
// (a zigzag that retraces itself, and a spiral that crowds its vertices many to a pixel).
// After the runs the time ratios against the smallest of each family are printed:
// a cost per byte that stays flat gives about 4 and 16.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/bench_support.h"
#include "kernels/corvane/corvane_host.h"

namespace {

using napbench::Bytes;

constexpr size_t kBaseMixedBytes = 256 * 1024;
constexpr size_t kMiB = 1024 * 1024;

// One load, kept out of line so that bench/instructions.sh can count exactly its instructions
// (callgrind --toggle-collect): instruction counts scale with the work alone, where times also
// show the caches that a large drawing outgrows.
[[gnu::noinline]] int32_t LoadOnce(FileHandle file, int32_t* objects) {
  return napbench::VectorLoad(file, objects);
}

void RunVectorLoads(benchmark::State& state, const Bytes& bytes) {
  const napbench::MemoryHostFile file(bytes);
  int32_t objects = 0;
  for (auto _ : state) benchmark::DoNotOptimize(LoadOnce(file.handle(), &objects));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["objects"] = objects;
}

void BM_ScaleMixed(benchmark::State& state) {
  const Bytes bytes = napbench::MakeStream(napbench::StreamClass::kMixed,
                                           kBaseMixedBytes * static_cast<size_t>(state.range(0)),
                                           nullptr);
  RunVectorLoads(state, bytes);
}
BENCHMARK(BM_ScaleMixed)->ArgName("x")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_ScaleTextRun(benchmark::State& state) {
  RunVectorLoads(state, napbench::MakeTextRun(kMiB * static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_ScaleTextRun)->ArgName("MB")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_ScalePolyline(benchmark::State& state) {
  RunVectorLoads(state, napbench::MakePolyline(state.range(0)));
}
BENCHMARK(BM_ScalePolyline)->ArgName("points")->Arg(62500)->Arg(250000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_ScaleColourMap(benchmark::State& state) {
  RunVectorLoads(state, napbench::MakeColourMapDefinitions(static_cast<uint32_t>(state.range(0))));
}
BENCHMARK(BM_ScaleColourMap)->ArgName("last")->Arg(1 << 20)->Arg(1 << 22)->Arg((1 << 24) - 1)
    ->Unit(benchmark::kMillisecond)->Iterations(2);

void RunRasterLoads(benchmark::State& state, const Bytes& bytes) {
  const napbench::MemoryHostFile file(bytes);
  int32_t rows = 0;
  for (auto _ : state) benchmark::DoNotOptimize(napbench::RasterLoad(file.handle(), 1024, 768, &rows));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["vertices"] = static_cast<double>(state.range(0));
}

void BM_ScaleZigzagRaster(benchmark::State& state) {
  RunRasterLoads(state, napbench::MakeFilledPolygon(state.range(0), napbench::PolygonShape::kZigzag));
}
BENCHMARK(BM_ScaleZigzagRaster)->ArgName("vertices")->Arg(15625)->Arg(62500)->Arg(250000)
    ->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ScaleSpiralRaster(benchmark::State& state) {
  RunRasterLoads(state, napbench::MakeFilledPolygon(state.range(0), napbench::PolygonShape::kSpiral));
}
BENCHMARK(BM_ScaleSpiralRaster)->ArgName("vertices")->Arg(15625)->Arg(62500)->Arg(250000)
    ->Arg(1000000)->Unit(benchmark::kMillisecond);

// The console report, and each family's times kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      const std::string family = name.substr(0, name.find('/'));
      families_[family].push_back({name, run.real_accumulated_time / static_cast<double>(run.iterations)});
    }
  }

  void PrintRatios() const {
    std::printf("\nScaling (time ratio against the smallest of each family; flat cost gives the size ratio)\n");
    for (const auto& [family, points] : families_) {
      if (points.empty()) continue;
      const double base = points.front().seconds;
      for (const auto& p : points) {
        std::printf("  %-32s %10.2f ms  ratio %6.2f\n", p.name.c_str(), p.seconds * 1e3,
                    base > 0 ? p.seconds / base : 0.0);
      }
    }
  }

 private:
  struct Point {
    std::string name;
    double seconds;
  };
  std::map<std::string, std::vector<Point>> families_;
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  const int status = napbench::RunBenchmarks(argc, argv, &reporter);
  if (status == 0) reporter.PrintRatios();
  return status;
}
