// Painting a drawing onto a cairo context or surface of the host's (PNG rows, SVG, replays).
// Kept apart from vextrel_host.h and platform/ so that only cairo users see cairo types.
// These live in the cairo module, libvextrel_cairo.so (target vextrel_cairo): hosts that call
// them link it, and with it cairo.
#pragma once

#include <cairo.h>

#include "kernels/vextrel/vextrel_host.h"

extern "C" {

// Paints the first objectLimit objects (all when negative) of drawing, its extent fitted
// into 0, 0, width, height of cr's user space; clears that surface to black first and leaves
// cr's state as it was. Anti-aliased when the drawing's paintFlag is 1. Returns 1, or
// kVxNoDrawing / kVxBadArgument.
VEXTREL_API int32_t NAP_CDECL VxPaintCairo(cairo_t* cr, DrawingHandle* drawing, int32_t width,
                                           int32_t height, int32_t objectLimit);
// The same onto a surface of that size.
VEXTREL_API int32_t NAP_CDECL VxPaintSurface(cairo_surface_t* surface, DrawingHandle* drawing,
                                             int32_t width, int32_t height,
                                             int32_t objectLimit);
// The same with the surface cleared to background, a colour word (blue << 16) |
// (green << 8) | red, instead of black: the page behind the drawing (nap --background).
VEXTREL_API int32_t NAP_CDECL VxPaintSurfaceOn(cairo_surface_t* surface, DrawingHandle* drawing,
                                               int32_t width, int32_t height,
                                               int32_t objectLimit, uint32_t background);
// The objects from firstObject on (up to objectLimit) painted over what the surface holds:
// with the objects before firstObject painted there alike, the pixels are those of
// VxPaintSurfaceOn up to objectLimit (a replay paints each frame's new objects only). With
// firstObject 0 it is VxPaintSurfaceOn.
VEXTREL_API int32_t NAP_CDECL VxPaintSurfaceFrom(cairo_surface_t* surface,
                                                 DrawingHandle* drawing, int32_t width,
                                                 int32_t height, int32_t firstObject,
                                                 int32_t objectLimit, uint32_t background);

}  // extern "C"
