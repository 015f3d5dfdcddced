// The faithful reading's dynamically redefinable characters (DRCS): the store of their pel
// bitmaps and the state of a definition while its body is drawn.
//
// DEF DRCS and a code (0x20-0x7F) open a definition; its body, up to END or the next DEF
// control, is drawn into the character's bitmap instead of the display (the driver's side is
// Common/NAPParser/drcs_run.h). A DEF DRCS that follows an open DRCS definition takes no code:
// it defines the code after the last (0x20 again after 0x7F). The bitmap has the shape of the
// character field in force at DEF DRCS; the body draws in a unit screen whose longer side is
// the field's longer side, from its lower left corner, where the drawing point starts. Only
// which cells are drawn is kept: the character shows in the colour in force where it is used.
// An undefined DRCS character is a space. RESET (second byte, b6) deletes every character.
//
// Bounds, documented in the README beside the macros':
// - kDrcsSide cells along a bitmap's longer side: finer drawing lands on whole cells;
// - kDrcsCharacters characters, the set's codes: a definition replaces the code's last one;
// - kDrcsCellLimit cells tested while bodies are drawn in one walk: past it further drawing
//   into bitmaps is dropped and the bound named (kLimitDrcsCells);
// - kDrcsRunLimit runs of cells looked at while characters are shown in one walk (a
//   character of a few bytes may hold thousands of blocks): past it no more DRCS characters
//   are drawn and the bound named (kLimitDrcsRuns).
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

struct FaithfulState;

constexpr int32_t kDrcsCharacters = 96;         // codes 0x20..0x7F
constexpr int32_t kFirstDrcsCode = 0x20;
constexpr int32_t kDrcsSide = 64;               // cells along a bitmap's longer side
constexpr int64_t kDrcsCellLimit = 4000000;     // cells tested by bodies' drawing per walk
constexpr int64_t kDrcsRunLimit = 4000000;      // runs looked at while showing, per walk

// Bits of FaithfulState::limitsMet, beside the macros' (faithful_macro.h).
constexpr int32_t kLimitDrcsCells = 256;
constexpr int32_t kLimitDrcsRuns = 512;

struct DrcsGlyph {
  uint64_t rows[kDrcsSide];   // bit c of row r: cell c from the left, r from the bottom
  int32_t columns;            // cells across, 1..kDrcsSide; 0 while the code is undefined
  int32_t rowCount;           // cells up, 1..kDrcsSide
};

struct DrcsStore {
  DrcsGlyph glyphs[kDrcsCharacters];
  int32_t recording;      // the code whose body is being drawn, or -1
  int32_t lastCode;       // the code of the last definition, or -1 before any
  int32_t open;           // 1: the last definition control was DEF DRCS, no END since
  double spaceWidth;      // the body's unit screen while recording, units (longer side 2048)
  double spaceHeight;
  int64_t cellsLeft;      // cells the bodies of this walk may still test
  int64_t runsLeft;       // runs the characters shown in this walk may still look at
};

// The store, allocated at the first definition of a parse; null when it cannot be.
[[nodiscard]] DrcsStore* DrcsStoreFor(NapContext* ctx);

// Hands the store back (the end of a parse).
void ReleaseDrcs(FaithfulState* s);

// Every character forgotten and the walk's allowance renewed (the start of a walk).
void ClearDrcs(DrcsStore* d);

// Every character deleted (RESET's DRCS bit). Nothing while no store exists.
void DeleteAllDrcs(NapContext* ctx);

// The bitmap of a code (0x20..0x7F) that is defined, else null.
[[nodiscard]] const DrcsGlyph* DrcsGlyphOf(const NapContext* ctx, int32_t code);

// Opens the definition of code in the store: the bitmap cleared and shaped as the field of
// width by height units. 1, or kNapNoOperands for a code outside 0x20..0x7F.
[[nodiscard]] int32_t BeginDrcsGlyph(DrcsStore* d, int32_t code, double width, double height);

// The cells that the body's unit screen region [x0, x1] by [y0, y1] (units) covers, clipped
// to the bitmap, as column and row ranges (half-open); false when it covers none.
struct CellSpan {
  int32_t c0;
  int32_t c1;
  int32_t r0;
  int32_t r1;
};
[[nodiscard]] bool CellsOf(const DrcsStore* d, double x0, double y0, double x1, double y1,
                           CellSpan* span);

// The centre of cell (c, r) of the glyph being recorded, units.
void CellCentre(const DrcsStore* d, int32_t c, int32_t r, double* x, double* y);

// The units across and up one cell of the glyph being recorded.
void CellSize(const DrcsStore* d, double* w, double* h);

// Charges cells tested to the walk's allowance: false (the bound noted) once it is spent.
[[nodiscard]] bool ChargeDrcsCells(NapContext* ctx, int64_t cells);

// Every cell of the glyph being recorded clear again (CS or a screen clear in its body).
void ClearRecordedGlyph(DrcsStore* d);

// Charges runs looked at while a character is shown: false (the bound noted) once spent.
[[nodiscard]] bool ChargeDrcsRuns(NapContext* ctx, int64_t runs);

// Sets cell (c, r) of the glyph being recorded.
void SetDrcsCell(DrcsStore* d, int32_t c, int32_t r);

// INCREMENTAL POINT in a body: groups of bits (1..48) read from the operand bytes
// bytes[first..end) six to a byte, laid as pels of the logical pel from the lower left,
// rightward and then a row up; a group that is not 0 sets the cells its pel covers. Each row
// starts on a fresh operand byte (the DRCS tables of the public pages pad their rows so). 1.
[[nodiscard]] int32_t LayDrcsPels(NapContext* ctx, const uint8_t* bytes, uint64_t first,
                                  uint64_t end, int32_t bits);
