// Process-wide test instruments of the kernel: forced results and the call log. Both are
// guarded by one mutex, so loads in several threads may use the kernel at once; while no
// forcing is pending and the log is off, each check is one atomic load, and callers build a
// log line only when VxCallLogOn() says it is wanted.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "kernels/vextrel/vextrel_host.h"

// Counts one call of op; true (and *result set) when a forced result is due for it.
bool VxTakeForced(VxOperation op, int32_t* result);

// Appends "line\n" to the call log when logging is on.
void VxLogCall(const std::string& line);
bool VxCallLogOn();

// Whether either instrument is active: bit kVxForcedPendingBit while a forcing is pending, bit
// kVxCallLogBit while the log is on; set under the instruments' mutex. Hidden: only this
// library's own files read it, straight rather than through the symbol table.
#if defined(__ELF__)
#define VX_HIDDEN __attribute__((visibility("hidden")))
#else
#define VX_HIDDEN
#endif
constexpr uint32_t kVxForcedPendingBit = 1;
constexpr uint32_t kVxCallLogBit = 2;
extern std::atomic<uint32_t> gVxInstruments VX_HIDDEN;

// True when no forcing is pending and the log is off (every load outside tests): the store's
// hot calls then skip both with this one relaxed load. Relaxed is enough: a test orders its
// VxForceResult or VxCallLogEnable before the calls it means (same thread, or a join or a lock
// between), so the load sees it; what they guard is read under the instruments' mutex.
inline bool VxInstrumentsIdle() { return gVxInstruments.load(std::memory_order_relaxed) == 0; }

// Copies text into buffer (0-terminated, cut to capacity - 1); returns text's length.
uint32_t VxCopyOut(const std::string& text, char* buffer, uint32_t capacity);
