// The object sink of a DEF DRCS body (object_sink.h): the shapes the body draws set as cells
// of its character's bitmap instead of being added to the display (the store is
// Common/NAPDesc/faithful_drcs.h; RunDrcsDefinition puts the sink in force for the body).
//
// A cell is set when the shape covers its centre (even-odd), or when an edge of the shape
// passes nearer its centre than half a cell (a stroke: nearer than half its pen, at least
// that): so a fill ending on a cell boundary sets no cell beyond it, and a line thinner than a
// cell still sets the cells it crosses. Every shape charges the cells it tests (times its
// edges) to the walk's DRCS allowance (faithful_drcs.h). The body's unit screen has no edges:
// nothing is cut to the display, and a screen clear clears the character.
#pragma once

#include "Common/NAPDesc/object_sink.h"
#include "Common/NAPDesc/faithful_drcs.h"

// The sink that sets shapes into the glyph d records. Polylines, polygons, filled boxes
// (rectangles), circles, arcs and filled arcs set cells; other kinds draw nothing into a
// bitmap.
[[nodiscard]] NapObjectSink DrcsCellSink(DrcsStore* d);
