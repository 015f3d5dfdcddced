// Parse-only throughput: ParseNap over streams dominated by one instruction class and over the
// corpus, all preloaded as memory host files; the operand decoders on their own; and the
// in-process table walk that is the floor for a byte-at-a-time walk.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Common/NAPDesc/operands.h"
#include "Common/NAPParser/parse_nap.h"
#include "Common/nap/load_common.h"
#include "bench/bench_main.h"
#include "bench/bench_support.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"

namespace {

using napbench::Bytes;
using napbench::StreamClass;

constexpr size_t kClassStreamBytes = 256 * 1024;

// One parse as the entry points run it: a fresh drawing state with a drawing of its own,
// ParseNap, then everything released. Returns the objects made.
int32_t ParseOnce(FileHandle file) {
  NapContext* ctx = NewDrawingState();
  if (ctx == nullptr) return -1;
  if (SettleDrawing(ctx, nullptr) != 1) {
    ReleaseDrawingState(ctx);
    return -1;
  }
  int32_t objects = -1;
  if (ParseNap(file, ctx) == 1) objects = VxObjectCount(ctx->drawing);
  ReleaseDrawingState(ctx);
  return objects;
}

void BM_ParseClass(benchmark::State& state) {
  const auto kind = static_cast<StreamClass>(state.range(0));
  int64_t instructions = 0;
  const Bytes bytes = napbench::MakeStream(kind, kClassStreamBytes, &instructions);
  const napbench::MemoryHostFile file(bytes);
  int64_t objects = 0;
  for (auto _ : state) {
    const int32_t made = ParseOnce(file.handle());
    benchmark::DoNotOptimize(made);
    objects = made;
  }
  state.SetLabel(napbench::StreamName(kind));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["objects/s"] = benchmark::Counter(static_cast<double>(objects) *
                                                       static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
  state.counters["instr/s"] = benchmark::Counter(static_cast<double>(instructions) *
                                                     static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseClass)
    ->ArgName("class")
    ->Arg(static_cast<int>(StreamClass::kLines))
    ->Arg(static_cast<int>(StreamClass::kPolygons))
    ->Arg(static_cast<int>(StreamClass::kArcs))
    ->Arg(static_cast<int>(StreamClass::kColour))
    ->Arg(static_cast<int>(StreamClass::kText))
    ->Arg(static_cast<int>(StreamClass::kMixed))
    ->Unit(benchmark::kMicrosecond);

struct Corpus {
  std::vector<Bytes> bytes;
  std::vector<napbench::MemoryHostFile> files;
  int64_t total = 0;
};

const Corpus& TheCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    for (const std::string& path : napbench::CorpusFiles()) {
      c.bytes.push_back(napbench::ReadWholeFile(path));
      c.total += static_cast<int64_t>(c.bytes.back().size());
    }
    for (const Bytes& b : c.bytes) c.files.emplace_back(b);
    return c;
  }();
  return corpus;
}

// One pass over the corpus each; kept out of line so that bench/instructions.sh can count the
// instructions of exactly one pass (callgrind --toggle-collect).
[[gnu::noinline]] int64_t ParseCorpusOnce(const Corpus& corpus) {
  int64_t objects = 0;
  for (const auto& f : corpus.files) objects += ParseOnce(f.handle());
  return objects;
}

[[gnu::noinline]] uint64_t WalkCorpusOnce(const Corpus& corpus);

void BM_ParseCorpus(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  if (corpus.files.empty()) {
    state.SkipWithError("../shared/corpus is absent");
    return;
  }
  int64_t objects = 0;
  for (auto _ : state) {
    objects = ParseCorpusOnce(corpus);
    benchmark::DoNotOptimize(objects);
  }
  state.SetLabel(std::to_string(corpus.files.size()) + " files");
  state.SetBytesProcessed(state.iterations() * corpus.total);
  state.counters["objects/s"] = benchmark::Counter(
      static_cast<double>(objects) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseCorpus)->Unit(benchmark::kMillisecond);

// The whole vector load (fltLoad: drawing state, parse, view calls) over the corpus.
void BM_VectorLoadCorpus(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  if (corpus.files.empty()) {
    state.SkipWithError("../shared/corpus is absent");
    return;
  }
  for (auto _ : state) {
    int64_t objects = 0;
    for (const auto& f : corpus.files) {
      int32_t n = 0;
      (void)napbench::VectorLoad(f.handle(), &n);
      objects += n;
    }
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(state.iterations() * corpus.total);
}
BENCHMARK(BM_VectorLoadCorpus)->Unit(benchmark::kMillisecond);

// The floor: every byte of the same preloaded files through a 256-entry table.
constexpr std::array<uint8_t, 256> MakeWalkTable() {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 167 + 13) & 0xFF);
  return t;
}
constexpr std::array<uint8_t, 256> kWalkTable = MakeWalkTable();

uint64_t WalkCorpusOnce(const Corpus& corpus) {
  uint64_t sum = 0;
  for (const Bytes& b : corpus.bytes) {
    for (size_t i = 0; i < b.size(); ++i) sum += kWalkTable[b[i]];
  }
  return sum;
}

void BM_TableWalkCorpus(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  if (corpus.files.empty()) {
    state.SkipWithError("../shared/corpus is absent");
    return;
  }
  for (auto _ : state) {
    const uint64_t sum = WalkCorpusOnce(corpus);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * corpus.total);
}
BENCHMARK(BM_TableWalkCorpus)->Unit(benchmark::kMicrosecond);

// Operand decoders, on a buffer of operands decoded one after another.
struct DecoderRig {
  Bytes bytes;
  NapInput in{};
  NapContext* ctx = nullptr;
  explicit DecoderRig(Bytes b) : bytes(std::move(b)) {
    ctx = NewDrawingState();
    in.fileLength = static_cast<uint32_t>(bytes.size());
  }
  ~DecoderRig() { ReleaseDrawingState(ctx); }
};

constexpr int32_t kOperandsPerRound = 4096;

void BM_DecodeMultiValue(benchmark::State& state) {
  const auto len = static_cast<int32_t>(state.range(0));
  Bytes b{0x29};
  for (int32_t i = 0; i < kOperandsPerRound; ++i) napbench::PutMulti(b, i % 97 - 48, i % 89 - 44, len);
  DecoderRig rig(b);
  rig.ctx->multiValueLength = len;
  for (auto _ : state) {
    rig.in.readPosition = 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < kOperandsPerRound; ++i) {
      (void)DecodeMultiValue(&rig.in, rig.bytes.data(), rig.ctx);
      sum += rig.ctx->deltaX + rig.ctx->deltaY;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kOperandsPerRound * len);
  state.SetItemsProcessed(state.iterations() * kOperandsPerRound);
}
BENCHMARK(BM_DecodeMultiValue)->ArgName("L")->Arg(1)->Arg(3)->Arg(8);

void BM_DecodeSingleValue(benchmark::State& state) {
  const auto len = static_cast<int32_t>(state.range(0));
  Bytes b{0x3E};
  for (int32_t i = 0; i < kOperandsPerRound; ++i) napbench::PutSingle(b, static_cast<uint32_t>(i) * 2654435761u, len);
  DecoderRig rig(b);
  rig.ctx->singleValueLength = len;
  for (auto _ : state) {
    int64_t sum = 0;
    for (int32_t i = 0; i < kOperandsPerRound; ++i) {
      rig.in.readPosition = static_cast<uint32_t>(i * len);
      (void)DecodeSingleValue(&rig.in, rig.bytes.data(), rig.ctx);
      sum += rig.ctx->colorIndex;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * kOperandsPerRound * len);
  state.SetItemsProcessed(state.iterations() * kOperandsPerRound);
}
BENCHMARK(BM_DecodeSingleValue)->ArgName("L1")->Arg(1)->Arg(4);

void BM_CountOperands(benchmark::State& state) {
  const auto run = static_cast<int32_t>(state.range(0));
  Bytes b{0x29};
  for (int32_t i = 0; i < run; ++i) b.push_back(static_cast<uint8_t>(0x40 + i % 64));
  b.push_back(0x24);
  DecoderRig rig(b);
  for (auto _ : state) {
    rig.in.readPosition = 0;
    benchmark::DoNotOptimize(CountOperands(&rig.in, rig.bytes.data()));
  }
  state.SetBytesProcessed(state.iterations() * run);
}
BENCHMARK(BM_CountOperands)->ArgName("bytes")->Arg(6)->Arg(48)->Arg(4096);

}  // namespace

int main(int argc, char** argv) { return napbench::RunBenchmarks(argc, argv); }
