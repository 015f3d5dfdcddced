// Process-wide test instruments of the kernel: forced results and the call log. Both are
// guarded by one mutex, so loads in several threads may use the kernel at once; while no
// forcing is pending and the log is off, each check is one atomic load, and callers build a
// log line only when VxCallLogOn() says it is wanted.
#pragma once

#include <cstdint>
#include <string>

#include "kernels/vextrel/vextrel_host.h"

// Counts one call of op; true (and *result set) when a forced result is due for it.
bool VxTakeForced(VxOperation op, int32_t* result);

// Appends "line\n" to the call log when logging is on.
void VxLogCall(const std::string& line);
bool VxCallLogOn();

// Copies text into buffer (0-terminated, cut to capacity - 1); returns text's length.
uint32_t VxCopyOut(const std::string& text, char* buffer, uint32_t capacity);
