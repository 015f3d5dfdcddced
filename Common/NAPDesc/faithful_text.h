// Text in the faithful reading: the cursor, the character field's layout (spacing, path,
// rotation, row spacing), the text area, the four G-sets with their shifts, and the text
// attributes that C1 controls set. Each character is drawn at the cursor in its field and the
// cursor advances along the path; the glyphs are stroke objects (builders_glyphs.h).
//
// The cursor is the field's lower left corner at rotation 0, kept in fractional units so that
// 5/4 and proportional steps do not drift. Unless TEXT separates them, the cursor and the
// drawing point move together: a move of the drawing point by any instruction moves the cursor
// there before the next character, and a character moves the drawing point with the cursor.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

// What a G-set holds (designated by ESC, an intermediate and one of these finals).
constexpr int32_t kSetPrimary = 0;         // final 0x42
constexpr int32_t kSetSupplementary = 1;   // 0x7C
constexpr int32_t kSetPdi = 2;             // 0x57
constexpr int32_t kSetMosaic = 3;          // 0x7D
constexpr int32_t kSetMacro = 4;           // 0x7A
constexpr int32_t kSetDrcs = 5;            // 0x7B
constexpr int32_t kSetUnknown = 6;         // any other, and the other multi-byte sets
constexpr int32_t kSetJis = 7;             // ESC 0x24 with final 0x40 or 0x42: JIS X 0208

struct FaithfulText {
  int32_t spacing;        // 0, 1, 2: 1, 5/4, 3/2 field widths between characters; 3 proportional
  int32_t path;           // 0 right, 1 left, 2 up, 3 down
  int32_t rotation;       // quarter turns counter-clockwise, 0..3
  int32_t rowSpacing;     // 0..3: 1, 5/4, 3/2, 2 field heights between rows
  int32_t coupling;       // 0 together, 1 cursor leads, 2 drawing point leads, 3 independent
  double cursorX;         // units
  double cursorY;         // units
  int32_t syncedX;        // the drawing point as the cursor last left it, units
  int32_t syncedY;
  double areaLeft;        // the text area (FIELD, else the display), units
  double areaBottom;
  double areaRight;
  double areaTop;
  int32_t scroll;         // 1: SCROLL ON
  int32_t wordWrap;       // 1: WORD WRAP ON
  int32_t underline;      // 1: UNDERLINE START
  int32_t reverse;        // 1: REVERSE VIDEO
  int32_t g[4];           // kSet* held by G0..G3
  int32_t gl;             // the G-set invoked into GL, 0..3
  int32_t gr;             // the G-set invoked into GR, 0..3
  int32_t lastSet;        // kSet* of the last spacing character, for REPEAT
  int32_t lastCode;       // its code; 0 before any
  int32_t accent;         // a non-spacing accent (0x41..0x4F) waiting for its letter; 0 none
  int32_t jisFirst;       // the first byte of a two-byte JIS code, waiting for its second; 0 none
  int32_t pointSet;       // 1: a picture instruction placed the drawing point since
  int32_t placedFree;     // 1: the drawing point placed this line where it is not wrapped
};

// Sets and shifts at power-up and after NSR: G0 primary, G1 PDI, G2 supplementary, G3 mosaic;
// G0 in GL, G1 in GR.
void FaithfulTextPowerUp(FaithfulText* t);

// TEXT's attributes, the text area and the C1 attributes back to their defaults (RESET's
// text bit, NSR, power-up).
void FaithfulTextDefaults(FaithfulText* t);

// Draws the character code (0x20..0x7F) of the set in G-set g at the cursor and advances it.
// The last failing object result, else 1.
[[nodiscard]] int32_t DrawTextCharacter(NapContext* ctx, int32_t set, int32_t code);

// Cursor moves (faithful_text_cursor.cpp): APB, APF, APD, APU, APR, APH, and APS's row and
// column (from the top left, in character fields of the size in force).
void CursorBack(NapContext* ctx);
void CursorForward(NapContext* ctx);
void CursorDown(NapContext* ctx);
void CursorUp(NapContext* ctx);
void CursorLineStart(NapContext* ctx);
void CursorHome(NapContext* ctx);
void CursorToRowColumn(NapContext* ctx, int32_t row, int32_t column);
// True when a character advancing by advance units from the cursor would pass the end of the
// line (the text area along the path).
[[nodiscard]] bool PastLineEnd(NapContext* ctx, double advance);
// The cursor at home and the drawing point left where it is, as at power-up.
void CursorPowerUp(NapContext* ctx);
// A picture instruction placed the drawing point (even where it already was): the cursor
// goes there before the next character.
void NoteDrawingPointSet(NapContext* ctx);
// The cursor taken from the drawing point when something else moved it (coupling permitting).
void SyncCursor(NapContext* ctx);
// The cursor moved by (dx, dy) units, the drawing point with it (coupling permitting).
void MoveCursorBy(NapContext* ctx, double dx, double dy);
// The field's width step along the path for one character (fixed spacing) and its unit
// direction.
[[nodiscard]] double FixedAdvance(const NapContext* ctx);
