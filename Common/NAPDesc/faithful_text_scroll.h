// Scroll mode of the faithful reading's text area. A terminal moved the pixels of the area up
// a row and cleared the last; the drawing here only takes new objects, so the characters drawn
// in the area while scroll mode is on are kept (their stroke and field polygons, in a store of
// fixed size that forgets the oldest), and a scroll clears the area with a filled box and draws
// them again a row further on, leaving out those moved past the area's first row.
//
// A page that scrolls keeps its graphics too (scroll_keeper.h): the filled boxes and polygons
// drawn (of at most half kMostKeptPoints points), from the walk's start, so that a scroll
// moves the part of each in the area a row on, cut to the area, as the terminal moved the
// area's pixels. What else lies in the area (outlines, circles, larger polygons) is cleared,
// not moved.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

struct FaithfulState;
struct TextScrollStore;

// Polygons the store keeps (a screen of normal-sized text with room to spare, or a picture of
// boxes and polygons), their points in all, and the room of the largest (a polygon of half as
// many points, and what cutting it to the area adds).
constexpr int32_t kScrolledPolygons = 32768;
constexpr int32_t kScrolledPoints = 131072;
constexpr int32_t kMostKeptPoints = 4096;

// The character about to be drawn has its field from (loX, loY) to (hiX, hiY), units: while it
// is drawn, its polygons are kept if scroll mode is on and the field lies in the text area.
void BeginScrolledField(NapContext* ctx, double loX, double loY, double hiX, double hiY);
void EndScrolledField(NapContext* ctx);

// True while the character being drawn is kept (scroll mode on, its field in the text area).
[[nodiscard]] bool KeepsScrolledField(const NapContext* ctx);

// A polygon of the character being drawn, in ctx's drawing colour (count at most 8 points):
// the scroll tee (scroll_tee.h) notes each one the builders emit while the character is kept.
void NoteScrolledPolygon(const NapContext* ctx, const double* xs, const double* ys,
                         int32_t count);

// An object the builders emit (kObject*, its record): kept as a graphic when it is a filled
// box or a filled polygon (see kMostKeptPoints), and no kept character's polygon.
void KeepDrawnObject(NapContext* ctx, uint32_t type, const void* record);

// The screen was cleared: what the store holds is gone from it.
void ForgetScrolledText(NapContext* ctx);

// The text area's contents moved by (dx, dy) units: the area cleared to color, then the kept
// characters and graphics drawn again there. In the walk that learns the colour map, it notes
// that the page scrolls (FaithfulState::scrollsSeen). The last failing object result, else 1.
[[nodiscard]] int32_t ScrollTextArea(NapContext* ctx, double dx, double dy);

// Draws the area the last scrolls moved without drawing it (objects were short), once: the
// walk's end calls it. The last failing object result, else 1.
[[nodiscard]] int32_t FlushScrolledArea(NapContext* ctx);

// Hands the store back (the end of a parse).
void FreeTextScrollStore(FaithfulState* s);
