// BLINK's phases in the faithful reading's replay frames: where the file waits while entries
// blink, a frame (a layer "Frame: hold T") at every phase change, each drawing the picture so
// far again in that phase's colours, and the still picture's colours again at the WAIT's end
// (each entry in its phase a minute after the first byte). A tenth of BLINK is 109.85 ms, one
// of WAIT 100 ms, and a blink starts 80 ms after its bytes have come in (3.1 ms here): ON 2,
// OFF 2 is on at the minute (545.4 tenths of BLINK later), ON 4, OFF 2 off, ON 4, OFF 1 on.
// Through vector loads of inline streams: the layers, which layer each object lies in, and
// the objects' colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/load_rig.h"
#include "tests/reading_load.h"
#include "tests/support/nap_test_support.h"

namespace {

LoadOutcome Faithful(const std::string& hex) { return VectorLoadIn("faithful", hex); }

// The colour word of each object of a dump, in order.
std::vector<std::string> Colours(const std::string& dump) {
  std::vector<std::string> colours;
  for (size_t at = dump.find("brush #"); at != std::string::npos;
       at = dump.find("brush #", at + 1)) {
    colours.push_back(dump.substr(at + 6, 7));
  }
  return colours;
}

// Entry 9 (violet) selected, blinking to entry 12 (yellow); then a pel at the origin.
const std::string kViolet = "#FF00BF";
const std::string kYellow = "#00FFFF";
std::string BlinkThenPel(const char* onOffDelay) {
  return std::string("3E 64 3F 70 ") + onOffDelay + " 26 40 40 40 ";
}
const std::string kPel512 = " 26 48 40 40";

struct Case {
  const char* name;
  std::string hex;
  std::vector<std::string> layers;
  std::vector<int32_t> objectLayers;
  std::vector<std::string> colours;
};

const Case kCases[] = {
    {"ON 2, OFF 2 over a WAIT of 8: changes at 2.2, 4.4 and 6.6 tenths of WAIT, each cut at "
     "its nearest tenth, then the still's colours (on) again",
     BlinkThenPel("42 42 40") + "3D 5C 48" + kPel512,
     {"Default Layer", "Frame: hold 2", "Frame: hold 2", "Frame: hold 3", "Frame: hold 1"},
     {0, 1, 2, 3, 4, 4},
     {kYellow, kViolet, kYellow, kViolet, kYellow, kYellow}},
    {"the first blink's start delay is passed over: it starts at once",
     BlinkThenPel("42 42 43") + "3D 5C 46" + kPel512,
     {"Default Layer", "Frame: hold 2", "Frame: hold 2", "Frame: hold 2"},
     {0, 1, 2, 3},
     {kYellow, kViolet, kYellow, kYellow}},
    {"a WAIT within the on phase that the still shows too: one frame, no repaint",
     BlinkThenPel("44 41 40") + "3D 5C 43" + kPel512,
     {"Default Layer", "Frame: hold 3"},
     {0, 1},
     {kYellow, kYellow}},
    {"a WAIT that ends in the off phase, as the still: on at once, its own colour at 4",
     BlinkThenPel("44 42 40") + "3D 5C 45" + kPel512,
     {"Default Layer", "Frame: hold 0", "Frame: hold 4", "Frame: hold 1"},
     {0, 1, 2, 3},
     {kViolet, kYellow, kViolet, kViolet}},
    {"RESET's blink bit stops every blink: one frame", BlinkThenPel("42 42 40") +
     "20 40 42 3D 5C 48" + kPel512, {"Default Layer", "Frame: hold 8"}, {0, 1}, {kViolet, kViolet}},
    {"BLINK without operands ends the selected entry's blink",
     BlinkThenPel("42 42 40") + "3F 3D 5C 48" + kPel512, {"Default Layer", "Frame: hold 8"},
     {0, 1}, {kViolet, kViolet}},
    {"ON 0 ends it too", BlinkThenPel("42 42 40") + "3F 70 40 42 40 3D 5C 48" + kPel512,
     {"Default Layer", "Frame: hold 8"}, {0, 1}, {kViolet, kViolet}},
    {"colour mode 0 selects no entry: nothing blinks",
     "3F 70 42 42 40 26 40 40 40 3D 5C 48" + kPel512, {"Default Layer", "Frame: hold 8"},
     {0, 1}, {"#FFFFFF", "#FFFFFF"}},
    {"without a WAIT: no frames, the still in the phase of the last byte (on)",
     BlinkThenPel("42 42 40") + kPel512, {"Default Layer"}, {0, 0}, {kYellow, kYellow}},
    // The macro's pel before its WAIT is in every repaint; the pel after the call is not.
    {"a WAIT in a macro: the repaint stops at that WAIT, inside the macro",
     "1B 2F 7A 1B 40 21 26 48 40 40 3D 5C 44 1B 45 " + BlinkThenPel("42 42 40") +
         "1D 21 26 50 40 40",
     {"Default Layer", "Frame: hold 2", "Frame: hold 2"},
     {0, 0, 1, 1, 2, 2, 2},
     {kYellow, kYellow, kViolet, kViolet, kYellow, kYellow, kYellow}},
};

TEST(FaithfulBlink, PhasesAreFramesWhereTheFileWaits) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const LoadOutcome out = Faithful(c.hex);
    EXPECT_EQ(out.layers, c.layers);
    EXPECT_EQ(out.objectLayers, c.objectLayers);
    EXPECT_EQ(Colours(out.dump), c.colours);
  }
}

// A page cuts at most 32 phase frames: ON 1, OFF 1 over a WAIT of 126 tenths changes 126
// times, but 32 frames are cut (and one for the rest of the WAIT), whose holds still add up
// to the WAIT's.
TEST(FaithfulBlink, PhaseFramesAreBounded) {
  const LoadOutcome out = Faithful(BlinkThenPel("41 41 40") + "3D 5C 7F 7F" + kPel512);
  ASSERT_EQ(out.layers.size(), 1u + 32u + 1u);
  int held = 0;
  for (size_t i = 1; i < out.layers.size(); ++i) {
    const std::string prefix = "Frame: hold ";
    ASSERT_EQ(out.layers[i].rfind(prefix, 0), 0u) << out.layers[i];
    held += std::atoi(out.layers[i].c_str() + prefix.size());
  }
  EXPECT_EQ(held, 126);
}

// The repaint walks process at most 4000000 bytes in all: a page whose macros run 3600000
// bytes before its WAIT repaints once (the first change of phase) and then once more in the
// still's colours (the on phase) at the WAIT's end, instead of 32 times.
TEST(FaithfulBlink, RepaintsStayWithinTheirBytes) {
  std::string body;
  for (int i = 0; i < 4000; ++i) body += "07 ";
  std::string calls;
  for (int i = 0; i < 900; ++i) calls += "1D 21 ";
  const LoadOutcome out = Faithful("1B 2F 7A 1B 40 21 " + body + "1B 40 22 " + calls +
                                   "1B 45 1D 22 " + BlinkThenPel("41 41 40") + "3D 5C 7F 7F");
  EXPECT_EQ(out.layers,
            (std::vector<std::string>{"Default Layer", "Frame: hold 1", "Frame: hold 125"}));
  EXPECT_EQ(out.objectLayers, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(Colours(out.dump), (std::vector<std::string>{kYellow, kViolet, kYellow}));
}

// A repaint walks the file again from its start: a DRCS character defined and shown before the
// WAIT is defined again on the way and drawn in the phase's colours, every part of it, while the
// draw walk's own definitions stay (the character after the WAIT is drawn as before it).
TEST(FaithfulBlink, RepaintsDrawDrcsCharactersInThePhaseColours) {
  const std::string defineAndShow =
      "1B 43 21 37 40 40 40 48 40 40 41 40 40 1B 45 "   // '!' a filled triangle
      "0E 3E 64 0F 1B 2A 7B 1B 6E 21 ";                  // entry 9; G2 = DRCS, LS2, '!'
  const LoadOutcome out =
      Faithful(defineAndShow + "0E 3F 70 42 42 40 3D 5C 44 0F 1B 6E 21");
  const std::vector<std::string> colours = Colours(out.dump);
  size_t parts = 0;   // the parts of one '!', before the first frame (the still's on phase)
  while (parts < colours.size() && colours[parts] == kYellow) ++parts;
  ASSERT_GT(parts, 0u);
  size_t violet = 0;
  for (const std::string& c : colours) violet += c == kViolet ? 1 : 0;
  // A WAIT of 4 at ON 2, OFF 2: the off phase, then the on phase again, each the whole '!'
  // again; then the '!' after the WAIT.
  EXPECT_EQ(violet, parts);
  EXPECT_EQ(colours.size(), 4 * parts);
}

// The compatible reading knows no blinking: no frames.
TEST(FaithfulBlink, CompatibleReadingCutsNoFrames) {
  const ReadingScope scope("compatible");
  const LoadOutcome out = RunLoad(Entry::kVector, Hex(BlinkThenPel("42 42 40") + "3D 5C 48"));
  EXPECT_EQ(out.layers, std::vector<std::string>{"Default Layer"});
}

}  // namespace
