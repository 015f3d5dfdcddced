// Raster loads (fltLoad: parse, view calls, paint, DeliverRows into a callback that discards
// the rows) at three sizes, for a generated mixed picture and for the whole corpus.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/bench_support.h"
#include "kernels/corvane/corvane_host.h"

namespace {

using napbench::Bytes;

// Passed to RasterLoad as its width and height; the benchmarks pick one by index through
// state.range(0).
struct Size {
  int32_t width;
  int32_t height;
};
// Each entry has 16 times the pixels of the one before (49 152, 786 432, 12 582 912). The
// arguments registered below are indexes into this array, so they must stay within 0 to 2.
constexpr Size kSizes[] = {{256, 192}, {1024, 768}, {4096, 3072}};

void BM_RasterMixed(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  // Built before the timed loop, so generating the stream is not measured.
  const Bytes bytes = napbench::MakeStream(napbench::StreamClass::kMixed, 4096, nullptr);
  const napbench::MemoryHostFile file(bytes);
  for (auto _ : state) {
    int32_t rows = 0;
    benchmark::DoNotOptimize(napbench::RasterLoad(file.handle(), size.width, size.height, &rows));
  }
  state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
  // kIsRate divides the total by the measured time. The cast comes first, so the product is formed
  // in double; at 1024 x 768 each iteration adds about 0.79.
  state.counters["Mpixel/s"] = benchmark::Counter(
      static_cast<double>(size.width) * size.height * static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RasterMixed)->ArgName("size")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RasterCorpus(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  // The library may call this function several times per size while it settles the iteration
  // count; the static keeps the corpus reading to the first call.
  static const std::vector<Bytes> bytes = [] {
    std::vector<Bytes> all;
    for (const std::string& path : napbench::CorpusFiles()) all.push_back(napbench::ReadWholeFile(path));
    return all;
  }();
  if (bytes.empty()) {
    state.SkipWithError("../shared/corpus is absent");
    return;
  }
  std::vector<napbench::MemoryHostFile> files;
  for (const Bytes& b : bytes) files.emplace_back(b);
  for (auto _ : state) {
    for (const auto& f : files) {
      int32_t rows = 0;
      benchmark::DoNotOptimize(napbench::RasterLoad(f.handle(), size.width, size.height, &rows));
    }
  }
  state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height) + ", " +
                 std::to_string(files.size()) + " pages");
  state.counters["pages/s"] = benchmark::Counter(
      static_cast<double>(files.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  // kInvert turns the rate upside down after the division by time: 50 files over 10 iterations
  // give 0.5, over 5 s that is 0.1, and inverted it reads 10 ms a page.
  state.counters["ms/page"] = benchmark::Counter(
      static_cast<double>(files.size()) * static_cast<double>(state.iterations()) / 1000.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasterCorpus)->ArgName("size")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
// The largest size is registered apart to fix it at one pass over the corpus.
BENCHMARK(BM_RasterCorpus)->ArgName("size")->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return napbench::RunBenchmarks(argc, argv); }
