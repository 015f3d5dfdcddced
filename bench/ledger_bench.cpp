// The allocation ledger's block calls on their own, in release mode (as loads run them): an
// allocation and its free for the sizes a load makes most (vertex copies, records, a file-sized
// block), a text string grown one UTF-16 character per call, and a churn of blocks of mixed
// sizes with a few dozen live at a time. Items are block calls, so that time per item is time
// per call; under callgrind, instructions per call are the collected count over the items.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "bench/bench_main.h"
#include "kernels/corvane/corvane_host.h"

namespace {

constexpr int32_t kLine = 1;

void BM_LedgerAllocFree(benchmark::State& state) {
  const auto size = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    void* block = BlockAlloc(size, 1, kLine, u"bench");
    benchmark::DoNotOptimize(block);
    (void)BlockFree(block, kLine, u"bench");
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LedgerAllocFree)->ArgName("bytes")->Arg(24)->Arg(112)->Arg(2000);

// A string of count characters built the way text runs are: one resize per character.
void BM_LedgerGrowText(benchmark::State& state) {
  const auto count = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    auto* text = static_cast<char16_t*>(BlockAlloc(2, sizeof(char16_t), kLine, u"bench"));
    for (uint32_t n = 1; n <= count && text != nullptr; ++n) {
      text = static_cast<char16_t*>(BlockResize(text, (n + 1) * sizeof(char16_t), kLine, u"bench"));
      if (text != nullptr) text[n - 1] = u'a';
    }
    benchmark::DoNotOptimize(text);
    (void)BlockFree(text, kLine, u"bench");
  }
  state.SetItemsProcessed(state.iterations() * (static_cast<int64_t>(count) + 2));
}
BENCHMARK(BM_LedgerGrowText)->ArgName("chars")->Arg(16)->Arg(256);

// 64 live blocks, each replaced in turn by one of the next size in a short cycle.
void BM_LedgerChurn(benchmark::State& state) {
  constexpr uint32_t kSizes[] = {56, 112, 84, 4, 64, 140, 168, 912, 24, 300};
  constexpr size_t kLive = 64;
  std::vector<void*> live(kLive, nullptr);
  size_t turn = 0;
  for (auto _ : state) {
    void*& slot = live[turn % kLive];
    (void)BlockFree(slot, kLine, u"bench");
    slot = BlockAlloc(kSizes[turn % std::size(kSizes)], 1, kLine, u"bench");
    benchmark::DoNotOptimize(slot);
    ++turn;
  }
  for (void* block : live) (void)BlockFree(block, kLine, u"bench");
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_LedgerChurn);

}  // namespace

int main(int argc, char** argv) { return napbench::RunBenchmarks(argc, argv); }
