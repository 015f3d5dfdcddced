// TEXTURE's defined fill patterns A to D in the faithful reading: each is recorded from its
// DEF TEXTURE body as a grid of pels, which a fill with pattern 4 to 7 repeats at the mask size
// across the screen from its origin, so that adjoining shapes filled with one pattern line up.
//
// The body is read as a picture whose unit screen is the mask, its longer side as 1: the grid
// has as many pels across and up as the logical pel (DOMAIN, in force at the definition) goes
// into the mask's sides. The pels are those an INCREMENTAL POINT of the body lays, row by row
// from the mask's lower left; a group of bits that is not 0 sets its pel (a pattern keeps
// which pels are drawn, not their colour). Other drawing in a body is not recorded: a body
// without INCREMENTAL POINT (rectangles, say) leaves its pattern undefined, a solid fill.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

constexpr int32_t kPatterns = 4;          // A to D
constexpr int32_t kPatternSide = 64;      // pels across and up a recorded pattern at most

struct FillPattern {
  uint64_t rows[kPatternSide];   // bit c of row r: the pel c from the left, r from the bottom
  int32_t columns;               // pels across, 0 while the pattern is undefined
  int32_t rowCount;              // pels up
};

// Records pattern index (0..3) from body (length bytes of the file) at the mask in force.
void DefinePattern(NapContext* ctx, int32_t index, const uint8_t* body, uint32_t length,
                   int32_t eightBit);

// TEXTURE with its optional mask size (a multi-value operand after the fixed byte). readPosition
// on the mask's last byte when there is one, else where it was. Always 1.
[[nodiscard]] int32_t PdiTextureWithMask(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// True when the fill pattern in force is a defined pattern A to D.
[[nodiscard]] bool FillsWithPattern(const NapContext* ctx);

// The closed outline through n points filled with the pattern in force: a box per run of set
// pels along each pel row, cut to the shape on the row's middle line. The last failing
// result, else 1.
[[nodiscard]] int32_t AddPatternBoxes(NapContext* ctx, const VertexEntry* pts, int32_t n);
