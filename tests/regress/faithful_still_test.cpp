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
// still showed all poses at once (or none). It is the screen a minute after the first byte (15 s
// after the last for a longer page), each blink in its phase then, as a period terminal showed
// it: a tenth of BLINK is 109.85 ms (two ticks of the PC timer), the line brings 960 bytes a
// second and a blink starts 80 ms after its bytes are in. Entry 9 blinks to entry 12 (ON 1,
// OFF 1) under a rectangle: 545.4 tenths after it starts the minute is in its off phase; 01
// bytes (ignored) before it start it later, after it make the page longer.
TEST(RegressFaithfulStill, BlinksAreInTheirPhaseAMinuteAfterTheFirstByte) {
  struct Case {
    const char* name;
    int before;   // 01 bytes before the blink
    int after;    // and after the rectangle
    const char* brush;
  } const cases[] = {
      {"a short page, the minute after its first byte: off (entry 9)", 0, 0, "#FF00BF"},
      {"the blink starts a tenth later (105 bytes): on (entry 12)", 105, 0, "#00FFFF"},
      {"two tenths later: off again", 210, 0, "#FF00BF"},
      {"a page of 52 s (50,000 bytes more): 15 s after its last byte, on", 0, 50000, "#00FFFF"},
      {"a tenth longer: off", 0, 50105, "#FF00BF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string hex;
    for (int i = 0; i < c.before; ++i) hex += "01 ";
    hex += "3E 64 3F 70 41 41 40 33 40 40 40 50 50 50";
    for (int i = 0; i < c.after; ++i) hex += " 01";
    EXPECT_EQ(FirstBrush(VectorLoadIn("faithful", hex).dump), c.brush);
  }
}

// A two-pose animation: pose A (a rectangle in entry 1) and pose B (one in entry 2), each
// blinking to the background (entry 0) for 1 tenth and showing for 1, B starting a tenth after
// A (a start delay counts from the blink defined before it; the first blink starts at once,
// whatever its delay). The still shows exactly one pose, whichever the minute falls on, and the
// first blink's delay does not move it.
TEST(RegressFaithfulStill, ATwoPoseAnimationShowsOnePose) {
  const std::string poses = "3E 44 33 40 40 40 48 48 48 3E 48 33 50 50 50 48 48 48 ";
  for (const char* firstDelay : {"40", "4A"}) {
    SCOPED_TRACE(firstDelay);
    const std::string dump =
        VectorLoadIn("faithful", poses + "3E 44 3F 40 41 41 " + firstDelay +
                                     " 3E 48 3F 40 41 41 41").dump;
    const size_t a = dump.find("brush #");
    ASSERT_NE(a, std::string::npos) << dump;
    const size_t b = dump.find("brush #", a + 1);
    ASSERT_NE(b, std::string::npos) << dump;
    const std::string first = dump.substr(a + 6, 7);
    const std::string second = dump.substr(b + 6, 7);
    const std::string background = "#000000";
    EXPECT_NE(first == background, second == background) << first << " " << second;
  }
}

// Where a blink starts, on the terminal's clock. Entry 9 blinks to entry 12 over a rectangle;
// its phase a minute after the first byte says where it started.
// - A start delay counts from the later of the blink defined before it and the instruction
//   itself: entry 10 starts blinking, a WAIT of 20 (2 s) passes, and entry 9's delay of 2
//   counts from its own instruction (off at the minute), not from entry 10's start (on).
// - While the terminal waits, the line fills its buffer (256 bytes) and is then held back: the
//   1,000 bytes after a WAIT of 50 come 5 s late less the buffer's worth, so a blink after them
//   is off at the minute (with no buffer, or a line never held back, it would be on).
TEST(RegressFaithfulStill, ABlinkStartsOnTheTerminalsClock) {
  std::string afterWait = "3D 5C 72 ";
  for (int i = 0; i < 500; ++i) afterWait += "3E 64 ";   // entry 9 again and again
  struct Case {
    const char* name;
    std::string hex;
    const char* brush;
  } const cases[] = {
      {"a delay after a WAIT counts from the instruction",
       "3E 68 3F 70 4A 4A 40 3D 5C 54 3E 64 3F 70 46 46 42 ", "#FF00BF"},
      {"bytes after a WAIT come late less the line's buffer",
       afterWait + "3E 64 3F 70 44 44 40 ", "#FF00BF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dump = VectorLoadIn("faithful", c.hex + "33 40 40 40 50 50 50").dump;
    EXPECT_EQ(FirstBrush(dump), c.brush) << dump;
  }
}

}  // namespace
