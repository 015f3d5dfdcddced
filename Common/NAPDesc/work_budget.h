// The work budget of a faithful load: what one walk over the file may spend, in proportion to
// the file.
//
// A few bytes of NAPLPS can ask for a great deal of work: macros nested sixteen deep multiply
// each byte, REPEAT lays a character out up to 1024 times, a WAIT or a screen clear cuts a
// frame, a scroll draws the kept text again. Every costly step charges one budget in work
// units, roughly what decoding one byte costs, through ChargeWork: the bytes decoded (of the
// file and of macro bodies, so a repaint's walk too), each frame and screen clear, each
// character laid out, each stroke, each object drawn (a pel, a pattern's box, a scrolled
// character drawn again) and the vertices and the area it keeps, each row of a pattern fill. The budget is kWorkFixed units and kWorkPerByte a byte of the file, at most kWorkMost;
// each walk over the file (the one that learns the colour map and the one that draws) gets it
// whole, and a blink phase's repaint spends the draw walk's. Past it the walk stops where it
// is, keeps what it drew and names the limit (kLimitWork). The public corpus's costliest page
// spends 3.2 million units of its 21 million (docs/limits.md); a budget spent costs a few
// tenths of a second a walk, however a page spends it.
#pragma once

#include <cstdint>

struct NapContext;

constexpr int64_t kWorkFixed = 16000000;        // units any file may spend
constexpr int64_t kWorkPerByte = 256;           // and this many a byte of the file
constexpr int64_t kWorkMost = 64000000;         // never more than this

// What each step costs, in units.
constexpr int64_t kWorkByte = 1;          // a byte decoded, of the file or of a macro body
constexpr int64_t kWorkFrame = 256;       // a frame cut (WAIT, a screen clear, a blink phase)
constexpr int64_t kWorkCharacter = 16;    // a character laid out (its strokes are objects)
constexpr int64_t kWorkObject = 16;       // an object drawn, or one the allowance refused
constexpr int64_t kWorkStroke = 16;       // a stroke stamped with the pel, drawn or clipped away
constexpr int64_t kWorkPatternRow = 16;   // a row of a pattern fill (and 1 a point of its
                                          // outline), a pixel line of a hatched stamp
constexpr int64_t kWorkVertex = 64;       // a vertex of a line or polygon kept in the drawing
                                          // (its 24 bytes: the memory ceiling holds)
constexpr int64_t kWorkClear = 8192;      // a screen or a scrolled area cleared: a painter fills
                                          // every pixel of it, thousands of bytes' work; a
                                          // filled box or stamped polygon its share of the
                                          // display besides

// Bit of FaithfulState::limitsMet, beside the macros' and the DRCS bounds' (and apart from
// the bounds a listener is told of, diagnostics.h's kTold*, which share the finding's number).
constexpr int32_t kLimitWork = 16384;

struct WorkBudget {
  int64_t left;      // units this walk may still spend
  int64_t allowed;   // the walk's budget
};

// The budget of one walk over a file of fileLength bytes.
[[nodiscard]] WorkBudget WorkBudgetFor(uint32_t fileLength);

// Charges units to the walk's budget: true when they fit; otherwise the budget is spent, the
// limit named and the walk halts (WalkHalted). Always true in the compatible reading.
[[nodiscard]] bool ChargeWork(NapContext* ctx, int64_t units);
