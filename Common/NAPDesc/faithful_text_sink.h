// The words of the faithful reading: each character drawn and each clear that removes
// characters, reported through the drawing's text sink (platform/vextrel_text.h) when its host
// listens. Reports are made only in the draw walk (not while the colour map is learnt, nor in
// a blink phase's repaint), and never change what is drawn.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDraw/builders_glyphs.h"

// The sink of ctx's drawing, asked of the kernel once per parse: a kernel without text
// reports, or a host that does not listen, leaves it null.
void TakeTextSink(NapContext* ctx);

// The character code of set (kSet*) drawn in field f with ink, and the supplementary accent
// (0x41..0x4F, or 0) composed onto it; scrolls when the text area keeps it to scroll
// (KeepsScrolledField, faithful_text_scroll.h).
void EmitTextCharacter(NapContext* ctx, const GlyphField& f, int32_t set, int32_t code,
                       int32_t accent, RgbColor ink, bool scrolls);

// The display cleared: every character on it is gone.
void EmitTextClear(NapContext* ctx);

// The text area's kept characters moved by (dx, dy) units; the rest of the area cleared.
void EmitTextScroll(NapContext* ctx, double dx, double dy);

// A blink phase's repaint of the picture begins (before it) or has ended (after it): what it
// draws shows the same words again and hides none.
void EmitTextRepaint(NapContext* ctx, bool begins);

// The lower left and upper right corners of f's bounds, units.
void FieldBounds(const GlyphField& f, double lo[2], double hi[2]);
