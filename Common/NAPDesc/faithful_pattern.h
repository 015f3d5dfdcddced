// TEXTURE's defined fill patterns A to D in the faithful reading: each is recorded from its
// DEF TEXTURE body as a grid of cells, which a fill with pattern 4 to 7 repeats at the mask size
// across the screen from its origin, so that adjoining shapes filled with one pattern line up.
//
// The body is read as a picture whose unit screen is the mask, its longer side as 1: the grid
// has as many cells across and up as the logical pel (DOMAIN, in force at the definition) goes
// into the mask's sides. The body's drawing sets the cells it stamps
// (faithful_pattern_draw.cpp); a pattern keeps which cells are drawn, not their colour. A pattern
// never defined, or whose body draws nothing, has no pel set: a fill with it shows mode 2's
// background alone and nothing in the other modes, as a period screen drew it.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

constexpr int32_t kPatterns = 4;          // A to D
constexpr int32_t kPatternSide = 64;      // cells across and up a recorded pattern at most

struct FillPattern {
  uint64_t rows[kPatternSide];   // bit c of row r: cell c from the left, r from the bottom
  int32_t columns;               // cells across, 0 while the pattern is undefined
  int32_t rowCount;              // cells up
};

// Records pattern index (0..3) from body (length bytes of the file) at the mask in force.
void DefinePattern(NapContext* ctx, int32_t index, const uint8_t* body, uint32_t length,
                   int32_t eightBit);

// Draws body (length bytes; eightBit: the file's coding, pdiInGl: a 7-bit body's opcodes are
// read before any SO) into p, whose grid is set. True when a drawing instruction came.
[[nodiscard]] bool DrawPatternBody(NapContext* ctx, FillPattern* p, const uint8_t* body,
                                   uint32_t length, int32_t eightBit, bool pdiInGl);

// INCREMENTAL POINT's bits (count operand bytes, six bits each) in groups of bitsPerPel, laid
// into p row by row from its lower left: a group that is not 0 sets its pel.
void LayPatternBits(FillPattern* p, const uint8_t* bits, uint32_t count, int32_t bitsPerPel);

// TEXTURE with its optional mask size (a multi-value operand after the fixed byte). readPosition
// on the mask's last byte when there is one, else where it was. Always 1.
[[nodiscard]] int32_t PdiTextureWithMask(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// True when the fill pattern in force is a defined pattern A to D.
[[nodiscard]] bool FillsWithPattern(const NapContext* ctx);

// True when the fill pattern in force is one of A to D with no pel set (never defined, or its
// body drew nothing).
[[nodiscard]] bool FillsWithEmptyPattern(const NapContext* ctx);

