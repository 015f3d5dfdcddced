// A colour as its three 8-bit components: the built-in colours SELECT COLOR falls back on and
// every colour the faithful reading resolves from its map.
#pragma once

#include <cstdint>

struct RgbColor {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};
