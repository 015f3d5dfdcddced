// The stroke font of the faithful reading: the Hershey simplex roman glyphs of codes 0x20-0x7E,
// as a table generated at build time (scripts/hershey_table.py, cmake/GlyphTable.cmake), and
// their placement on the 7 by 10 grid that period terminals drew their characters on.
#pragma once

#include <cstdint>

// One glyph of the table: its points at kHersheyPoints[offset .. offset + count).
struct HersheyGlyph {
  int16_t offset;   // first point
  int16_t count;    // points, pen lifts included
  int8_t left;      // the glyph's left bound, Hershey units
  int8_t right;     // its right bound
};

constexpr int32_t kHersheyFirstCode = 0x20;
constexpr int32_t kHersheyLastCode = 0x7E;
constexpr int8_t kHersheyPenUp = -128;

// A glyph's points on the character grid: x 0..6 and y 0..9 (baseline at 2), as fractions of
// the field are x/8 and y/10.
struct GridPoint {
  double x;
  double y;
  bool penUp;   // the pen lifts before this point (its x and y are not meaningful)
};

// The glyph of code (0x20..0x7E) as grid points: at most room of them into out. The number of
// points, 0 for a code outside the table or a glyph without strokes (a space).
[[nodiscard]] int32_t GlyphGridPoints(int32_t code, GridPoint* out, int32_t room);

// The leftmost and rightmost grid x of the code's strokes; false without strokes.
[[nodiscard]] bool GlyphGridExtent(int32_t code, double* minX, double* maxX);

// The font's own advance of code (its right bound less its left, in font units; a space is 16);
// 0 for a code outside the table.
[[nodiscard]] int32_t GlyphAdvance(int32_t code);
