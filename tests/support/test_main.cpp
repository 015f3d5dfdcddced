// GoogleTest main for every test program: debug ledger (leak reports name line and module),
// and at exit the test-only teardown of cairo's and fontconfig's process-wide caches, so that
// LeakSanitizer reports only our own leaks.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "kernels/corvane/corvane_host.h"

int main(int argc, char** argv) {
  CvLedgerSetMode(kCvLedgerDebug);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  cairo_debug_reset_static_data();
  FcFini();
  return rc;
}
