// Status words made by the filter itself. Kernel and callback results pass up unchanged.
#pragma once

#include <cstdint>

constexpr int32_t kNapOk = 1;
constexpr int32_t kNapIncomplete = 0;      // arc point without a quadrant; text cut off by EOF
constexpr int32_t kNapNoMemory = -1;       // an allocation failed, or no surface on the bitmap
constexpr int32_t kNapBadRequest = -9;     // not a ".nap" name, or an unknown load mode
constexpr int32_t kNapNoDrawing = -13;     // a vector load without a drawing
constexpr int32_t kNapNoOperands = -506;   // an instruction that needs operands has too few
