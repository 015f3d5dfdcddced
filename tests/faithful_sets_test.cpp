// The faithful reading's DRCS characters, GR characters and the macro set reached by a locking
// shift, rule by rule through whole loads of small inline streams: a DRCS glyph's pixels in a
// raster load, consecutive definitions and the wrap after 0x7F, a body of PDIs, CS in a body,
// RESET's clear; GR bytes through each of LS1R, LS2R and LS3R; a macro run from GL and from
// GR; and the DRCS bounds met by crafted streams.
//
// Most streams set a square character field of 1/16 (128 units; "22 40 40 40 52 40") and a
// logical pel of 1/8 ("21 48 40 64 40"), so a DRCS body's INCREMENTAL POINT lays 8 by 8 pels,
// each 8 by 8 of the bitmap's 64 by 64 cells; one row of 8 one-bit pels is two operand bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

namespace {

LoadOutcome LoadFaithful(const std::string& hex, Entry entry = Entry::kVector,
                         int32_t width = 8, int32_t height = 6) {
  const ReadingScope scope("faithful");
  LoadOptions options;
  options.width = width;
  options.height = height;
  LoadOutcome out = RunLoad(entry, Hex(hex), options);
  EXPECT_EQ(out.result, 1);
  return out;
}

struct Box {
  double x0;
  double y0;
  double x1;
  double y1;
};

// The bounding box of every polygon of the vector load, in drawing order.
std::vector<Box> Polygons(const std::string& hex) {
  std::vector<Box> boxes;
  for (const DumpBox& b : DumpBoxes(LoadFaithful(hex).dump, {"polygon"})) {
    boxes.push_back({b.x0, b.y0, b.x1, b.y1});
  }
  return boxes;
}

constexpr double kNear = 1e-6;

// The field and pel of the header comment, then the drawing point at (512, 512).
const std::string kSetUp = "0E 21 48 40 64 40 22 40 40 40 52 40 ";
const std::string kAt512 = " 24 49 40 40 ";
// G2 holds the DRCS; SI, then SS2 and a code draws one DRCS character; SO again.
const std::string kDrcsInG2 = " 1B 2A 7B ";
std::string Show(const char* codes) { return kDrcsInG2 + " 0F " + codes + " 0E "; }

// Bodies: the bottom row of pels; the left column; (via a filled SET & RECT) the lower left
// quarter.
const std::string kBar = " 39 41 7F 70 ";
const std::string kColumn = " 39 41 60 40 60 40 60 40 60 40 60 40 60 40 60 40 60 40 ";
const std::string kQuarter = " 33 40 40 40 52 40 40 ";
const std::string kEnd = " 1B 45 ";

std::string Define(const char* code, const std::string& body) {
  return std::string(" 1B 43 ") + code + body + kEnd;
}

// ---- what a character shows ---------------------------------------------------------------

struct DrcsCase {
  const char* name;
  std::string hex;
  std::vector<Box> want;   // polygons of the characters, in order
};

const DrcsCase kDrcs[] = {
    {"an undefined DRCS character is a space", kSetUp + kAt512 + Show("19 21"), {}},
    {"a bar: one block along the field's bottom eighth",
     kSetUp + Define("21", kBar) + kAt512 + Show("19 21"), {{512, 512, 640, 528}}},
    {"a column: eight rows of one run are one block",
     kSetUp + Define("21", kColumn) + kAt512 + Show("19 21"), {{512, 512, 528, 640}}},
    // The fill's sides are stamped with the pel, rightward and upward, as on the display: the
    // half by half rectangle reaches 1/8 further (640 of 1024 cells' width, 80 of 128 units).
    {"a body of PDIs: a filled rectangle over the lower left quarter",
     kSetUp + Define("21", kQuarter) + kAt512 + Show("19 21"), {{512, 512, 592, 592}}},
    {"consecutive definitions: a DEF DRCS without END takes the next code",
     kSetUp + " 1B 43 21 " + kBar + " 1B 43 " + kColumn + kEnd + kAt512 + Show("19 21 19 22"),
     {{512, 512, 640, 528}, {640, 512, 656, 640}}},
    {"after 0x7F the next definition is 0x20",
     kSetUp + " 1B 43 7F " + kBar + " 1B 43 " + kColumn + kEnd + kAt512 + Show("19 20 19 7F"),
     {{512, 512, 528, 640}, {640, 512, 768, 528}}},
    {"END closes: the next DEF DRCS takes its code again",
     kSetUp + Define("21", kBar) + Define("23", kColumn) + kAt512 + Show("19 22 19 23"),
     {{640, 512, 656, 640}}},
    {"CS in a body clears the character", kSetUp + Define("21", kBar + " 0C ") + kAt512 +
                                              Show("19 21"),
     {}},
    {"RESET's DRCS bit deletes every character",
     kSetUp + Define("21", kBar) + " 20 40 60 " + kAt512 + Show("19 21"), {}},
    {"RESET without it keeps them", kSetUp + Define("21", kBar) + " 20 40 50 " + kAt512 +
                                        Show("19 21"),
     {{512, 512, 640, 528}}},
    {"a body draws nothing on the display", kSetUp + Define("21", kQuarter + kBar), {}},
    {"the drawing point is the display's again after a body",
     kSetUp + kAt512 + Define("21", kBar) + Show("19 21"), {{512, 512, 640, 528}}},
    {"a DRCS character by a locking shift (LS2)",
     kSetUp + Define("21", kBar) + kAt512 + kDrcsInG2 + " 1B 6E 21 0E", {{512, 512, 640, 528}}},
    // A pel of 1/256 is a quarter of a cell: pels 1010... set every cell they reach, so the
    // 66 pels of 11 bytes (up to x 528 of 2048) are one run of 17 cells.
    {"a pel finer than a cell lands on whole cells",
     "0E 21 48 40 40 49 22 40 40 40 52 40 " +
         Define("21", " 39 41 6A 6A 6A 6A 6A 6A 6A 6A 6A 6A 6A ") + kAt512 + Show("19 21"),
     {{512, 512, 546, 514}}},
};

TEST(FaithfulDrcs, ShapesOfABodyLandOnTheBitmap) {
  // The power-up field (51.2 by 80 units, 41 by 64 cells) is taller than wide: its unit
  // screen reaches y 2048, above the display's 1600, and a filled rectangle there (y 0.875 to
  // 0.9375) is kept: rows 56..59, columns 0..16 (the cell at 511.5 is touched).
  const std::vector<Box> top =
      Polygons("0E 1B 43 21 33 43 44 40 48 42 40 1B 45 24 49 40 40 1B 2A 7B 0F 19 21 0E");
  ASSERT_EQ(top.size(), 1u);
  EXPECT_NEAR(top[0].x0, 512, kNear);
  EXPECT_NEAR(top[0].y0, 512 + 80 * 56 / 64.0, kNear);
  EXPECT_NEAR(top[0].x1, 512 + 51.2 * 17 / 41, kNear);
  EXPECT_NEAR(top[0].y1, 512 + 80 * 60 / 64.0, kNear);
  // A filled circle (SET & ARC with one step: the diameter from (0.25, 0.5) to (0.75, 0.5))
  // in the 1/16 field: centre (576, 576), radius 32, and the fill's pen (the pel, 16 units)
  // half on either side, to whole cells of 2 units; its blocks are rows of runs.
  const std::vector<Box> disc =
      Polygons(kSetUp + Define("21", " 2F 4A 40 40 50 40 40") + kAt512 + Show("19 21"));
  ASSERT_GT(disc.size(), 8u);
  Box all{1e30, 1e30, -1e30, -1e30};
  for (const Box& b : disc) {
    all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
           std::max(all.y1, b.y1)};
  }
  EXPECT_NEAR(all.x0, 534, kNear);
  EXPECT_NEAR(all.y0, 534, kNear);
  EXPECT_NEAR(all.x1, 618, kNear);
  EXPECT_NEAR(all.y1, 618, kNear);
}

TEST(FaithfulDrcs, CharactersShowTheirBitmaps) {
  for (const DrcsCase& c : kDrcs) {
    SCOPED_TRACE(c.name);
    const std::vector<Box> got = Polygons(c.hex);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].x0, c.want[i].x0, kNear);
      EXPECT_NEAR(got[i].y0, c.want[i].y0, kNear);
      EXPECT_NEAR(got[i].x1, c.want[i].x1, kNear);
      EXPECT_NEAR(got[i].y1, c.want[i].y1, kNear);
    }
  }
}

// Lit pixels of a raster load (black screen, white text) in the box [x0, x1) x [y0, y1).
int LitIn(const LoadOutcome& out, int width, int x0, int y0, int x1, int y1) {
  return WhitePixelsIn(out, width, x0, y0, x1, y1);
}

TEST(FaithfulDrcsPixels, AHalfAndAColumnInARasterLoad) {
  // At home, the power-up field (16 by 25 pixels at 640 by 500; its unit screen 0.64 by 1,
  // the pel 1/8 of it). '!' is a filled SET & RECT over the lower half, its top side stamped
  // with the pel: the field's rows 8..24 (the painter's one-pixel edge adds column 16). '"'
  // is an INCREMENTAL POINT column of one pel, 256 of 1311 units: columns 16..19 of the next
  // field, every row.
  const std::string page = "0E 20 48 21 48 40 64 40 1B 43 21 33 40 40 40 5A 78 78 1B 43 39 41 " +
                           std::string("60 60 60 60 60 60 60 60") + kEnd + Show("19 21 19 22");
  const LoadOutcome out = LoadFaithful(page, Entry::kRaster, 640, 500);
  EXPECT_EQ(LitIn(out, 640, 0, 8, 16, 25), 16 * 17);    // the lower half and the pel
  EXPECT_EQ(LitIn(out, 640, 0, 0, 16, 8), 0);           // nothing above
  EXPECT_EQ(LitIn(out, 640, 16, 0, 20, 25), 4 * 25);    // the column
  EXPECT_EQ(LitIn(out, 640, 20, 0, 640, 25), 0);        // nothing beside it
  EXPECT_EQ(LitIn(out, 640, 0, 25, 640, 500), 0);       // nor below
}

// ---- GR characters ------------------------------------------------------------------------

struct GrCase {
  const char* name;
  std::string gr;   // an 8-bit stream drawing from GR
  std::string gl;   // the same characters drawn from GL
};

// 8-bit: POINT SET (512, 512) makes the file 8-bit coded.
const std::string k8 = "A4 C9 C0 C0 ";

const GrCase kGr[] = {
    {"LS1R: G1 designated the primary set", k8 + "1B 29 42 1B 7E E5 C1", k8 + "65 41"},
    {"LS2R: the supplementary set (G2 at power-up)", k8 + "1B 7D A4 A2", k8 + "19 24 19 22"},
    {"LS2R: an accent composed onto a GR letter", k8 + "1B 29 42 1B 7D C2 1B 7E E5",
     k8 + "19 42 65"},
    {"LS3R: the mosaic set (G3 at power-up)", k8 + "1B 7C A1 FF DF", k8 + "1D 21 1D 7F 1D 5F"},
    {"LS3R: G3 designated the DRCS", k8 + "1B 43 21 B9 C1 FF F0 1B 45 1B 2B 7B 1B 7C A1",
     k8 + "1B 43 21 B9 C1 FF F0 1B 45 1B 2B 7B 1D 21"},
};

TEST(FaithfulSets, GrBytesDrawFromTheSetInGr) {
  for (const GrCase& c : kGr) {
    SCOPED_TRACE(c.name);
    const LoadOutcome gr = LoadFaithful(c.gr);
    const LoadOutcome gl = LoadFaithful(c.gl);
    EXPECT_NE(gl.dump.find("polygon"), std::string::npos) << "the GL twin draws";
    EXPECT_EQ(gr.dump, gl.dump);
  }
}

TEST(FaithfulSets, GrHoldsThePdiSetUntilAShift) {
  // At power-up G1, the PDI set, is in GR: 0xE5 is an operand byte, no character; after LS1R
  // with G1 the primary set it is 'e'.
  EXPECT_EQ(LoadFaithful(k8 + "E5").dump.find("polygon"), std::string::npos);
  EXPECT_NE(LoadFaithful(k8 + "1B 29 42 1B 7E E5").dump.find("polygon"), std::string::npos);
  // In a 7-bit coded file there is no GR: LS2R leaves a GR byte to the table as ever.
  EXPECT_EQ(LoadFaithful("0E 24 49 40 40 1B 7D A4").dump,
            LoadFaithful("0E 24 49 40 40 A4").dump);
}

// ---- the macro set by a locking shift ------------------------------------------------------

struct MacroShiftCase {
  const char* name;
  std::string shifted;   // the macro run through a locking shift
  std::string single;    // the same macro run through SS3
};

// Macro 0x21 draws a POINT at (512, 0); its body shifts the PDI set into GL first, since it
// runs in the state it is invoked in, where GL holds the macro set.
const std::string kDefine21 = "1B 40 21 0E 26 48 40 40 1B 45 ";

const MacroShiftCase kMacroShifts[] = {
    {"LS3 of G3 as the macro set", kDefine21 + "1B 2B 7A 1B 6F 21", kDefine21 + "1B 2B 7A 1D 21"},
    {"LS2 of G2 as the macro set", kDefine21 + "1B 2A 7A 1B 6E 21", kDefine21 + "1B 2A 7A 19 21"},
    // With G1 the macro set, SO in the body would shift the macro set in again: this body
    // shifts G0 in and draws a letter.
    {"SO of G1 as the macro set", "1B 40 21 0F 41 1B 45 1B 29 7A 0E 21",
     "1B 40 21 0F 41 1B 45 1B 2B 7A 1D 21"},
    {"LS3R in an 8-bit file: a GR name", "A4 C0 C0 C0 1B 40 21 41 1B 45 1B 2B 7A 1B 7C A1",
     "A4 C0 C0 C0 1B 40 21 41 1B 45 1B 2B 7A 1D 21"},
};

TEST(FaithfulSets, AMacroSetShiftedInRunsItsMacros) {
  for (const MacroShiftCase& c : kMacroShifts) {
    SCOPED_TRACE(c.name);
    const LoadOutcome single = LoadFaithful(c.single);
    EXPECT_NE(single.dump, "") << "the single shift runs the macro";
    EXPECT_EQ(LoadFaithful(c.shifted).dump, single.dump);
  }
}

// Which G-set holds the macro set is the text reader's one record of its G-sets: what it
// designates or resets there is what SS2 and SS3 find (each case against the bytes that put
// G3 where it ends without the macro set ever there, or with it there all along).
struct MacroSetPlaceCase {
  const char* name;
  std::string bytes;
  std::string same;
  bool runsMacro;
};

const MacroSetPlaceCase kMacroSetPlaces[] = {
    {"NSR's power-up takes the macro set out of G3", kDefine21 + "1B 2B 7A 1F 41 41 1D 21",
     kDefine21 + "1F 41 41 1D 21", false},
    {"a multi-byte set designated into G3 takes its place",
     kDefine21 + "1B 2B 7A 1B 24 2B 42 1D 21 21", kDefine21 + "1B 24 2B 42 1D 21 21", false},
    {"a set not known leaves the macro set in G3", kDefine21 + "1B 2B 7A 1B 2B 41 1D 21",
     kDefine21 + "1B 2B 7A 1D 21", true},
};

TEST(FaithfulSets, TheMacroSetIsWhereTheTextReaderPutIt) {
  const std::string macro = LoadFaithful(kDefine21 + "1B 2B 7A 1D 21").dump;
  for (const MacroSetPlaceCase& c : kMacroSetPlaces) {
    SCOPED_TRACE(c.name);
    const std::string dump = LoadFaithful(c.bytes).dump;
    EXPECT_EQ(dump, LoadFaithful(c.same).dump);
    EXPECT_EQ(dump == macro, c.runsMacro);
  }
}

// ---- the bounds ----------------------------------------------------------------------------

TEST(FaithfulDrcs, TheCellBoundIsMetHarmlessly) {
  // A body of 300 filled rectangles over the whole bitmap tests over 4000000 cells: the
  // drawing into the bitmap stops there, the bound is named, and what was set stays.
  std::string body;
  for (int i = 0; i < 300; ++i) body += " 33 40 40 40 5B 7F 7F";
  const std::string hex = kSetUp + Define("21", body) + kAt512 + Show("19 21");
  const LoadOutcome out = LoadFaithful(hex);
  const std::vector<std::string> want{"Default Layer", "Limit met: 4000000 DRCS cells drawn"};
  EXPECT_EQ(out.layers, want);
  EXPECT_NE(out.dump.find("polygon"), std::string::npos);
  // A hundred fit.
  std::string fewer;
  for (int i = 0; i < 100; ++i) fewer += " 33 40 40 40 5B 7F 7F";
  EXPECT_EQ(LoadFaithful(kSetUp + Define("21", fewer)).layers,
            std::vector<std::string>{"Default Layer"});
}

TEST(FaithfulDrcs, ManyBlockCharactersStayWithinTheAllowances) {
  // A checkerboard of 1/64 pels (2048 blocks a character) shown 2000 times in one place: the
  // load stops at the object allowance (or the DRCS one), names it, and keeps what it drew.
  std::string body = " 39 41";
  for (int r = 0; r < 64; ++r) {
    for (int b = 0; b < 11; ++b) body += r % 2 == 0 ? " 6A" : " 55";
  }
  std::string shows;
  for (int i = 0; i < 2000; ++i) shows += " 19 21 08";
  const std::string hex = "0E 21 48 40 40 64 22 40 40 40 52 40 " + Define("21", body) + kAt512 +
                          kDrcsInG2 + " 0F " + shows + " 0E";
  const LoadOutcome out = LoadFaithful(hex);
  ASSERT_EQ(out.layers.size(), 2u);
  EXPECT_EQ(out.layers[1].rfind("Limit met: ", 0), 0u) << out.layers[1];
  EXPECT_NE(out.dump.find("polygon"), std::string::npos);
}

TEST(FaithfulDrcs, TheRunBoundIsMetHarmlessly) {
  // Cells 8..63 of every row in a checkerboard (1792 runs a character), the field at x 2040:
  // every block lies beyond the display's right side, so no object counts against the
  // allowance while each character looks at its runs. 2300 of them pass 4000000 runs.
  std::string body = " 39 41";
  for (int r = 0; r < 64; ++r) {
    body += " 40 4A";
    for (int b = 2; b < 11; ++b) body += " 6A";
  }
  std::string shows;
  for (int i = 0; i < 2300; ++i) shows += " 19 21 08";
  const std::string hex = "0E 21 48 40 40 64 22 40 40 40 52 40 " + Define("21", body) +
                          " 24 59 78 78" + kDrcsInG2 + " 0F " + shows + " 0E";
  const LoadOutcome out = LoadFaithful(hex);
  const std::vector<std::string> want{"Default Layer", "Limit met: 4000000 DRCS runs shown"};
  EXPECT_EQ(out.layers, want);
}

}  // namespace

// ---- escape sequences of no meaning here ---------------------------------------------------

TEST(FaithfulSets, OtherEscapeSequencesArePassedOverWhole) {
  // SO, POINT SET (512, 512), LINE: the instruction after a sequence still draws.
  const std::string kLine = "24 49 40 40 29 48 40";
  const std::string alone = LoadFaithful("0E " + kLine).dump;
  ASSERT_NE(alone.find("polygon"), std::string::npos) << "the line draws";
  // A final byte alone, and intermediates with a final.
  for (const char* sequence : {"1B 70 ", "1B 21 30 ", "1B 21 22 7E "}) {
    SCOPED_TRACE(sequence);
    EXPECT_EQ(LoadFaithful("0E " + std::string(sequence) + kLine).dump, alone);
  }
}
