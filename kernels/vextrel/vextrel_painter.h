// The painter seam. The walker (vextrel_paint.cpp, no cairo) turns a drawing's objects into
// pixel-space strokes, fills and text runs; a backend (cairo now, others later) draws them.
// Arcs and circles reach the backend already flattened, and everything is already clipped to
// a guard band around the view, so a backend only needs lines, polygons and upright or
// quarter-turned text, and never sees NaN or coordinates out of a sane range, a pen wider than
// the picture's diagonal or a character larger than its longer side (the picture: the frame's
// clip rectangle).
#pragma once

#include <cstdint>

#include "kernels/vextrel/vextrel_extent.h"
#include "platform/device_context.h"
#include "platform/vextrel.h"

struct DrawingStore;

struct VxFrame {
  int32_t surfaceWidth;    // pixels of the whole surface (cleared to black)
  int32_t surfaceHeight;
  int32_t clipLeft;        // the extent's rectangle in pixels, inside the surface
  int32_t clipTop;
  int32_t clipRight;
  int32_t clipBottom;
  bool antialias;          // false: crisp pixels, only pure colours
  bool keepSurface = false;   // true: paint over what the surface holds, no clear first
};

struct VxStroke {
  uint32_t color;          // (blue << 16) | (green << 8) | red
  double width;            // pixels, 1 to the picture's diagonal
  int32_t lineStyle;       // 0 solid, 1 dash, 2 dot, 3 dash-dot
};

class VxPainter {
 public:
  virtual ~VxPainter() = default;
  // Clears the whole surface to black and clips to the frame's rectangle.
  virtual void Begin(const VxFrame& frame) = 0;
  // runCount polylines of runLengths[i] points each, one after another in points; each run
  // is closed when closed is set.
  virtual void Stroke(const VxPoint* points, const int32_t* runLengths, int32_t runCount,
                      bool closed, const VxStroke& stroke) = 0;
  // One polygon, even-odd rule.
  virtual void Fill(const VxPoint* points, int32_t count, uint32_t color) = 0;
  // One line of text in character cells: UTF-8, origin at the start of its baseline, size the
  // em in pixels, turned quarterTurns × 90° clockwise on the screen about the origin; each
  // character one cell, cell i starting i × cellWidth pixels from origin along the run, a
  // space an empty cell. A backend that can scale glyphs draws each one horizontally scaled to
  // its cell; one that cannot draws each at its natural width at the start of its cell
  // (VxForEachCell).
  virtual void TextCells(VxPoint origin, double size, double cellWidth, int32_t quarterTurns,
                         const char* utf8, uint32_t color) = 0;
  virtual void End() = 0;
};

// The characters of a TextCells line one by one, spaces left out: draw(at, character) with the
// start of the character's cell and its UTF-8 bytes, 0-terminated.
template <class Draw>
void VxForEachCell(VxPoint origin, double cellWidth, int32_t quarterTurns, const char* utf8,
                   Draw&& draw) {
  static constexpr double kAlongX[3] = {1, 0, -1};
  static constexpr double kAlongY[3] = {0, 1, 0};
  const int32_t turns = quarterTurns >= 0 && quarterTurns <= 2 ? quarterTurns : 0;
  char one[5];
  int32_t cell = 0;
  for (const char* p = utf8; *p != 0; ++cell) {
    size_t n = 1;   // bytes of this character
    while (n < 4 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
    if (!(n == 1 && *p == ' ')) {
      for (size_t i = 0; i < n; ++i) one[i] = p[i];
      one[n] = 0;
      draw(VxPoint{origin.x + cell * cellWidth * kAlongX[turns],
                   origin.y + cell * cellWidth * kAlongY[turns]},
           static_cast<const char*>(one));
    }
    p += n;
  }
}

// Paints the first objectLimit objects (all when negative) of store, its extent mapped into
// the view rectangle, on a surface of the given size. Settles the extent first. Returns 1;
// a view rectangle without area paints nothing (Begin is not called).
int32_t VxPaintStore(DrawingStore& store, const NapRect& view, int32_t surfaceWidth,
                     int32_t surfaceHeight, bool antialias, int32_t objectLimit,
                     VxPainter& painter);

// The same for the objects from firstObject on (up to objectLimit): with firstObject > 0 over
// what the surface holds, which must be those before it painted alike (a replay paints each
// frame's new objects only; the pixels are those of painting them all at once).
int32_t VxPaintStoreFrom(DrawingStore& store, const NapRect& view, int32_t surfaceWidth,
                         int32_t surfaceHeight, bool antialias, int32_t firstObject,
                         int32_t objectLimit, VxPainter& painter);

// The backend's painting of a drawing (all objects, or the first limit when limit >= 0) onto
// a device context of SurfaceOpen: on Linux cairo, through the module that
// vextrel_cairo_loader.cpp loads on the first paint; GDI on Windows. Result 1, or a negative
// code for a bad context or drawing (kVxNoPainter: the cairo module did not load).
int32_t VxBackendPaint(DeviceContext context, DrawingHandle* drawing, int32_t limit);
