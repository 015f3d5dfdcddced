// DRCS characters in the faithful reading's drawing: the shapes a DEF DRCS body draws, set as
// cells of the character's bitmap instead of being added to the display, and a defined
// character shown at its field as filled parts, one per block of set cells.
//
// A cell is set when the shape covers its centre (even-odd), or when an edge of the shape
// passes nearer its centre than half a cell (a stroke: nearer than half its pen, at least
// that): so a fill ending on a cell boundary sets no cell beyond it, and a line thinner than a
// cell still sets the cells it crosses. Every shape charges the cells it tests (times its
// edges) to the walk's DRCS allowance (standard_drcs.h).
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/standard_drcs.h"
#include "Common/NAPDraw/builders_glyphs.h"

// The filled box from (x1, y1) to (x2, y2), units of the body's unit screen. 1.
[[nodiscard]] int32_t CaptureDrcsBox(NapContext* ctx, double x1, double y1, double x2,
                                     double y2);

// The outline through count points, closed and filled, or open and stroked with halfPen
// units either side. 1.
[[nodiscard]] int32_t CaptureDrcsOutline(NapContext* ctx, const VertexEntry* points,
                                         int32_t count, bool closed, bool filled,
                                         double halfPen);

// An object record (polyline, polygon, circle, arc, filled arc) in place of ObjectAdd; other
// kinds draw nothing into a bitmap. 1, or kNapNoMemory when an outline cannot be held.
[[nodiscard]] int32_t CaptureDrcsRecord(NapContext* ctx, uint32_t type, const void* record);

// The character g at field f in colour ink: each block of set cells (a run along a row, with
// the same run on the rows above it) one filled part of the field. A character wholly beyond
// the display draws nothing; every run looked at is charged to the walk's allowance of runs
// (standard_drcs.h), so a page of thousands of many-block characters stays bounded. The last failing
// result, else 1.
[[nodiscard]] int32_t AddDrcsCharacter(NapContext* ctx, const GlyphField& f, const DrcsGlyph& g,
                                       StandardColor ink);
