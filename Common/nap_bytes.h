// Names of the single bytes that more than one part of the filter tests for: the C0 controls
// of the code and the operand byte without data bits.
#pragma once

#include <cstdint>

constexpr uint8_t kShiftOut = 0x0E;            // SO: G1 into GL
constexpr uint8_t kShiftIn = 0x0F;             // SI: G0 into GL
constexpr uint8_t kCancel = 0x18;              // CAN
constexpr uint8_t kSingleShift2 = 0x19;        // SS2
constexpr uint8_t kSubstitute = 0x1A;          // SUB
constexpr uint8_t kEscape = 0x1B;              // ESC
constexpr uint8_t kSingleShift3 = 0x1D;        // SS3

// An operand byte whose data bits are all 0: what a byte beyond the end of the file reads as,
// and what completes an operand cut short.
constexpr uint8_t kEmptyOperandByte = 0x40;
