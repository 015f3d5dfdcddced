// Forced results and the call log. Tests set them from any thread; the kernel's entry points
// consult them on every call, so everything here sits behind one mutex.
#include "kernels/vextrel/vextrel_instruments.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Forced {
  int32_t op;
  int64_t dueCall;   // the op's call number that gets the result
  int32_t result;
};

constexpr int32_t kOpSlots = 8;

std::mutex gMutex;
int64_t gCalls[kOpSlots] = {};   // calls of each op so far
std::vector<Forced> gForced;
// Forcings not yet due. While there are none, calls are not counted at all (the counts only
// matter relative to the moment a forcing is set), so the common path takes no lock.
std::atomic<int32_t> gPending{0};
std::atomic<bool> gLogOn{false};
std::string gLog;

// Under gMutex, after gPending or gLogOn changed.
void PublishInstruments() {
  const uint32_t on = (gPending.load(std::memory_order_relaxed) != 0 ? kVxForcedPendingBit : 0) |
                      (gLogOn.load(std::memory_order_relaxed) ? kVxCallLogBit : 0);
  gVxInstruments.store(on, std::memory_order_release);
}

}  // namespace

std::atomic<uint32_t> gVxInstruments{0};

bool VxTakeForced(VxOperation op, int32_t* result) {
  if (op <= 0 || op >= kOpSlots) return false;
  if (gPending.load(std::memory_order_acquire) == 0) return false;
  std::lock_guard<std::mutex> lock(gMutex);
  const int64_t call = ++gCalls[op];
  for (auto it = gForced.begin(); it != gForced.end(); ++it) {
    if (it->op == op && it->dueCall == call) {
      *result = it->result;
      gForced.erase(it);
      gPending.store(static_cast<int32_t>(gForced.size()), std::memory_order_release);
      PublishInstruments();
      return true;
    }
  }
  return false;
}

bool VxCallLogOn() { return gLogOn.load(std::memory_order_relaxed); }

void VxLogCall(const std::string& line) {
  if (!VxCallLogOn()) return;
  std::lock_guard<std::mutex> lock(gMutex);
  gLog += line;
  gLog += '\n';
}

uint32_t VxCopyOut(const std::string& text, char* buffer, uint32_t capacity) {
  if (buffer != nullptr && capacity > 0) {
    const size_t n = std::min<size_t>(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<uint32_t>(text.size());
}

extern "C" {

VEXTREL_API void NAP_CDECL VxForceResult(int32_t op, int32_t nth, int32_t result) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (nth <= 0) {
    gForced.clear();
  } else if (op > 0 && op < kOpSlots) {
    gForced.push_back({op, gCalls[op] + nth, result});
  }
  gPending.store(static_cast<int32_t>(gForced.size()), std::memory_order_release);
  PublishInstruments();
}

VEXTREL_API void NAP_CDECL VxCallLogEnable(int32_t on) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (on != 0) gLog.clear();   // each enable starts a fresh log
  gLogOn.store(on != 0, std::memory_order_relaxed);
  PublishInstruments();
}

VEXTREL_API uint32_t NAP_CDECL VxCallLogRead(char* buffer, uint32_t capacity) {
  std::lock_guard<std::mutex> lock(gMutex);
  return VxCopyOut(gLog, buffer, capacity);
}

}  // extern "C"
