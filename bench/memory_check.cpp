// Peak live bytes of one load, through our allocator's accounting (the ledger in its debug
// mode, which counts; the blocks are those of the release mode that nap runs). A raster load may hold the bitmap (the painter's surface), one row buffer and the
// drawing's small records, never a second copy of the picture; a vector load holds the file
// bytes and small records only. A raster load of a polygon of 10^6 vertices stays within 4x
// the memory of its vector load (the process's peak resident bytes, each load in a child of
// its own, since the painter's and cairo's memory lies outside the ledger). Prints the
// figures and fails (exit 1) when a bound is broken: a plain memory check that ctest runs,
// with no timing in it.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "Common/nap/nap_filter.h"
#include "bench/bench_support.h"
#include "host/load_requests.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"
#include "platform/object_records.h"

namespace {

using napbench::Bytes;

// Room for the drawing state, the bitmap and surface records, the text attributes, the
// parser's input record and one instruction's scratch, point list and vertex copy.
constexpr int64_t kSmallMargin = 64 * 1024;

constexpr int32_t kPolylinePoints = 100000;

int gFailures = 0;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAIL: %s\n", what.c_str());
    ++gFailures;
  }
}

int64_t HeapInUse() { return static_cast<int64_t>(mallinfo2().uordblks); }

struct Peak {
  int64_t peak;     // peak live ledger bytes above those live before the load
  int32_t result;
};

template <class Load>
Peak Measure(Load load) {
  const int64_t liveBefore = CvLedgerLiveBytes();
  CvLedgerResetPeak();
  const int32_t result = load();
  return {CvLedgerPeakBytes() - liveBefore, result};
}

// While a raster load paints, the file bytes are gone (the parse released them); before, the
// bitmap is not there yet. So the peak is the larger of the two phases and small records.
int64_t RasterBound(int64_t bitmap, int64_t row, int64_t fileBytes) {
  return std::max(bitmap + row, fileBytes) + kSmallMargin;
}

// A vector load into a drawing of our own, with the heap bytes that the drawing's objects take
// (our vector kernel keeps them on the C++ heap, outside the ledger).
int32_t VectorLoadMeasured(FileHandle file, int32_t* objects, int64_t* drawingBytes) {
  DrawingHandle drawing;
  std::memset(&drawing, 0, sizeof drawing);
  if (DrawingInit(&drawing) != 1) return -1;
  LoadRequest request;
  naphost::PrepareVectorLoad(request, file, &drawing);
  const int64_t heapBefore = HeapInUse();
  const int32_t result = fltLoad(&request);
  *drawingBytes = HeapInUse() - heapBefore;
  *objects = VxObjectCount(&drawing);
  (void)DrawingFree(&drawing);
  return result;
}

struct Delivery {
  int32_t rows = 0;
  int64_t liveMax = 0;   // the most live ledger bytes seen while rows were handed over
};

int32_t NAP_CDECL WatchRow(void* callbackArg, HostBitmap*, uint8_t*, int32_t, int32_t, int32_t,
                           void*) {
  auto* d = static_cast<Delivery*>(callbackArg);
  ++d->rows;
  d->liveMax = std::max(d->liveMax, CvLedgerLiveBytes());
  return 1;
}

int32_t RasterLoadWatched(FileHandle file, int32_t width, int32_t height, Delivery* delivery) {
  HostOptions options{};
  HostBitmap bitmap{};
  LoadRequest request;
  naphost::PrepareRasterLoad(request, file, &bitmap, &options, &WatchRow, delivery, width,
                             height);
  return fltLoad(&request);
}

// transient: what one instruction may hold for itself during the parse (a long polyline's
// point list and the builder's vertex copy), on top of the file bytes.
void RasterCase(const char* name, const Bytes& bytes, int32_t width, int32_t height,
                int64_t transient = 0) {
  const napbench::MemoryHostFile file(bytes);
  const int64_t liveBefore = CvLedgerLiveBytes();
  Delivery d;
  const Peak p = Measure([&] { return RasterLoadWatched(file.handle(), width, height, &d); });
  const int64_t delivering = d.liveMax - liveBefore;
  const int64_t bitmap = int64_t{width} * height * 4;              // the surface, 4 bytes a pixel
  const int64_t row = ((int64_t{24} * width + 31) / 32) * 4;       // one delivered row
  const int64_t fileBytes = static_cast<int64_t>(bytes.size());
  std::printf("raster %-9s %5dx%-5d file %7zu  peak %9" PRId64 "  while delivering %9" PRId64
              " = bitmap %9" PRId64 " + row %5" PRId64 " + %5" PRId64 "\n",
              name, width, height, bytes.size(), p.peak, delivering, bitmap, row,
              delivering - bitmap - row);
  const std::string where = std::string("raster ") + name + " " + std::to_string(width) + "x" +
                            std::to_string(height);
  Check(p.result == 1 && d.rows == height, where + ": the load did not deliver every row");
  Check(delivering >= bitmap + row, where + ": the bitmap or the row buffer is not counted");
  Check(delivering <= bitmap + row + kSmallMargin,
        where + ": delivery holds more than the bitmap, one row and a small margin");
  Check(p.peak <= RasterBound(bitmap, row, fileBytes + transient),
        where + ": the load's peak is above the larger of its parse and its delivery");
}

void VectorCase(const char* name, const Bytes& bytes, int64_t transient = 0) {
  const napbench::MemoryHostFile file(bytes);
  int32_t objects = 0;
  int64_t drawingBytes = 0;
  const Peak p =
      Measure([&] { return VectorLoadMeasured(file.handle(), &objects, &drawingBytes); });
  std::printf("vector %-10s file %8zu  peak %10" PRId64 "  rest %7" PRId64
              "  drawing %d objects, %" PRId64 " heap bytes\n",
              name, bytes.size(), p.peak, p.peak - static_cast<int64_t>(bytes.size()), objects,
              drawingBytes);
  const std::string where = std::string("vector ") + name;
  Check(p.result == 1, where + ": the load failed");
  Check(p.peak >= static_cast<int64_t>(bytes.size()), where + ": the file bytes are not counted");
  Check(p.peak <= static_cast<int64_t>(bytes.size()) + transient + kSmallMargin,
        where + ": more than the file bytes, one instruction's points and a small margin");
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
  }
  return -1;
}

// The peak resident bytes that load adds, run in a child process whose peak is first reset to
// what it holds (the parent's file bytes included); -1 where the system cannot say.
template <class Load>
int64_t PeakResidentOfChild(Load load) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    int64_t grown = -1;
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";   // the peak (VmHWM) starts again from the resident bytes now
    reset.close();
    const int64_t base = StatusBytes("VmRSS");
    if (reset.good() && base >= 0 && StatusBytes("VmHWM") <= base + 256 * 1024) {
      if (load() == 1) grown = StatusBytes("VmHWM") - base;
    }
    const ssize_t written = write(pipeFds[1], &grown, sizeof grown);
    _exit(written == sizeof grown ? 0 : 1);
  }
  close(pipeFds[1]);
  int64_t grown = -1;
  if (child < 0 || read(pipeFds[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  close(pipeFds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return grown;
}

void LargePolygonCase(const char* name, const Bytes& bytes) {
  const napbench::MemoryHostFile file(bytes);
  const int64_t vector =
      PeakResidentOfChild([&] { return napbench::VectorLoad(file.handle(), nullptr); });
  const int64_t raster =
      PeakResidentOfChild([&] { return napbench::RasterLoad(file.handle(), 1024, 768, nullptr); });
  if (vector <= 0 || raster < 0) {
    std::printf("large %-8s resident peaks unavailable here (/proc/self/clear_refs), skipped\n",
                name);
    return;
  }
  std::printf("large %-8s file %8zu  vector load peak %10" PRId64 "  raster 1024x768 peak %10" PRId64
              "  = %.2f x the vector load\n",
              name, bytes.size(), vector, raster, static_cast<double>(raster) / vector);
  Check(raster <= 4 * vector, std::string("large ") + name +
                                  ": the raster load holds more than 4x its vector load");
}

}  // namespace

int main() {
  if (CvLedgerSetMode(kCvLedgerDebug) != 1) return 1;
  const Bytes mixed = napbench::MakeStream(napbench::StreamClass::kMixed, 16 * 1024, nullptr);
  const Bytes lines = napbench::MakeStream(napbench::StreamClass::kLines, 256 * 1024, nullptr);
  const Bytes polyline = napbench::MakePolyline(kPolylinePoints);

  RasterCase("mixed", mixed, 256, 192);
  RasterCase("mixed", mixed, 1024, 768);
  RasterCase("mixed", mixed, 4096, 3072);
  RasterCase("mixed", mixed, 64, 8192);   // a tall picture: still one row at a time
  const int64_t polylineLists = 2 * int64_t{kPolylinePoints} * int64_t{sizeof(VertexEntry)};
  RasterCase("polyline", polyline, 1024, 768, polylineLists);
  VectorCase("mixed", mixed);
  VectorCase("lines", lines);
  VectorCase("polyline", polyline, polylineLists);
  LargePolygonCase("zigzag", napbench::MakeFilledPolygon(1000000, napbench::PolygonShape::kZigzag));
  LargePolygonCase("spiral", napbench::MakeFilledPolygon(1000000, napbench::PolygonShape::kSpiral));

  // The corpus, when it lies beside the checkout: the largest peak of each mode.
  const auto files = napbench::CorpusFiles();
  if (files.empty()) {
    std::printf("corpus: ../shared/corpus is absent, skipped\n");
  } else {
    int64_t rasterRest = 0;
    int64_t vectorRest = 0;
    const int64_t bitmap = int64_t{1024} * 800 * 4;
    const int64_t row = 1024 * 3;
    for (const std::string& path : files) {
      const Bytes bytes = napbench::ReadWholeFile(path);
      const napbench::MemoryHostFile file(bytes);
      const int64_t liveBefore = CvLedgerLiveBytes();
      Delivery d;
      const Peak r = Measure([&] { return RasterLoadWatched(file.handle(), 1024, 800, &d); });
      rasterRest = std::max(rasterRest, d.liveMax - liveBefore - bitmap - row);
      Check(d.liveMax - liveBefore <= bitmap + row + kSmallMargin,
            "corpus raster " + path + ": delivery holds more than the bitmap, one row and a margin");
      Check(r.peak <= RasterBound(bitmap, row, static_cast<int64_t>(bytes.size())),
            "corpus raster " + path + ": the peak is above the larger of parse and delivery");
      int32_t objects = 0;
      const Peak v = Measure([&] { return napbench::VectorLoad(file.handle(), &objects); });
      vectorRest = std::max(vectorRest, v.peak - static_cast<int64_t>(bytes.size()));
      Check(v.peak <= static_cast<int64_t>(bytes.size()) + kSmallMargin,
            "corpus vector " + path + ": more than the file bytes and a small margin");
    }
    std::printf("corpus: %zu files; raster 1024x800 held beyond bitmap + row while delivering at most %" PRId64
                " bytes; vector peak beyond the file bytes at most %" PRId64 " bytes\n",
                files.size(), rasterRest, vectorRest);
  }
  Check(CvLedgerLiveBlocks() == 0, "blocks left live after the loads");
  std::printf("%s\n", gFailures == 0 ? "memory bounds hold" : "memory bounds broken");
  return gFailures == 0 ? 0 : 1;
}
