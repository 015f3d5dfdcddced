// Our vector kernel's own functions for hosts and tests (not part of the filter's imports):
// reading the drawing store, dumping it as text, forced results, a call log, and painting
// onto other surfaces.
#pragma once

#include "platform/object_records.h"
#include "platform/vextrel.h"

enum VxOperation : int32_t {
  kVxOpDrawingInit = 1,
  kVxOpLayerAdd = 2,
  kVxOpObjectInit = 3,
  kVxOpObjectAdd = 4,
  kVxOpViewPrepThird = 5,
};

// Results of the kernel other than 1.
constexpr int32_t kVxNoMemory = -1;      // a copy could not be allocated
constexpr int32_t kVxNoDrawing = -2;     // null, uninitialised or freed drawing
constexpr int32_t kVxBadArgument = -3;   // null pointer, unknown layer, bad size request
constexpr int32_t kVxBadRecord = -4;     // object record refused (type, size, vertices, text)
constexpr int32_t kVxBadContext = -5;    // device context without pixels or with a bad shape
constexpr int32_t kVxNoPainter = -6;     // the painting module (libvextrel_cairo.so) did not load

// The screen that our own painter shows drawings on: options a host of ours sets for its
// pictures, never part of the filter's requests. 8 bytes, no padding.
struct VxScreenOptions {
  int32_t stretch;   // 0: the extent keeps its aspect in the view (default); 1: the extent
                     // fills the whole view, x and y scaled apart, as a 640 x 480 period
                     // screen showed the 256 x 200 page with non-square pixels
  int32_t dacBits;   // 1..8 bits a channel of the colour register every colour passes
                     // (6: a VGA DAC); 8 (default) shows colours as given
};
static_assert(sizeof(VxScreenOptions) == 8);

// The extent that the view calls settle: operand units, x to the right, y up.
struct VxExtent {
  double minX;
  double minY;
  double maxX;
  double maxY;
};

extern "C" {

// Objects in ObjectAdd order. VxObjectAt gives the kernel's own copy of the record: the same
// layout as handed in, its vertex array and string pointers aimed at the kernel's copies.
VEXTREL_API int32_t NAP_CDECL VxObjectCount(const DrawingHandle* drawing);
VEXTREL_API const void* NAP_CDECL VxObjectAt(const DrawingHandle* drawing, int32_t index);
VEXTREL_API int32_t NAP_CDECL VxLayerCount(const DrawingHandle* drawing);
// The index of the layer the object lies in (the layer selected when it was added), -1 when
// the drawing had none, or kVxBadArgument for an index out of range.
VEXTREL_API int32_t NAP_CDECL VxObjectLayer(const DrawingHandle* drawing, int32_t index);
// The layer's name as UTF-8 into buffer; returns the length it needs.
VEXTREL_API uint32_t NAP_CDECL VxLayerName(const DrawingHandle* drawing, int32_t index,
                                           char* buffer, uint32_t capacity);
// One line per object, readable, for golden tests; returns the length it needs (without the
// final 0; at most capacity - 1 characters and a 0 are written). Numbers as %.10g, colours
// as the colour word in hex, pen "w<width> m<widthMode> s<lineStyle>", brush "none" or a
// colour, text as UTF-8 with \r \n \" \\ and \xNN escapes:
//   line (1,2)-(3,4) pen #331122 w5 m1 s3
//   rect (0,0)-(20,10) pen #FFFFFF w1 m1 s0 brush #00FF00
//   polyline 3 (0,0) (10,0) (5,8.5) pen #FFFFFF w1 m1 s0
//   polygon 3 (0,0) (10,0) (5,8.5) pen #FF0000 w2 m1 s0 brush none
//   circle c(50,60) r7.5 pen #FFFFFF w1 m1 s0 brush none
//   arc c(50,60) r7 a30 sweep-90 pen #FFFFFF w1 m1 s0
//   filledarc c(50,60) r7 a30 sweep90 pen #FFFFFF w1 m1 s0 brush #FFFFFF
//   text (7,21.25) h12.25 align4 "AB\r\n" pen #FFFFFF w1 m1 s2
VEXTREL_API uint32_t NAP_CDECL VxDumpDrawing(const DrawingHandle* drawing, char* buffer,
                                             uint32_t capacity);
// The extent settled by the last view calls: the screen 0..P x 0..25P/32 of the smallest
// P = 2^(3L-1), L = 1..8, whose margins of P/8 hold 80 % of the objects' points; 256 x 200
// for an empty drawing; else the points' bounding box. Settled now if objects came since.
VEXTREL_API int32_t NAP_CDECL VxDrawingExtent(const DrawingHandle* drawing, VxExtent* extent);

// Paints the first objectLimit objects (all when negative) like DrawingPaint: for replays.
// Painting onto a cairo context or surface: vextrel_cairo.h.
VEXTREL_API int32_t NAP_CDECL VxPaintFirst(DeviceContext context, DrawingHandle* drawing,
                                           int32_t objectLimit);

// A host's hand on the paints of its own thread: while a tap is set on a thread, DrawingPaint
// there hands the drawing to tap(closure, drawing) instead of painting it, and returns the
// tap's result. So a host can write the very drawing that a raster load paints, its view
// rectangle set to the bitmap, some other way (nap svg). A null tap paints again.
typedef int32_t(NAP_CDECL* VxPaintTap)(void* closure, DrawingHandle* drawing);
VEXTREL_API void NAP_CDECL VxSetPaintTap(VxPaintTap tap, void* closure);

// The screen of every later paint (process-wide: set it once, before painting starts; a paint
// under way keeps the screen it began with). 1, or kVxBadArgument (nothing changed) for a null
// record, stretch other than 0 and 1, or dacBits outside 1..8. VxScreenGet reads it back.
VEXTREL_API int32_t NAP_CDECL VxScreenSet(const VxScreenOptions* options);
VEXTREL_API void NAP_CDECL VxScreenGet(VxScreenOptions* options);

#if !defined(_WIN32)
// The cairo painter is a module of its own, loaded on the first paint from beside
// libvextrel.so. Test hook: later paints load it from path instead (absolute; null: beside
// libvextrel.so again), as if none had been loaded before (one loaded stays mapped). 1, or
// kVxBadArgument for a relative path.
VEXTREL_API int32_t NAP_CDECL VxPainterModuleUse(const char* path);
// When the painting module is mapped (loaded by a paint, or linked by the host), hands
// cairo's and fontconfig's process-wide caches back, so that a leak check at exit sees only
// our own blocks. Nothing else may paint afterwards.
VEXTREL_API void NAP_CDECL VxPainterRelease(void);
#endif

// Forced results: the nth call (1-based, from now) of op returns result without doing its
// work. nth 0 clears all. Process-wide.
VEXTREL_API void NAP_CDECL VxForceResult(int32_t op, int32_t nth, int32_t result);
// Call log: names and arguments of every kernel call in order, one a line, each with its
// result ("ObjectAdd(0, 2, 0) -> 1"). Enabling clears it; reading does not.
VEXTREL_API void NAP_CDECL VxCallLogEnable(int32_t on);
VEXTREL_API uint32_t NAP_CDECL VxCallLogRead(char* buffer, uint32_t capacity);

}  // extern "C"
