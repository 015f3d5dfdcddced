// The object builders: one per kind of object, each turning the drawing state into one object
// record for the vector kernel's ObjectAdd. Results: 1 when the object was added, the failing
// result of ObjectInit or ObjectAdd unchanged, or -1 when a vertex copy cannot be allocated.
// The only drawing-state field written is fillNext, which the fillable kinds consume.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/rgb_color.h"

[[nodiscard]] int32_t AddLineObject(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2);
[[nodiscard]] int32_t AddRectangleObject(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                         int32_t y2);
[[nodiscard]] int32_t AddPolylineObject(NapContext* ctx);   // reads points, pointCount
[[nodiscard]] int32_t AddPolygonObject(NapContext* ctx);    // reads points, pointCount
// The circle, arc and filled arc as plain records (arc_records.cpp), and as the faithful
// reading draws them (builders_arcs.cpp); the arc kinds read the arc geometry.
[[nodiscard]] int32_t AddCircleObject(NapContext* ctx, double centerX, double centerY,
                                      double radius);
[[nodiscard]] int32_t AddArcObject(NapContext* ctx);
[[nodiscard]] int32_t AddFilledArcObject(NapContext* ctx);
[[nodiscard]] int32_t AddScreenCircle(NapContext* ctx, double centerX, double centerY,
                                      double radius);
// A circle drawn through three points (an arc ending on its start) keeps the arc's curve: in a
// faithful raster load its fill has the pel stamped along that curve too.
[[nodiscard]] int32_t AddScreenCircleThroughPoints(NapContext* ctx, double centerX,
                                                   double centerY, double radius);
[[nodiscard]] int32_t AddScreenArc(NapContext* ctx);
[[nodiscard]] int32_t AddScreenFilledArc(NapContext* ctx);
[[nodiscard]] int32_t AddTextObject(NapContext* ctx, const char16_t* text);
// The polygon of points, pointCount as its record with its own pen, filled when fillNext == 1;
// and the polygon filled solid as the faithful reading fills it: cut to the screen, on whole
// pixels in a raster load, the pel stamped along its sides (polygon_fill.cpp).
[[nodiscard]] int32_t AddPlainPolygon(NapContext* ctx);
[[nodiscard]] int32_t AddSolidPolygonFill(NapContext* ctx);

// The faithful reading's own objects, in units of faithful_state.h: the primitives
// (builder_primitives.cpp), the paths (builders_faithful.cpp) and the rectangle
// (builders_fills.cpp).
// Each adds nothing and returns 1 while the sink in force takes no shapes (the first walk,
// which learns the colour map: object_sink.h).
// The pel stamped along the path through count points (closed: back to the first), one solid
// polygon per segment; a single point is one pel. The last failing result, else 1.
[[nodiscard]] int32_t AddStampedPath(NapContext* ctx, const VertexEntry* points, int32_t count,
                                     bool closed);
// The convex hull of count (1..8) points as one solid polygon of the drawing colour, cut to
// the display (a part of a character field). 1 for nothing to draw.
[[nodiscard]] int32_t AddConvexHullObject(NapContext* ctx, const double* xs, const double* ys,
                                          int32_t count);
// A glyph's stroke from (ends[0], ends[1]) to (ends[2], ends[3]), the pen of sides
// (pel[0], pel[1]) and (pel[2], pel[3]) stamped along it: the hull of its corners at both
// ends as one solid polygon of the drawing colour, cut to the display. 1 for nothing to draw.
[[nodiscard]] int32_t AddStampedStroke(NapContext* ctx, const double* ends, const double* pel);
// The area the pel covers stamped along the segment a-b: the hull of the pel's corners at
// both ends, one solid polygon.
[[nodiscard]] int32_t AddStampedSegment(NapContext* ctx, VertexEntry a, VertexEntry b);
// The segment a-b stamped with the line texture in force (builders_line_texture.cpp); *phase
// is the texture's step, carried from one segment of a path to the next (0 at its start).
// Drawn solid, a polygon's side (asSide) or a line's segment, pixel for pixel where
// DrawsPixelLines.
[[nodiscard]] int32_t AddTexturedSegment(NapContext* ctx, VertexEntry a, VertexEntry b,
                                         bool asSide, int32_t* phase);
// As AddStampedPath for a curve through count points that already lie where a period screen
// put its pixels: the points are not moved to whole pixels (count >= 2).
[[nodiscard]] int32_t AddStampedCurve(NapContext* ctx, const VertexEntry* points, int32_t count,
                                      bool closed);
// The faithful reading draws nothing wholly beyond the display (x 0..2048, y 0..1600): true
// for such a box, or for the point list in hand. Always false in the compatible reading.
[[nodiscard]] bool BeyondDisplay(const NapContext* ctx, double minX, double minY, double maxX,
                                 double maxY);
[[nodiscard]] bool ListBeyondDisplay(const NapContext* ctx);
// In a raster load, the point moved to the nearest pixel corner, as a period screen placed
// every coordinate (the faithful reading's builders call it). Nothing for other loads.
void SnapPoint(const NapContext* ctx, double* x, double* y);
void SnapVertex(const NapContext* ctx, VertexEntry* v);
// The pel's pixels along one axis of pixelsAcross pixels over span units: its length rounded
// up, at least one, as a period screen stamped it.
[[nodiscard]] int32_t PelPixels(int32_t pel, int32_t pixelsAcross, double span);
// The side of the box stamped for the pel along x (across) or y, in units, signed as the pel:
// the pel itself, or in a raster load the box whose one-pixel stroke covers its whole pixels.
[[nodiscard]] double StampSide(const NapContext* ctx, bool across);
// A raster load's circle as a period screen drew it: the centre on the nearest pixel, the
// radius cut down to whole pixels. Nothing for other loads.
// Returns the radius to draw with.
[[nodiscard]] double SnapCircle(const NapContext* ctx, VertexEntry* center, double radius);
// Circles and arcs of a faithful raster load drawn as a period screen drew them
// (builders_ellipse.cpp): true when they are.
[[nodiscard]] bool DrawsEllipses(const NapContext* ctx);
// The ellipse in pixels of the unit screen's circle (centre, radius in units) from
// startDegrees through sweepDegrees (360 or more: whole), the pel stamped along its curve;
// filled, a polygon closed by the chord with its edge stamped. The last failing result, else 1.
[[nodiscard]] int32_t AddFaithfulEllipse(NapContext* ctx, double cx, double cy, double radius,
                                         double startDegrees, double sweepDegrees, bool filled);
// A faithful raster load's outlined circle, outlined arc (the arc in hand, kept on the
// intermediate point's side of its chord) and filled circle, pixel for pixel as a period screen
// lit them (builders_pixel_ellipse.cpp). The last failing result, else 1.
[[nodiscard]] bool DrawsPixelCurves(const NapContext* ctx);   // a raster load of a sane size
[[nodiscard]] int32_t AddPixelCircleOutline(NapContext* ctx, double cx, double cy, double radius);
[[nodiscard]] int32_t AddPixelArcOutline(NapContext* ctx, const ArcPoint& start,
                                         const ArcPoint& through, const ArcPoint& end);
[[nodiscard]] int32_t AddPixelCircleFill(NapContext* ctx, double cx, double cy, double radius);
// The same disc laid with a pattern shown on whole pixels (builders_pattern_fill.cpp's
// ShownPattern): the disc's pixels that the pattern sets, as a period screen laid a pattern
// over the pixels of the solid disc.
struct FillPattern;
[[nodiscard]] int32_t AddPixelPatternCircle(NapContext* ctx, double cx, double cy, double radius,
                                            const FillPattern* shown);
// A patterned or hatched circle of a faithful raster load takes the solid disc's pixels when
// the pel is a pixel or less (as measured; a larger pel keeps the polygon's stamped rim).
[[nodiscard]] bool FillsCircleAsDisc(const NapContext* ctx);
// A circle to fill: its centre and radius in units.
struct FillCircle {
  double cx;
  double cy;
  double radius;
};
// The closed outline through n points filled with the defined pattern in force
// (builders_pattern_fill.cpp), as the display shows it (a pel of it no smaller than a pixel of
// a raster load, or of a 640 by 480 screen): a box per run of set pels along each pel row, cut
// to the shape on the row's middle line. On the whole pixels of a raster load the pattern takes
// the pixels a solid fill of the shape takes: the pel stamped along its sides too (a period
// screen laid the pattern over the pixels it filled). In the first walk only counts the boxes
// (faithful_state.h), and not once the count sink is full (count_sink.h); in the second, a
// page whose pattern fills pass their allowance, or a fill of 65536 boxes or more, adds
// nothing and sets *refused (the caller fills solid). The last failing result, else 1.
// A circle's fill (circle given, pts its outline) on such pixels takes the solid pixel disc's.
[[nodiscard]] int32_t AddPatternBoxes(NapContext* ctx, const VertexEntry* pts, int32_t n,
                                      bool* refused, const FillCircle* circle = nullptr);
// Lines and filled polygons of a faithful raster load with the one-pixel pel, pixel for pixel
// as a period screen lit them (builders_pixel_lines.cpp): true when they are so drawn. A line
// from a to b (asSide: a polygon's side, walked from a; else a line, walked from its end lower
// on the screen); a fill of the closed outline through count points, its sides included. The
// last failing result, else 1.
[[nodiscard]] bool DrawsPixelLines(const NapContext* ctx);
[[nodiscard]] int32_t AddPixelLine(NapContext* ctx, VertexEntry a, VertexEntry b, bool asSide);
[[nodiscard]] int32_t AddPixelFill(NapContext* ctx, const VertexEntry* points, int32_t count);
// The same fill laid with a pattern shown on whole pixels (builders_pattern_fill.cpp's
// ShownPattern): its pixels that the pattern sets, as a period screen laid a pattern over the
// pixels a solid fill of the shape takes.
struct FillPattern;
[[nodiscard]] int32_t AddPixelPatternFill(NapContext* ctx, const VertexEntry* points,
                                          int32_t count, const FillPattern* shown);
// The segment a-b textured, pixel for pixel: the pel stamped at every pel's length of pixels
// along the longer axis where the texture (on, length stamps from *phase) is on, joined
// between two such, and at the far end; *phase moves on by the stamps.
[[nodiscard]] int32_t AddPixelTexturedLine(NapContext* ctx, VertexEntry a, VertexEntry b,
                                           bool asSide, const uint8_t* on, int32_t length,
                                           int32_t* phase);
// TEXTURE's hatching in force for fills (builders_hatch.cpp).
[[nodiscard]] bool HatchesFills(const NapContext* ctx);
// Draws with mode 2's background colour (an empty pattern's fill, builders_hatch.cpp).
void UseBackgroundColor(NapContext* ctx);
// The closed outline through n points filled with the hatching in force (mode 2: on the
// background colour). The last failing result, else 1.
[[nodiscard]] int32_t AddHatchedFill(NapContext* ctx, const VertexEntry* pts, int32_t n,
                                     const FillCircle* circle = nullptr);
// The hatching alone (and mode 2's background) over the closed outline through n points;
// convex: an area a few pixels across, each band's part of it found whole.
[[nodiscard]] int32_t AddHatchedArea(NapContext* ctx, const VertexEntry* pts, int32_t n,
                                     bool convex);
// The pel stamped along the segment a-b of a fill's edge (its cover: the hull of n points),
// hatched: in a raster load the pixels a period screen stamped, else the cover's bands;
// background: only mode 2's background under it (drawn for every side before any bands).
[[nodiscard]] int32_t AddHatchedStamp(NapContext* ctx, VertexEntry a, VertexEntry b,
                                      const VertexEntry* hull, int32_t n, bool background);
// The area the pel covers along the closed outline through count points, hatched
// (builders_hatch.cpp). The last failing result, else 1.
[[nodiscard]] int32_t AddHatchedEdge(NapContext* ctx, const VertexEntry* points, int32_t count);
[[nodiscard]] int32_t AddHatchedCircle(NapContext* ctx, double cx, double cy, double radius);
[[nodiscard]] int32_t AddHatchedArc(NapContext* ctx);   // the arc in hand, closed by its chord
// TEXTURE's highlight (builders_highlight.cpp; a circle's and an arc's in builders_arcs.cpp):
// true when a shape about to be drawn filled (filled) is to be outlined after its fill; then
// the outline of the closed outline through n points, of a circle, or of the arc in hand
// closed by its chord, in nominal black (mode 2: the background colour). The last failing
// result, else 1.
[[nodiscard]] bool HighlightsFill(const NapContext* ctx, bool filled);
// The drawing state of a highlight's outline: the highlight colour, solid, nothing filled next.
[[nodiscard]] NapContext HighlightContext(const NapContext* ctx);
[[nodiscard]] int32_t AddHighlightOutline(const NapContext* ctx, const VertexEntry* pts,
                                          int32_t n);
[[nodiscard]] int32_t AddHighlightCircle(const NapContext* ctx, double cx, double cy,
                                         double radius);
[[nodiscard]] int32_t AddHighlightArc(const NapContext* ctx);
// A solid rectangle of the drawing colour between two corners, with the thinnest pen.
[[nodiscard]] int32_t AddFilledBoxObject(NapContext* ctx, double x1, double y1, double x2,
                                         double y2);
// count points (2 or more) as one solid polygon of the drawing colour, as a filled polygon's
// area is drawn; the points lie on the display already (a scrolled area's graphic drawn again).
[[nodiscard]] int32_t AddSolidPolygonObject(NapContext* ctx, VertexEntry* points,
                                            int32_t count);
// As AddFilledBoxObject; snap false leaves the corners where they are in a raster load.
[[nodiscard]] int32_t AddBoxObject(NapContext* ctx, double x1, double y1, double x2, double y2,
                                   bool snap);
// One logical pel at (x, y), drawn rightward and upward (leftward/downward for a negative pel).
[[nodiscard]] int32_t AddPelObject(NapContext* ctx, double x, double y);
// The screen cleared to color, as the sink in force clears it (object_sink.h): the drawing's
// cuts a frame and fills the displayed part of the unit screen, a DEF DRCS body's clears its
// character.
[[nodiscard]] int32_t AddScreenClearObject(NapContext* ctx, RgbColor color);
// RECT in the faithful reading: filled (fillNext 1, consumed), the rectangle grown by the pel;
// outlined, its four sides stamped with the pel.
[[nodiscard]] int32_t AddStampedRectangle(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                          int32_t y2);
// LINE, the LINE and SET & LINE lists, and POLY in the faithful reading, the twins of
// AddLineObject, AddPolylineObject and AddPolygonObject that its handlers call: the pel
// stamped along the line or path; the polygon filled as its fill mode fills (fillNext 1,
// consumed) or its sides stamped, then its highlight (builders_lines.cpp, builders_fills.cpp).
[[nodiscard]] int32_t AddStampedLine(NapContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                     int32_t y2);
[[nodiscard]] int32_t AddStampedPolyline(NapContext* ctx);   // reads points, pointCount
[[nodiscard]] int32_t AddStampedPolygon(NapContext* ctx);    // reads points, pointCount
