// GoogleTest main for every test program. The ledger mode comes from --ledger=MODE or else
// NAP_TEST_LEDGER (release, debug or strict; debug when neither is given), set before anything
// is allocated: ctest runs each program
// in release mode, the mode of nap and every host, and in debug mode, where leak reports name
// line and module. At exit, the test-only teardown of cairo's and fontconfig's process-wide
// caches, so that LeakSanitizer reports only our own leaks. The teardown goes through
// libvextrel, which does it only when the cairo module is mapped: a test program links no cairo
// of its own for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernels/corvane/corvane_host.h"
#include "kernels/vextrel/vextrel_host.h"

namespace {

int32_t LedgerModeNamed(const char* mode) {
  if (std::strcmp(mode, "debug") == 0) return kCvLedgerDebug;
  if (std::strcmp(mode, "release") == 0) return kCvLedgerRelease;
  if (std::strcmp(mode, "strict") == 0) return kCvLedgerStrict;
  std::fprintf(stderr, "the ledger mode must be release, debug or strict, not '%s'\n", mode);
  std::exit(2);
}

// Takes --ledger=MODE out of argv (GoogleTest would report it as unknown).
int32_t LedgerMode(int& argc, char** argv) {
  const char* mode = std::getenv("NAP_TEST_LEDGER");
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--ledger=", 9) == 0) {
      mode = argv[i] + 9;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return mode != nullptr ? LedgerModeNamed(mode) : kCvLedgerDebug;
}

}  // namespace

int main(int argc, char** argv) {
  if (CvLedgerSetMode(LedgerMode(argc, argv)) != 1) {
    std::fprintf(stderr, "the ledger mode could not be set\n");
    return 2;
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  VxPainterRelease();
  return rc;
}
