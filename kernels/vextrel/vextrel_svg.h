// Our own SVG writer: a drawing painted as compact SVG, streamed to the caller's sink.
//
// The walker's strokes and fills become a few paths for each run of calls in one colour (its
// simple polygons, its rectangles, its rows of pattern-fill cells, its strokes by pen; see
// vextrel_svg.cpp), coordinates relative and to the tenth of a pixel. Text in character cells
// (the compatible reading's text runs) is drawn with the same face as the PNG: each glyph's
// outline is defined once and reused. Ids come from the picture alone (the clip "picture",
// glyphs "g" and the glyph's index, shared polygons "a" and their order), so the same
// drawing gives the same bytes in every process and on every thread.
//
// Over the drawing, an optional text layer: runs of text, invisible but selectable, so a
// browser's find and copy reach the words that the strokes draw.
// Lives in the cairo module (the glyph outlines come from cairo), libvextrel_cairo.so.
#pragma once

#include <cstdint>

#include "kernels/vextrel/vextrel_host.h"

extern "C" {

// The sink: count bytes to write; returns 1 when they were written, anything else to stop.
typedef int32_t(NAP_CDECL* VxSvgSink)(void* closure, const char* bytes, uint32_t count);

// One run of the text layer, in the SVG's pixels: the start of its baseline (x, y), the em
// (size, pixels), the turn about the start (rotation, degrees clockwise on the screen) and
// each character's cell along the run (cellWidth, pixels; 0 for the face's own advance).
struct VxSvgTextRun {
  const char* utf8;   // the characters, UTF-8, 0-terminated
  double x;
  double y;
  double size;
  double rotation;
  double cellWidth;
};

// The sink returned something other than 1.
constexpr int32_t kVxSvgWriteFailed = -20;

// Writes the first objectLimit objects (all when negative) of drawing as an SVG document of
// width x height px, the drawing's extent fitted into it on a page of background, a colour
// word (blue << 16) | (green << 8) | red, then the runCount runs of the text layer (none
// when runs is null). Returns 1, kVxNoDrawing, kVxBadArgument, kVxNoMemory or
// kVxSvgWriteFailed.
VEXTREL_API int32_t NAP_CDECL VxWriteSvg(DrawingHandle* drawing, int32_t width, int32_t height,
                                         int32_t objectLimit, uint32_t background,
                                         const VxSvgTextRun* runs, int32_t runCount,
                                         VxSvgSink sink, void* closure);

}  // extern "C"
