// Forced results: one slot per operation, counted down per call under one mutex so that loads
// in other threads see a consistent count. A slot fires once and then disarms.
#include <mutex>

#include "kernels/corvane/corvane_host.h"
#include "kernels/corvane/forced_results.h"

namespace corvane {
namespace {

constexpr int32_t kFirstOp = kCvOpBitmapSetup;
constexpr int32_t kLastOp = kCvOpSurfaceOpen;

struct ForcedSlot {
  int32_t callsLeft;  // calls until the forced one, counting it; 0 disarmed
  int32_t result;     // what that call returns
};

struct ForcedTable {
  std::mutex mutex;
  ForcedSlot slots[kLastOp + 1] = {};
};

ForcedTable& Table() {
  static ForcedTable* table = new ForcedTable;
  return *table;
}

}  // namespace

bool TakeForcedResult(int32_t op, int32_t* result) {
  if (op < kFirstOp || op > kLastOp) return false;
  ForcedTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  ForcedSlot& slot = t.slots[op];
  if (slot.callsLeft == 0) return false;
  if (--slot.callsLeft != 0) return false;
  *result = slot.result;
  return true;
}

}  // namespace corvane

extern "C" void NAP_CDECL CvForceResult(int32_t op, int32_t nth, int32_t result) {
  corvane::ForcedTable& t = corvane::Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (nth <= 0) {
    for (corvane::ForcedSlot& slot : t.slots) slot = {};
    return;
  }
  if (op < corvane::kFirstOp || op > corvane::kLastOp) return;
  t.slots[op] = {nth, result};
}
