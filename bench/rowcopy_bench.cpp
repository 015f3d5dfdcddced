// RowCopy beside plain copies of the same bytes: every row of a 1024 × 800 bitmap (the size
// the corpus figures use) into one row buffer, as DeliverRows does it, against memcpy of the
// bytes delivered (3 a pixel) and of the bytes stored (4 a pixel) over the same rows. The
// ratios of these are RowCopy's cost over memory speed; bench/run_all.sh prints them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_main.h"
#include "platform/corvane.h"
#include "platform/render_bitmap.h"

namespace {

constexpr int32_t kWidths[] = {1024, 17, 4096};
constexpr int32_t kHeight = 800;

// A set-up bitmap with storage filled by a pattern, closed on destruction.
class PatternBitmap {
 public:
  explicit PatternBitmap(int32_t width) {
    std::memset(&record_, 0, sizeof record_);
    ok_ = BitmapSetup(&record_, kRenderBitmapBytes, width, kHeight, 24) == 1 &&
          BitmapStorageAlloc(&record_, 1) == 1 && RowAccessBegin(&record_) == 1;
    if (!ok_) return;
    for (uint32_t i = 0; i < record_.storageBytes; ++i) {
      record_.pixels[i] = static_cast<uint8_t>(i * 31 + (i >> 10));
    }
  }
  ~PatternBitmap() {
    (void)RowAccessEnd(&record_);
    (void)BitmapStorageFree(&record_);
  }
  PatternBitmap(const PatternBitmap&) = delete;
  PatternBitmap& operator=(const PatternBitmap&) = delete;
  bool ok() const { return ok_; }
  RenderBitmap* get() { return &record_; }

 private:
  RenderBitmap record_;
  bool ok_ = false;
};

void Label(benchmark::State& state, int32_t width, int64_t bytesPerPass) {
  state.SetLabel(std::to_string(width) + "x" + std::to_string(kHeight));
  state.SetBytesProcessed(state.iterations() * bytesPerPass);
}

void BM_RowCopy(benchmark::State& state) {
  const int32_t width = kWidths[state.range(0)];
  PatternBitmap bitmap(width);
  if (!bitmap.ok()) {
    state.SkipWithError("bitmap set-up failed");
    return;
  }
  const int32_t bytesPerRow = bitmap.get()->bytesPerRow;
  std::vector<uint8_t> buffer(static_cast<size_t>(bytesPerRow));
  for (auto _ : state) {
    for (int32_t row = 0; row < kHeight; ++row) {
      benchmark::DoNotOptimize(RowCopy(bitmap.get(), buffer.data(), kHeight - 1 - row,
                                       bytesPerRow));
      benchmark::ClobberMemory();
    }
  }
  Label(state, width, static_cast<int64_t>(bytesPerRow) * kHeight);
}
BENCHMARK(BM_RowCopy)->ArgName("width")->DenseRange(0, 2);

// memcpy of bytesPerPixel × width bytes from each stored row, in RowCopy's order.
void CopyRows(benchmark::State& state, int32_t bytesPerPixel) {
  const int32_t width = kWidths[state.range(0)];
  PatternBitmap bitmap(width);
  if (!bitmap.ok()) {
    state.SkipWithError("bitmap set-up failed");
    return;
  }
  const RenderBitmap* record = bitmap.get();
  const size_t bytes = static_cast<size_t>(width) * bytesPerPixel;
  std::vector<uint8_t> buffer(bytes);
  for (auto _ : state) {
    for (int32_t row = 0; row < kHeight; ++row) {
      std::memcpy(buffer.data(), record->pixels + static_cast<size_t>(row) * record->stride,
                  bytes);
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
  }
  // Bytes delivered, as for RowCopy, so the rates compare the same rows.
  Label(state, width, static_cast<int64_t>(record->bytesPerRow) * kHeight);
}

void BM_MemcpyDeliveredBytes(benchmark::State& state) { CopyRows(state, 3); }
void BM_MemcpyStoredBytes(benchmark::State& state) { CopyRows(state, 4); }
BENCHMARK(BM_MemcpyDeliveredBytes)->ArgName("width")->DenseRange(0, 2);
BENCHMARK(BM_MemcpyStoredBytes)->ArgName("width")->DenseRange(0, 2);

}  // namespace

int main(int argc, char** argv) { return napbench::RunBenchmarks(argc, argv); }
