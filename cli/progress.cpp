#include "cli/progress.h"

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/output_file.h"

namespace napcli {

namespace {
std::string Clock(double seconds) {
  const long whole = seconds < 0 ? 0 : static_cast<long>(seconds + 0.5);
  char buffer[32];
  if (whole >= 3600) {
    std::snprintf(buffer, sizeof(buffer), "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(buffer, sizeof(buffer), "%ld:%02ld", whole / 60, whole % 60);
  }
  return buffer;
}
}  // namespace

Progress::Progress(size_t total, bool quiet)
    : total_(total), quiet_(quiet), terminal_(::isatty(STDERR_FILENO) == 1) {
  start_ = std::chrono::steady_clock::now();
  lastDraw_ = start_ - std::chrono::seconds(1);
  SetInterruptReport([](void* self) { static_cast<Progress*>(self)->Interrupted(); }, this);
}

Progress::~Progress() {
  SetInterruptReport(nullptr, nullptr);
  Finish();
}

void Progress::Interrupted() {
  // Without waiting: a worker may hold the lock while it is blocked writing to standard
  // output; the counts are read as they stand then.
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (barShown_) {
    std::fputs("\n", stderr);
    barShown_ = false;
  }
  FlushStdoutIfFree();
  std::fprintf(stderr, "nap: interrupted: converted %zu, skipped %zu, failed %zu of %zu after %.2f s\n",
               converted_, skipped_, failed_, total_, elapsedSeconds());
  std::fflush(stderr);
}

double Progress::elapsedSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::Converted(const std::string& input, const std::string& output) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++converted_;
  if (!quiet_ && !terminal_) std::printf("%s -> %s\n", input.c_str(), output.c_str());
  Step();
}

void Progress::Skipped(const std::string& input, const std::string& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++skipped_;
  if (!quiet_) {
    ClearBar();
    std::printf("skipped %s: %s\n", input.c_str(), reason.c_str());
  }
  Step();
}

void Progress::Failed(const std::string& input, const std::string& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++failed_;
  ClearBar();
  std::fflush(stdout);
  ReportError(input, reason);
  Step();
}

void Progress::Warned(const std::string& input, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ClearBar();
  std::fflush(stdout);
  for (const std::string& warning : warnings) ReportError(input, "warning: " + warning);
  Step();
}

void Progress::Step() {
  if (terminal_ && !quiet_) DrawBar(converted_ + skipped_ + failed_ == total_);
}

void Progress::DrawBar(bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  const size_t done = converted_ + skipped_ + failed_;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const double rate = elapsed > 0 ? done / elapsed : 0;
  const double eta = rate > 0 ? (total_ - done) / rate : 0;
  constexpr int kWidth = 30;
  const int filled = total_ == 0 ? kWidth : static_cast<int>(kWidth * done / total_);
  std::string bar(filled, '#');
  bar.append(kWidth - filled, '.');
  char line[200];
  std::snprintf(line, sizeof(line), "\r[%s] %zu/%zu  %zu failed  %.1f/s  ETA %s \x1b[K",
                bar.c_str(), done, total_, failed_, rate, Clock(eta).c_str());
  std::fputs(line, stderr);
  std::fflush(stderr);
  barShown_ = true;
}

void Progress::ClearBar() {
  if (!barShown_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  barShown_ = false;
}

void Progress::Finish() {
  std::lock_guard<std::mutex> lock(mutex_);
  ClearBar();
  std::fflush(stdout);
}

int DefaultJobs() {
  // The CPUs this process may run on (taskset, a container's cpuset), not all the machine has.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return count;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

void RunParallel(size_t count, int jobs, const std::function<void(size_t)>& work) {
  if (jobs <= 0) jobs = DefaultJobs();
  const size_t threads = std::min<size_t>(static_cast<size_t>(jobs), count);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) work(i);
  };
  if (threads <= 1) {
    worker();
    return;
  }
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& thread : pool) thread.join();
}

}  // namespace napcli
