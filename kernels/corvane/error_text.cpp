// English text for the kernel's named results, for the CLI's messages.
#include "kernels/corvane/corvane_host.h"

namespace {

struct ErrorName {
  int32_t code;
  const char* text;
};

// Row order is free because each code appears once; a code without a row gets the fallback text of
// CvErrorText.
constexpr ErrorName kErrorNames[] = {
    {1, "success"},
    {kCvErrNoMemory, "out of memory"},
    {kCvErrNotFound, "no such file"},
    {kCvErrNotRegular, "not a regular file"},
    {kCvErrUnreadable, "cannot read the file"},
    {kCvErrTooLarge, "file too large (over 1 GiB)"},
    {kCvErrBadBlock, "not a live memory block"},
    {kCvErrBadHandle, "not an open handle"},
    {kCvErrBadBitmapSize, "bad bitmap size"},
    {kCvErrBadRecord, "bad bitmap record"},
    {kCvErrBadRow, "row out of range"},
    {kCvErrNoStorage, "bitmap has no pixel storage"},
};

}  // namespace

// Scans the table for an exact match, so -60 gives "no such file" while 0 reaches the fallback.
// The result is never null and points to a string literal, which callers must not free or modify.
extern "C" const char* NAP_CDECL CvErrorText(int32_t code) {
  for (const ErrorName& e : kErrorNames) {
    if (e.code == code) return e.text;
  }
  return "unknown error";
}
