// A DRCS character of the faithful reading shown at its field: the cells its DEF DRCS body set
// (drcs_cell_sink.h) drawn as filled parts of the field, one per block of set cells.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_drcs.h"
#include "Common/NAPDraw/builders_glyphs.h"

// The character g at field f in colour ink: each block of set cells (a run along a row, with
// the same run on the rows above it) one filled part of the field. A character wholly beyond
// the display draws nothing; every run looked at is charged to the walk's allowance of runs
// (faithful_drcs.h), so a page of thousands of many-block characters stays bounded, and the
// parts stop once the sink in force takes no more. The last failing result, else 1.
[[nodiscard]] int32_t AddDrcsCharacter(NapContext* ctx, const GlyphField& f, const DrcsGlyph& g,
                                       RgbColor ink);
