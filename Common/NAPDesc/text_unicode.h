// The Unicode character each code of the faithful reading's sets stands for, for the words a
// page reports (faithful_text_sink.h); the drawing never reads them.
#pragma once

#include <cstdint>

// G0 ASCII: the code itself (0x20..0x7E), else 0.
[[nodiscard]] uint32_t PrimaryUnicode(int32_t code);

// The supplementary set's symbols and letters (0x20..0x7F but its accents 0x41..0x4F); 0 for
// a code without one.
[[nodiscard]] uint32_t SupplementaryUnicode(int32_t code);

// base with the supplementary accent (0x41..0x4F) composed onto it: the composed letter where
// Unicode has one (e and acute: U+00E9), the accent's spacing form on a space, else base with
// *mark the combining accent to follow it. *mark is 0 when composed or for no accent.
[[nodiscard]] uint32_t ComposeAccent(int32_t accent, uint32_t base, uint32_t* mark);

// The 2 by 3 mosaic code (0x20..0x7F) as the sextant of its cells: a space when blank, the
// block elements for the full and half cells.
[[nodiscard]] uint32_t MosaicUnicode(int32_t code);
