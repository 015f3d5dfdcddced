// The dispatch table: what the driver does with each of the 256 byte values, row for row the
// table of instructions.
#pragma once

#include <array>
#include <cstdint>

enum class NapOp : uint8_t {
  kIgnore,          // passed over
  kTextRun,         // HT, SI, 0x89, 0x8F: CollectText
  kReset,
  kDomain,
  kText,
  kTexture,
  kPointSetAbs,
  kPointSetRel,
  kLineAbs,
  kLineRel,
  kSetLineAbs,
  kSetLineRel,
  kArc,
  kSetArc,
  kRect,
  kSetRect,
  kPoly,
  kSetPoly,
  kField,
  kSetColor,
  kSelectColor,
  // The faithful reading's own entries, where it differs from the compatible one.
  kResetFaithful,
  kTextureFaithful,
  kDomainFaithful,
  kPointAbs,
  kPointRel,
  kPointSetAbsFaithful,
  kPointSetRelFaithful,
  kSetColorFaithful,
  kSelectColorFaithful,
  kClearScreen,
  kNonSelectiveReset,
  kTextFaithful,          // TEXT, FIELD, the text controls and ESC of the faithful reading
  kFieldFaithful,
  kTextControlFaithful,
  kEscapeFaithful,
  kWaitFaithful,
  kBlinkFaithful,
  kIncrementalPoint,
  kIncrementalLine,
  kIncrementalPolygon,
  kRectFaithful,
  kSetRectFaithful,
  kSetLineAbsFaithful,
  kSetLineRelFaithful,
  kLineAbsFaithful,
  kLineRelFaithful,
  kArcFaithful,
  kSetArcFaithful,
  kPolyFaithful,
  kSetPolyFaithful,
};

struct DispatchEntry {
  NapOp op;
  bool filled;   // the driver sets fillNext = 1 before the handler (FILLED opcodes)
};

namespace dispatch_detail {
struct Row {
  uint8_t sevenBit;
  NapOp op;
  bool filled;
};
// Each picture instruction has a 7-bit opcode and an 8-bit twin 0x80 above it.
inline constexpr Row kRows[] = {
    {0x20, NapOp::kReset, false},       {0x21, NapOp::kDomain, false},
    {0x22, NapOp::kText, false},        {0x23, NapOp::kTexture, false},
    {0x24, NapOp::kPointSetAbs, false}, {0x25, NapOp::kPointSetRel, false},
    {0x26, NapOp::kPointSetAbs, false}, {0x27, NapOp::kPointSetRel, false},
    {0x28, NapOp::kLineAbs, false},     {0x29, NapOp::kLineRel, false},
    {0x2A, NapOp::kSetLineAbs, false},  {0x2B, NapOp::kSetLineRel, false},
    {0x2C, NapOp::kArc, false},         {0x2D, NapOp::kArc, true},
    {0x2E, NapOp::kSetArc, false},      {0x2F, NapOp::kSetArc, true},
    {0x30, NapOp::kRect, false},        {0x31, NapOp::kRect, true},
    {0x32, NapOp::kSetRect, false},     {0x33, NapOp::kSetRect, true},
    {0x34, NapOp::kPoly, false},        {0x35, NapOp::kPoly, true},
    {0x36, NapOp::kSetPoly, false},     {0x37, NapOp::kSetPoly, true},
    {0x38, NapOp::kField, false},       {0x3C, NapOp::kSetColor, false},
    {0x3E, NapOp::kSelectColor, false},
};

constexpr std::array<DispatchEntry, 256> BuildTable() {
  std::array<DispatchEntry, 256> table{};
  for (DispatchEntry& e : table) e = {NapOp::kIgnore, false};
  for (const Row& r : kRows) {
    table[r.sevenBit] = {r.op, r.filled};
    table[r.sevenBit + 0x80] = {r.op, r.filled};
  }
  for (uint8_t b : {0x09, 0x0F, 0x89, 0x8F}) table[b] = {NapOp::kTextRun, false};
  return table;
}

// The faithful reading: the same table with its own entries where the standard's behaviour
// differs from the compatible reading's.
inline constexpr Row kFaithfulRows[] = {
    {0x20, NapOp::kResetFaithful, false},     {0x21, NapOp::kDomainFaithful, false},
    {0x23, NapOp::kTextureFaithful, false},
    {0x24, NapOp::kPointSetAbsFaithful, false},
    {0x25, NapOp::kPointSetRelFaithful, false},
    {0x26, NapOp::kPointAbs, false},          {0x27, NapOp::kPointRel, false},
    {0x3C, NapOp::kSetColorFaithful, false},  {0x3E, NapOp::kSelectColorFaithful, false},
    {0x3D, NapOp::kWaitFaithful, false},      {0x38, NapOp::kFieldFaithful, false},
    {0x3F, NapOp::kBlinkFaithful, false},
    {0x39, NapOp::kIncrementalPoint, false},  {0x3A, NapOp::kIncrementalLine, false},
    {0x3B, NapOp::kIncrementalPolygon, false},
    {0x30, NapOp::kRectFaithful, false},      {0x31, NapOp::kRectFaithful, true},
    {0x32, NapOp::kSetRectFaithful, false},   {0x33, NapOp::kSetRectFaithful, true},
    {0x28, NapOp::kLineAbsFaithful, false},   {0x29, NapOp::kLineRelFaithful, false},
    {0x2A, NapOp::kSetLineAbsFaithful, false},
    {0x2B, NapOp::kSetLineRelFaithful, false},
    {0x2C, NapOp::kArcFaithful, false},      {0x2D, NapOp::kArcFaithful, true},
    {0x2E, NapOp::kSetArcFaithful, false},    {0x2F, NapOp::kSetArcFaithful, true},
    {0x34, NapOp::kPolyFaithful, false},      {0x35, NapOp::kPolyFaithful, true},
    {0x36, NapOp::kSetPolyFaithful, false},   {0x37, NapOp::kSetPolyFaithful, true},
};

constexpr std::array<DispatchEntry, 256> BuildFaithfulTable() {
  std::array<DispatchEntry, 256> table = BuildTable();
  for (const Row& r : kFaithfulRows) {
    table[r.sevenBit] = {r.op, r.filled};
    table[r.sevenBit + 0x80] = {r.op, r.filled};
  }
  table[0x0C] = {NapOp::kClearScreen, false};
  table[0x1F] = {NapOp::kNonSelectiveReset, false};
  for (uint8_t b : {0x22, 0xA2}) table[b] = {NapOp::kTextFaithful, false};
  for (uint8_t b : {0x38, 0xB8}) table[b] = {NapOp::kFieldFaithful, false};
  // Cursor moves, shifts, and the C1 text controls (sizes, REPEAT, video, wrap, underline).
  for (uint8_t b : {0x08, 0x09, 0x0A, 0x0B, 0x0D, 0x0E, 0x0F, 0x19, 0x1C, 0x1D, 0x1E}) {
    table[b] = {NapOp::kTextControlFaithful, false};
  }
  for (int b = 0x86; b <= 0x9A; ++b) {
    if (b != 0x8E && b != 0x90 && (b < 0x91 || b > 0x94)) {
      table[b] = {NapOp::kTextControlFaithful, false};
    }
  }
  table[0x1B] = {NapOp::kEscapeFaithful, false};
  return table;
}
}  // namespace dispatch_detail

inline constexpr std::array<DispatchEntry, 256> kDispatchTable = dispatch_detail::BuildTable();
inline constexpr std::array<DispatchEntry, 256> kFaithfulDispatchTable =
    dispatch_detail::BuildFaithfulTable();
