// Words for every status our hosts can meet: the filter's own codes, the imaging kernel's and
// the vector kernel's, in one table (the codes do not overlap; -1, out of memory, is shared).
// Header-only, for the nap tool, the Windows host and the benchmarks alike.
#pragma once

#include <cstdint>

#include "Common/nap_status.h"
#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"

namespace naphost {

struct StatusText {
  int32_t code;
  const char* text;
};

inline constexpr StatusText kStatusTexts[] = {
    {kNapOk, "success"},
    {kNapIncomplete, "the picture is incomplete"},
    {kNapNoMemory, "out of memory"},
    {kNapBadRequest, "not a .nap file name"},
    {kNapNoDrawing, "no drawing for a vector load"},
    {kNapNoOperands, "an instruction lacks its operands"},
    {kCvErrNotFound, "no such file"},
    {kCvErrNotRegular, "not a regular file"},
    {kCvErrUnreadable, "cannot read the file"},
    {kCvErrTooLarge, "file too large (over 1 GiB)"},
    {kCvErrBadBlock, "not a live memory block"},
    {kCvErrBadHandle, "not an open handle"},
    {kCvErrModeFixed, "the memory ledger's mode is fixed once a block is made"},
    {kCvErrBadMode, "not a memory ledger mode"},
    {kCvErrBadBitmapSize, "bitmap size out of range"},
    {kCvErrBadRecord, "bad bitmap record"},
    {kCvErrBadRow, "row out of range"},
    {kCvErrNoStorage, "bitmap has no pixel storage"},
    {kVxNoDrawing, "not a live drawing"},
    {kVxBadArgument, "bad argument to the vector kernel"},
    {kVxBadRecord, "object record refused"},
    {kVxBadContext, "the drawing surface has no pixels or a bad shape"},
    {kVxNoPainter, "the painter module (libvextrel_cairo) could not be loaded"},
};

// The words for code, or null when no table entry has it.
inline const char* StatusTextOf(int32_t code) {
  for (const StatusText& s : kStatusTexts) {
    if (s.code == code) return s.text;
  }
  return nullptr;
}

}  // namespace naphost
