// Scroll mode of the faithful reading's text area. A terminal moved the pixels of the area up
// a row and cleared the last; the drawing here only takes new objects, so the characters drawn
// in the area while scroll mode is on are kept (their stroke and field polygons, in a store of
// fixed size that forgets the oldest), and a scroll clears the area with a filled box and draws
// them again a row further on, leaving out those moved past the area's first row.
//
// What else lies in the area (graphics, text drawn before SCROLL ON) is cleared, not moved.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

struct StandardState;
struct TextScrollStore;

// Polygons the store keeps: a screen of normal-sized text with room to spare.
constexpr int32_t kScrolledPolygons = 8192;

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

// The screen was cleared: what the store holds is gone from it.
void ForgetScrolledText(NapContext* ctx);

// The text area's contents moved by (dx, dy) units: the area cleared to color, then the kept
// characters drawn again there. The last failing object result, else 1.
[[nodiscard]] int32_t ScrollTextArea(NapContext* ctx, double dx, double dy);

// Hands the store back (the end of a parse).
void FreeTextScrollStore(StandardState* s);
