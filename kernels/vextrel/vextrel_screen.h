// The screen options of our painter as the walker reads them: the stretch, and the colour
// register that every colour of a paint passes.
#pragma once

#include <cstdint>

#include "kernels/vextrel/vextrel_host.h"

// The options VxScreenSet last accepted (defaults: no stretch, 8 bits).
VxScreenOptions VxCurrentScreen();

// A colour word (or pixel: the three low bytes are handled alike) through a register of bits
// per channel: each 8-bit channel keeps its top bits, and the register's level comes back as
// the DAC puts it out, level / (2^bits - 1) of full scale, rounded to 8 bits (0 stays 0, the
// top level is 255). 8 bits, or any value outside 1..7, leave the colour as it is.
uint32_t VxThroughDac(uint32_t color, int32_t bits);
