#include "cli/png_pixels.h"

#include <cstring>

namespace napcli {

int PngPalette::Find(uint32_t colour) {
  uint32_t slot = (colour * 0x9E3779B1u) >> 22;
  while (keys[slot] != 0 && keys[slot] != colour + 1) slot = (slot + 1) & (kSlots - 1);
  if (keys[slot] != 0) return values[slot];
  if (count == 256) return -1;
  keys[slot] = colour + 1;
  values[slot] = static_cast<uint8_t>(count);
  colours[count] = colour;
  return count++;
}

// Indices of one row. Pictures are flat areas: a row often repeats the one above, a stretch
// of a row often repeats the stretch above it or its own last colour. So a row equal to the
// one above takes its indices, and so do 16 pixels equal to the 16 above them; 16 pixels of
// the last colour take its index; only the pixels left look at their colour one by one, and
// only a colour that differs from the last one's is looked up. False at a 257th colour.
bool IndexPngRow(const uint8_t* rgb, const uint8_t* above, const uint8_t* aboveIndices,
                 uint32_t width, PngPalette& palette, uint8_t* out) {
  constexpr uint32_t kBlock = 16;
  constexpr size_t kBlockBytes = 3 * kBlock;
  const size_t rowBytes = size_t{3} * width;
  if (above != nullptr && std::memcmp(rgb, above, rowBytes) == 0) {
    std::memcpy(out, aboveIndices, width);
    return true;
  }
  uint32_t last = PngColourAt(rgb);
  int index = palette.Find(last);
  if (index < 0) return false;
  uint8_t run[kBlockBytes];        // kBlock pixels of the last colour, once needed
  bool runStale = true;
  uint32_t x = 0;
  while (x < width) {
    if (x + kBlock <= width) {
      const uint8_t* at = rgb + 3 * x;
      if (above != nullptr && std::memcmp(at, above + 3 * x, kBlockBytes) == 0) {
        std::memcpy(out + x, aboveIndices + x, kBlock);
        x += kBlock;
        last = PngColourAt(at + kBlockBytes - 3);
        index = aboveIndices[x - 1];
        runStale = true;
        continue;
      }
      if (PngColourAt(at + kBlockBytes - 3) == last) {
        if (runStale) {
          for (size_t i = 0; i < kBlockBytes; i += 3) std::memcpy(run + i, at + kBlockBytes - 3, 3);
          runStale = false;
        }
        if (std::memcmp(at, run, kBlockBytes) == 0) {
          std::memset(out + x, index, kBlock);
          x += kBlock;
          continue;
        }
      }
    }
    const uint32_t colour = PngColourAt(rgb + 3 * x);
    if (colour != last) {
      index = palette.Find(colour);
      if (index < 0) return false;
      last = colour;
      runStale = true;
    }
    out[x++] = static_cast<uint8_t>(index);
  }
  return true;
}

// A row filtered into out (its filter byte first): Up subtracts the row above (none for the
// first row, where Up would subtract zeros anyway), Sub the pixel to the left.
void FilterPngRow(const uint8_t* row, const uint8_t* above, size_t length, int bytesPerPixel,
                  int filter, uint8_t* out) {
  if (filter == 2 && above == nullptr) filter = 0;
  out[0] = static_cast<uint8_t>(filter);
  uint8_t* to = out + 1;
  if (filter == 2) {
    for (size_t i = 0; i < length; ++i) to[i] = static_cast<uint8_t>(row[i] - above[i]);
  } else if (filter == 1) {
    const size_t step = static_cast<size_t>(bytesPerPixel);
    std::memcpy(to, row, length < step ? length : step);
    for (size_t i = step; i < length; ++i) to[i] = static_cast<uint8_t>(row[i] - row[i - step]);
  } else {
    std::memcpy(to, row, length);
  }
}

// The same filters over a row in place, its filter byte at row[-1]; above must be the row
// above still unfiltered, so a picture is filtered from its last row up.
void FilterPngRowInPlace(uint8_t* row, const uint8_t* above, size_t length, int filter) {
  if (filter == 2 && above == nullptr) filter = 0;
  row[-1] = static_cast<uint8_t>(filter);
  if (filter == 2) {
    for (size_t i = 0; i < length; ++i) row[i] = static_cast<uint8_t>(row[i] - above[i]);
  } else if (filter == 1) {
    for (size_t i = length; i-- > 1;) row[i] = static_cast<uint8_t>(row[i] - row[i - 1]);
  }
}

}  // namespace napcli
