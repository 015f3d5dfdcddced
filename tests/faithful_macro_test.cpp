// The faithful reading's macros, WAIT frames and BLINK's off phase, rule by rule through whole
// vector loads of small inline streams; and each bound on macros met by a crafted stream, the
// picture drawn before it kept and the bound named in a layer of the drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

LoadOutcome LoadIn(const char* reading, const std::vector<uint8_t>& bytes) {
  const ReadingScope scope(reading);
  LoadOutcome out = RunLoad(Entry::kVector, bytes);
  EXPECT_EQ(out.result, 1);
  return out;
}
std::string Faithful(const std::string& hex) { return LoadIn("faithful", Hex(hex)).dump; }

// A pel of POINT with the smallest pel at (x, 0), in white.
std::string PelAt(int x) {
  char s[128];
  std::snprintf(s, sizeof s, "rect (%d,0)-(%g,0.25) pen #FFFFFF w0 m1 s0 brush #FFFFFF\n", x,
                x + 0.25);
  return s;
}
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// POINT at x = 0, 512 and 1024 (three-byte operands), and the invocation of macro 0x21 and
// 0x22 through G3 (ESC 2F 7A puts the macro set there, SS3 takes the next byte from it).
const char* const kP0 = " 26 40 40 40 ";
const char* const kP512 = " 26 48 40 40 ";
const char* const kP1024 = " 26 50 40 40 ";
const char* const kMacroSetInG3 = " 1B 2F 7A ";
const char* const kCall21 = " 1D 21 ";
const char* const kCall22 = " 1D 22 ";

struct MacroCase {
  const char* name;
  std::string hex;
  std::string want;
};

const std::string kG3 = kMacroSetInG3;

const MacroCase kMacros[] = {
    {"DEF MACRO records without drawing", std::string("1B 40 21") + kP512 + "1B 45", ""},
    {"an invocation draws the body", "1B 40 21" + std::string(kP512) + "1B 45" + kG3 + kCall21,
     PelAt(512)},
    {"each invocation draws it again",
     "1B 40 21" + std::string(kP512) + "1B 45" + kG3 + kCall21 + kCall21,
     PelAt(512) + PelAt(512)},
    {"8-bit controls: DEF MACRO 80 and END 85", "80 21 A6 C8 C0 C0 85" + kG3 + kCall21,
     PelAt(512)},
    {"DEFP MACRO draws as it records",
     "1B 41 21" + std::string(kP512) + "1B 45" + kG3 + kCall21, PelAt(512) + PelAt(512)},
    {"DEFT MACRO is stored like any macro",
     "1B 42 21" + std::string(kP512) + "1B 45" + kG3 + kCall21, PelAt(512)},
    {"a DEF control ends a body and begins the next",
     "1B 40 21" + std::string(kP512) + "1B 40 22" + kP0 + "1B 45" + kG3 + kCall22 + kCall21,
     PelAt(0) + PelAt(512)},
    {"SS2 invokes from G2", "1B 40 21" + std::string(kP512) + "1B 45 1B 2A 7A 19 21",
     PelAt(512)},
    {"the tolerated 0x20 in a designation", "1B 40 21" + std::string(kP512) + "1B 45 1B 2F 20 7A" +
     kCall21, PelAt(512)},
    // (Macro 0x20: after the primary set takes G3 back, SS3 0x20 is a space, which draws
    // nothing.)
    {"another set designated into G3 ends invocation from it",
     "1B 40 20" + std::string(kP512) + "1B 45" + kG3 + "1B 2F 42 1D 20", ""},
    {"an undefined name does nothing", kG3 + kCall22 + kP0, PelAt(0)},
    {"macros invoke macros",
     kG3 + "1B 40 21" + std::string(kP512) + "1B 45 1B 40 22" + kG3 + kCall21 + kP0 + "1B 45" +
     kCall22, PelAt(512) + PelAt(0)},
    {"the body runs in the state of the moment (relative POINT from the drawing point)",
     "1B 40 21 27 48 40 40 1B 45" + kG3 + kP512 + kCall21,
     PelAt(512) + PelAt(1024)},
    {"an empty body deletes the macro",
     "1B 40 21" + std::string(kP512) + "1B 45 1B 40 21 1B 45" + kG3 + kCall21, ""},
    {"RESET's second byte b5 deletes every macro",
     "1B 40 21" + std::string(kP512) + "1B 45 20 40 50" + kG3 + kCall21, ""},
    {"RESET without that bit keeps them",
     "1B 40 21" + std::string(kP512) + "1B 45 20 40 48" + kG3 + kCall21, PelAt(512)},
    {"CAN ends the running macro; the file goes on",
     "1B 40 22" + std::string(kP512) + "18" + kP0 + "1B 45" + kG3 + kCall22 + kP1024,
     PelAt(512) + PelAt(1024)},
    {"CAN ends every running macro",
     "1B 40 21 18 1B 45 1B 40 22" + kG3 + kCall21 + kP0 + "1B 45" + kG3 + kCall22, ""},
    {"CAN outside a macro does nothing", "18" + std::string(kP0), PelAt(0)},
    {"DEFP's own name inside its body does nothing while the body arrives",
     "1B 41 21" + std::string(kP512) + kG3 + kCall21 + "1B 45", PelAt(512)},
    {"a body without END is kept to the end of the file (DEFP)",
     "1B 2F 7A 1B 41 21" + std::string(kP512), PelAt(512)},
};

TEST(FaithfulMacro, Rules) {
  for (const MacroCase& c : kMacros) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Faithful(c.hex), c.want);
  }
}

// The compatible reading knows no macros: an invocation adds nothing to what the bytes of the
// definition draw by themselves.
TEST(FaithfulMacro, CompatibleReadingDoesNotRunMacros) {
  for (const MacroCase& c : kMacros) {
    SCOPED_TRACE(c.name);
    const LoadOutcome once = LoadIn("compatible", Hex(c.hex));
    const LoadOutcome twice = LoadIn("compatible", Hex(c.hex + kCall21 + kCall22));
    EXPECT_EQ(twice.dump, once.dump);
    EXPECT_EQ(once.layers, std::vector<std::string>{"Default Layer"});
  }
}

// ---- bounds ---------------------------------------------------------------------------------

struct LimitCase {
  const char* name;
  std::string hex;
  std::string want;    // the dump
  std::string layer;   // the layer that names the bound, or empty
};

// A body of n bytes: a POINT at 512, then BEL bytes, which do nothing here.
std::string BodyOf(int n) { return std::string(kP512) + Repeat("07 ", n - 4); }

std::string SixteenAndOneBodies() {
  std::string hex;
  for (int i = 0; i < 17; ++i) {
    char def[16];
    std::snprintf(def, sizeof def, "1B 40 %02X ", 0x30 + i);
    hex += def + BodyOf(4000);
  }
  return hex + "1B 45" + kG3 + "1D 30 1D 40";
}

// Macro 22 calls macro 21 (4000 BEL bytes) 2000 times: 8 million bytes to process.
std::string FanOut() {
  return kG3 + "1B 40 21 " + Repeat("07 ", 4000) + "1B 40 22 " + Repeat("1D 21 ", 2000) +
         "1B 45" + kP0 + kCall22 + kP512;
}

const LimitCase kLimits[] = {
    {"a body of 4096 bytes is kept", "1B 40 21 " + BodyOf(4096) + "1B 45" + kG3 + kCall21,
     PelAt(512), ""},
    {"a body of 4097 bytes is not", "1B 40 21 " + BodyOf(4097) + "1B 45" + kG3 + kCall21 + kP0,
     PelAt(0), "Limit met: macro body over 4096 bytes"},
    {"the body that would pass 65536 bytes in all is not kept", SixteenAndOneBodies(),
     PelAt(512), "Limit met: macros over 65536 bytes"},
    {"a macro calling itself stops at 16 deep",
     kG3 + "1B 40 21" + std::string(kP512) + kCall21 + "1B 45" + kCall21 + kP0,
     Repeat(PelAt(512), 16) + PelAt(0), "Limit met: macros nested over 16"},
    // DEFP ran the body with its own call doing nothing; a later call does the same, so each
    // call draws what the definition drew (a relative POINT: one step further each call).
    {"a DEFP macro calling itself draws once a call, no bound met",
     kG3 + "1B 41 21 27 48 40 40" + kCall21 + "1B 45" + kCall21 + kCall21,
     PelAt(512) + PelAt(1024) + PelAt(1536), ""},
    {"a DEFP macro reached again through another macro does nothing there",
     kG3 + "1B 40 22" + kCall21 + "1B 41 21" + kP512 + kCall22 + "1B 45" + kCall21 + kP0,
     PelAt(512) + PelAt(512) + PelAt(0), ""},
    {"DEF MACRO over a DEFP name calls itself again (to the bound)",
     kG3 + "1B 41 21" + kP0 + "1B 40 21" + kP512 + kCall21 + "1B 45" + kCall21,
     PelAt(0) + Repeat(PelAt(512), 16), "Limit met: macros nested over 16"},
    {"4000000 bytes processed from bodies stop the walk; what came before stays", FanOut(),
     PelAt(0), "Limit met: 4000000 macro bytes processed"},
};

TEST(FaithfulMacro, EachBoundIsMetHarmlessly) {
  for (const LimitCase& c : kLimits) {
    SCOPED_TRACE(c.name);
    const LoadOutcome out = LoadIn("faithful", Hex(c.hex));
    EXPECT_EQ(out.dump, c.want);
    std::vector<std::string> layers{"Default Layer"};
    if (!c.layer.empty()) layers.push_back(c.layer);
    EXPECT_EQ(out.layers, layers);
  }
}

// ---- WAIT and screen clears: a layer per frame -----------------------------------------------

struct FrameCase {
  const char* name;
  std::string hex;
  std::vector<std::string> layers;
  std::vector<int32_t> objectLayers;
};

const FrameCase kFrames[] = {
    {"WAIT: the intervals add up", std::string(kP0) + "3D 5C 45 4A" + kP512,
     {"Default Layer", "Frame: hold 15"}, {0, 1}},
    {"WAIT without 5C is ignored", std::string(kP0) + "3D 45 4A" + kP512, {"Default Layer"},
     {0, 0}},
    {"WAIT without intervals holds 0", std::string(kP0) + "3D 5C" + kP512,
     {"Default Layer", "Frame: hold 0"}, {0, 1}},
    {"a screen clear begins a frame", std::string(kP0) + "0C" + kP512,
     {"Default Layer", "Frame: clear"}, {0, 1, 1}},
    {"WAIT in a macro", "1B 40 21 3D 5C 7F 1B 45" + kG3 + kP0 + kCall21 + kP512,
     {"Default Layer", "Frame: hold 63"}, {0, 1}},
};

TEST(FaithfulWait, FramesAreLayers) {
  for (const FrameCase& c : kFrames) {
    SCOPED_TRACE(c.name);
    const LoadOutcome out = LoadIn("faithful", Hex(c.hex));
    EXPECT_EQ(out.layers, c.layers);
    EXPECT_EQ(out.objectLayers, c.objectLayers);
    const LoadOutcome compatible = LoadIn("compatible", Hex(c.hex));
    EXPECT_EQ(compatible.layers, std::vector<std::string>{"Default Layer"});
  }
}

// ---- BLINK: the still picture shows each entry in its phase a minute after the first byte ----

TEST(FaithfulBlink, TheStillShowsThePhaseAMinuteIn) {
  // Entry 9 blinks to entry 12 (ON 2, OFF 2, no delay): a minute after the first byte (545.4
  // tenths of BLINK after its start) it is on, and the pel shows entry 12's yellow.
  EXPECT_EQ(Faithful("3E 64 3F 70 42 42 40 26 40 40 40"),
            "rect (0,0)-(0.25,0.25) pen #00FFFF w0 m1 s0 brush #00FFFF\n");
  // BLINK without operands ends entry 9's blink (the second group is entry 10's): violet.
  EXPECT_EQ(Faithful("3E 64 3F 70 41 41 40 44 42 42 40 3F 26 40 40 40"),
            "rect (0,0)-(0.25,0.25) pen #FF00BF w0 m1 s0 brush #FF00BF\n");
}

}  // namespace
