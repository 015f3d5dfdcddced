// Progress of a batch: a bar with counts, rate and ETA redrawn on a terminal, or one plain
// line per picture elsewhere. Thread-safe: workers report as they finish.
#pragma once

#include <chrono>
#include <functional>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace napcli {

class Progress {
 public:
  // total pictures; quiet: nothing but failures. The bar goes to stderr when it is a terminal.
  Progress(size_t total, bool quiet);
  ~Progress();

  void Converted(const std::string& input, const std::string& output);
  void Skipped(const std::string& input, const std::string& reason);
  void Failed(const std::string& input, const std::string& reason);
  // "nap: INPUT: warning: ..." for each, the bar cleared first (nothing when there are none).
  void Warned(const std::string& input, const std::vector<std::string>& warnings);
  // Clears the bar (before the summary).
  void Finish();
  // On Ctrl-C (from the interrupt thread): ends the bar's line and prints
  // "interrupted: converted N, skipped N, failed N of T after S s".
  void Interrupted();

  double elapsedSeconds() const;
  size_t converted() const { return converted_; }
  size_t skipped() const { return skipped_; }
  size_t failed() const { return failed_; }

 private:
  void Step();          // under mutex_
  void DrawBar(bool force);
  void ClearBar();

  std::mutex mutex_;
  size_t total_;
  bool quiet_;
  bool terminal_;
  bool barShown_ = false;
  size_t converted_ = 0;
  size_t skipped_ = 0;
  size_t failed_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

// Runs work(i) for i in [0, count) on jobs threads (0: DefaultJobs).
void RunParallel(size_t count, int jobs, const std::function<void(size_t)>& work);
// The CPUs the process may run on (its affinity: taskset, a cpuset), at least 1.
int DefaultJobs();

}  // namespace napcli
