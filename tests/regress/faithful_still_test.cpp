// Regressions of the faithful reading's still picture on real pages.
#include <gtest/gtest.h>

#include <string>

#include "tests/reading_load.h"

namespace {

std::string FirstBrush(const std::string& dump) {
  const size_t at = dump.find("brush #");
  return at == std::string::npos ? "" : dump.substr(at + 6, 7);
}

// Animated pages draw every pose in an entry of its own and blink the entries in turn, so the
// still showed all poses at once (or none). It is the screen once the last byte is in at 9,600
// bit/s, 10 bits a byte (96 bytes a tenth of a second), each blink in its phase then: entry 9
// blinks to entry 12 (ON 2, OFF 2) under a rectangle, and the bytes after it take the time.
TEST(RegressFaithfulStill, BlinksAreInTheirPhaseWhenTheLastByteIsIn) {
  struct Case {
    const char* name;
    int fillerBytes;   // 01 bytes (ignored) after the rectangle
    const char* brush;
  } const cases[] = {
      {"the last byte at once: on (entry 12)", 0, "#00FFFF"},
      {"2 tenths of bytes later: off (entry 9)", 200, "#FF00BF"},
      {"4 tenths later: on again", 400, "#00FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string hex = "3E 64 3F 70 42 42 40 33 40 40 40 50 50 50";
    for (int i = 0; i < c.fillerBytes; ++i) hex += " 01";
    EXPECT_EQ(FirstBrush(VectorLoadIn("faithful", hex).dump), c.brush);
  }
}

}  // namespace
