// GoogleTest main for every test program: debug ledger (leak reports name line and module),
// and at exit the test-only teardown of cairo's and fontconfig's process-wide caches, so that
// LeakSanitizer reports only our own leaks. The teardown goes through libvextrel, which does
// it only when the cairo module is mapped: a test program links no cairo of its own for it.
#include <gtest/gtest.h>

#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"

int main(int argc, char** argv) {
  CvLedgerSetMode(kCvLedgerDebug);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  VxPainterRelease();
  return rc;
}
