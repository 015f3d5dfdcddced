// Forced results (CvForceResult): a test names an operation, which of its coming calls, and the
// result that call gives instead of doing its work.
#pragma once

#include <cstdint>

namespace corvane {

// Counts one call of op; true when this call is the forced one, with *result set.
bool TakeForcedResult(int32_t op, int32_t* result);

}  // namespace corvane
