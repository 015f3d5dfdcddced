// The pixel work of an indexed-colour PNG, shared by the nap tool's writer (png_rows) and the
// PNG floor program (bench/png_floor), so the floor measures the very loop the tool runs: a
// picture's palette, each row's indices, and the PNG row filters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace napcli {

inline uint32_t PngColourAt(const uint8_t* rgb) {
  return (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
}

// A picture's colours in order of appearance, and an open-addressed table from colour to
// index. Pictures are flat areas, so IndexPngRow asks the table only where the colour changes.
struct PngPalette {
  static constexpr uint32_t kSlots = 1024;   // a power of two above 256: probes stay short
  uint32_t colours[256];
  int count = 0;
  uint32_t keys[kSlots] = {};                // colour + 1; 0 marks an empty slot
  uint8_t values[kSlots] = {};

  // The index of colour, a new one while there is room; -1 for a 257th colour.
  int Find(uint32_t colour);
};

// The indices of one row of 3 × width bytes R, G, B into out (width bytes). above and
// aboveIndices are the row above and its indices, or both null for the first row. False at a
// 257th colour (out is then partly written).
bool IndexPngRow(const uint8_t* rgb, const uint8_t* above, const uint8_t* aboveIndices,
                 uint32_t width, PngPalette& palette, uint8_t* out);

// A row of length sample bytes filtered into out, its filter byte first: 2 Up subtracts the
// row above (none for the first row, where Up would subtract zeros anyway: written as 0), 1 Sub
// the pixel bytesPerPixel to the left, 0 copies.
void FilterPngRow(const uint8_t* row, const uint8_t* above, size_t length, int bytesPerPixel,
                  int filter, uint8_t* out);

// The same over one-byte samples in place, the filter byte at row[-1]; above must be the row
// above still unfiltered, so a picture is filtered from its last row up.
void FilterPngRowInPlace(uint8_t* row, const uint8_t* above, size_t length, int filter);

}  // namespace napcli
