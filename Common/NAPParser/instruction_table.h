// What each byte value begins, by name and by the operands it takes: the one table that the
// step checks (step_check.h) and the byte listing of `nap check --list` read. The 8-bit
// picture opcodes are their 7-bit twins 0x80 above; C1 controls are named by their 8-bit byte
// (ESC and the 7-bit final, 0x40-0x5F, name the same control).
#pragma once

#include <array>
#include <cstdint>

enum class OperandShape : uint8_t {
  kNone,       // no operands of its own
  kMulti,      // multi-value operands (points), at least minimum of them
  kSingle,     // single-value operands (colour indexes)
  kFixed,      // a few fixed-format bytes (RESET, DOMAIN, TEXT, TEXTURE, WAIT, BLINK)
};

// Which of a point instruction's operands are absolute positions.
enum class Absolute : uint8_t { kNone, kFirst, kAll };

struct InstructionInfo {
  const char* name;       // as the standard spells it, upper case; null: no name
  OperandShape shape;
  uint8_t minimum;        // kMulti: operands an instruction needs
  Absolute absolute;
};

namespace instruction_detail {

struct PictureRow {
  uint8_t sevenBit;
  InstructionInfo info;
};

using S = OperandShape;
using A = Absolute;
inline constexpr PictureRow kPictureRows[] = {
    {0x20, {"RESET", S::kFixed, 0, A::kNone}},
    {0x21, {"DOMAIN", S::kFixed, 0, A::kNone}},
    {0x22, {"TEXT", S::kFixed, 0, A::kNone}},
    {0x23, {"TEXTURE", S::kFixed, 0, A::kNone}},
    {0x24, {"POINT SET ABS", S::kMulti, 1, A::kAll}},
    {0x25, {"POINT SET REL", S::kMulti, 1, A::kNone}},
    {0x26, {"POINT ABS", S::kMulti, 1, A::kAll}},
    {0x27, {"POINT REL", S::kMulti, 1, A::kNone}},
    {0x28, {"LINE ABS", S::kMulti, 1, A::kAll}},
    {0x29, {"LINE REL", S::kMulti, 1, A::kNone}},
    {0x2A, {"SET & LINE ABS", S::kMulti, 2, A::kAll}},
    {0x2B, {"SET & LINE REL", S::kMulti, 2, A::kFirst}},
    {0x2C, {"ARC OUTLINED", S::kMulti, 1, A::kNone}},
    {0x2D, {"ARC FILLED", S::kMulti, 1, A::kNone}},
    {0x2E, {"SET & ARC OUTLINED", S::kMulti, 2, A::kFirst}},
    {0x2F, {"SET & ARC FILLED", S::kMulti, 2, A::kFirst}},
    {0x30, {"RECT OUTLINED", S::kMulti, 1, A::kNone}},
    {0x31, {"RECT FILLED", S::kMulti, 1, A::kNone}},
    {0x32, {"SET & RECT OUTLINED", S::kMulti, 2, A::kFirst}},
    {0x33, {"SET & RECT FILLED", S::kMulti, 2, A::kFirst}},
    {0x34, {"POLY OUTLINED", S::kMulti, 1, A::kNone}},
    {0x35, {"POLY FILLED", S::kMulti, 1, A::kNone}},
    {0x36, {"SET & POLY OUTLINED", S::kMulti, 2, A::kFirst}},
    {0x37, {"SET & POLY FILLED", S::kMulti, 2, A::kFirst}},
    {0x38, {"FIELD", S::kMulti, 0, A::kFirst}},
    {0x39, {"INCREMENTAL POINT", S::kFixed, 0, A::kNone}},
    {0x3A, {"INCREMENTAL LINE", S::kFixed, 0, A::kNone}},
    {0x3B, {"INCREMENTAL POLY FILLED", S::kFixed, 0, A::kNone}},
    {0x3C, {"SET COLOR", S::kFixed, 0, A::kNone}},
    {0x3D, {"WAIT", S::kFixed, 0, A::kNone}},
    {0x3E, {"SELECT COLOR", S::kSingle, 0, A::kNone}},
    {0x3F, {"BLINK", S::kFixed, 0, A::kNone}},
};

struct ControlRow {
  uint8_t byte;
  const char* name;
};
inline constexpr ControlRow kControlRows[] = {
    {0x00, "NUL"},    {0x07, "BEL"},       {0x08, "APB"},       {0x09, "APF"},
    {0x0A, "APD"},    {0x0B, "APU"},       {0x0C, "CS"},        {0x0D, "APR"},
    {0x0E, "SO"},     {0x0F, "SI"},        {0x18, "CAN"},       {0x19, "SS2"},
    {0x1A, "SUB"},    {0x1B, "ESC"},       {0x1C, "APS"},       {0x1D, "SS3"},
    {0x1E, "APH"},    {0x1F, "NSR"},       {0x7F, "DEL"},
    {0x80, "DEF MACRO"}, {0x81, "DEFP MACRO"}, {0x82, "DEFT MACRO"}, {0x83, "DEF DRCS"},
    {0x84, "DEF TEXTURE"}, {0x85, "END"},  {0x86, "REPEAT"},    {0x87, "REPEAT TO EOL"},
    {0x88, "REVERSE VIDEO"}, {0x89, "NORMAL VIDEO"}, {0x8A, "SMALL TEXT"},
    {0x8B, "MEDIUM TEXT"}, {0x8C, "NORMAL TEXT"}, {0x8D, "DOUBLE HEIGHT"},
    {0x8F, "DOUBLE SIZE"},  {0x95, "WORD WRAP ON"}, {0x96, "WORD WRAP OFF"},
    {0x97, "SCROLL ON"}, {0x98, "SCROLL OFF"}, {0x99, "UNDERLINE START"},
    {0x9A, "UNDERLINE STOP"}, {0x9B, "CSI"},
};

constexpr std::array<InstructionInfo, 256> BuildInstructionTable() {
  std::array<InstructionInfo, 256> table{};
  for (InstructionInfo& e : table) e = {nullptr, S::kNone, 0, A::kNone};
  for (const PictureRow& r : kPictureRows) {
    table[r.sevenBit] = r.info;
    table[r.sevenBit + 0x80] = r.info;
  }
  for (const ControlRow& r : kControlRows) table[r.byte] = {r.name, S::kNone, 0, A::kNone};
  return table;
}

}  // namespace instruction_detail

inline constexpr std::array<InstructionInfo, 256> kInstructionTable =
    instruction_detail::BuildInstructionTable();

// True for the picture opcodes 0x20-0x3F and their 8-bit twins.
[[nodiscard]] constexpr bool IsPictureOpcode(uint8_t b) {
  return (b >= 0x20 && b <= 0x3F) || (b >= 0xA0 && b <= 0xBF);
}
