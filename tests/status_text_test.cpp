// The words our hosts print for a status: every named code of the filter and both kernels has
// its own, and nothing is left for the nap tool to print as a bare number.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/status_text.h"

namespace {

struct TextCase {
  int32_t code;
  const char* text;
};
const TextCase kTexts[] = {
    {kNapBadRequest, "not a .nap file name"},
    {kNapNoOperands, "an instruction lacks its operands"},
    {kCvErrNotRegular, "not a regular file"},
    {kCvErrNotFound, "no such file"},
    {kCvErrUnreadable, "cannot read the file"},
    {kCvErrTooLarge, "file too large (over 1 GiB)"},
    {kCvErrNoMemory, "out of memory"},
    {kVxNoMemory, "out of memory"},
    {kCvErrBadBitmapSize, "bitmap size out of range"},
    {kVxNoPainter, "the painter module (libvextrel_cairo) could not be loaded"},
};

TEST(StatusText, NamedCodesHaveTheirWords) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.code);
    ASSERT_NE(naphost::StatusTextOf(c.code), nullptr);
    EXPECT_STREQ(naphost::StatusTextOf(c.code), c.text);
  }
  EXPECT_EQ(naphost::StatusTextOf(12345), nullptr);
}

// Every code of the three headers is in the table once: a code added to a header without
// words would reach a user as a number.
TEST(StatusText, EveryCodeOnceAndEveryTextDistinct) {
  const int32_t kCodes[] = {kNapOk,           kNapIncomplete,    kNapNoMemory,
                            kNapBadRequest,   kNapNoDrawing,     kNapNoOperands,
                            kCvErrNotFound,   kCvErrNotRegular,  kCvErrUnreadable,
                            kCvErrTooLarge,   kCvErrBadBitmapSize, kCvErrBadRecord,
                            kCvErrNoMemory,   kCvErrBadBlock,    kCvErrBadHandle,
                            kCvErrBadRow,     kCvErrNoStorage,   kCvErrModeFixed,
                            kCvErrBadMode,    kVxNoMemory,       kVxNoDrawing,
                            kVxBadArgument,   kVxBadRecord,      kVxBadContext,
                            kVxNoPainter};
  for (int32_t code : kCodes) EXPECT_NE(naphost::StatusTextOf(code), nullptr) << code;
  std::set<int32_t> codes;
  std::set<std::string> texts;
  for (const naphost::StatusText& s : naphost::kStatusTexts) {
    EXPECT_TRUE(codes.insert(s.code).second) << "code " << s.code << " twice";
    EXPECT_TRUE(texts.insert(s.text).second) << "text '" << s.text << "' twice";
  }
}

}  // namespace
