// The instruction handlers that the parser driver dispatches to.
//
// Read-position contract: on entry readPosition rests on the byte that selected the handler
// (the opcode, or the byte that starts a text run). A handler that consumes bytes leaves it on
// the last byte consumed; one that consumes none leaves it where it was. The driver then adds 1
// (except after LogicalPelSize) and drops the result.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

// Control and attributes (control.cpp). RESET, DOMAIN and TEXTURE get the byte after the
// opcode, whatever it is.
[[nodiscard]] int32_t PdiReset(uint8_t firstOperand, NapContext* ctx);
[[nodiscard]] int32_t PdiDomain(uint8_t firstOperand, NapContext* ctx);
// Called with readPosition on DOMAIN's first operand byte; the driver adds nothing after it.
[[nodiscard]] int32_t LogicalPelSize(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiText(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiTexture(uint8_t firstOperand, NapContext* ctx);
[[nodiscard]] int32_t PdiField(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// Points, lines, rectangles and polygons (points_lines.cpp, rect_poly.cpp).
[[nodiscard]] int32_t PdiPointSetAbs(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiPointSetRel(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiLineAbs(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiLineRel(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSetLineAbs(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSetLineRel(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiRect(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSetRect(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiPoly(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSetPoly(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// Arcs and circles (arcs.cpp; geometry in arc_geometry.h).
[[nodiscard]] int32_t PdiArc(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSetArc(NapInput* in, const uint8_t* bytes, NapContext* ctx);
// The builders an arc instruction ends in: a circle by its centre and radius, an outlined and
// a filled arc from the arc geometry in the drawing state. PdiArc and PdiSetArc hand their
// figures to the plain records of builders.h; the faithful reading hands them to its own.
struct ArcFigures {
  int32_t (*circle)(NapContext* ctx, double centerX, double centerY, double radius);
  int32_t (*arc)(NapContext* ctx);
  int32_t (*filledArc)(NapContext* ctx);
  // The circle of an arc whose end is its start (drawn through its three points).
  int32_t (*circleThroughPoints)(NapContext* ctx, double centerX, double centerY, double radius);
};
[[nodiscard]] int32_t PdiArcWith(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                 const ArcFigures& figures);
[[nodiscard]] int32_t PdiSetArcWith(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                    const ArcFigures& figures);

// Colour (color.cpp).
[[nodiscard]] int32_t PdiSetColor(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSelectColor(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t DefaultColorMap(NapContext* ctx, int32_t key);

// The faithful reading's own handlers (faithful_color.cpp, faithful_control.cpp).
[[nodiscard]] int32_t PdiSetColorFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSelectColorFaithful(NapInput* in, const uint8_t* bytes,
                                             NapContext* ctx);
[[nodiscard]] int32_t PdiResetFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
// TEXTURE's line texture as PdiTexture, and its fill pattern (hatching).
[[nodiscard]] int32_t PdiTextureFaithful(uint8_t firstOperand, NapContext* ctx);
[[nodiscard]] int32_t PdiNonSelectiveReset(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiClearScreen(NapContext* ctx);
// Called as LogicalPelSize is; the driver adds nothing after it.
[[nodiscard]] int32_t FaithfulPelSize(NapInput* in, const uint8_t* bytes, NapContext* ctx);
// The four POINT instructions: to each operand (relative: by each), drawing a pel when draw.
[[nodiscard]] int32_t PdiPointFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                       bool relative, bool draw);
// SET & LINE ABS/REL (faithful_lines.cpp): each pair of operands a line from its point, a
// last point alone a move. The last failing builder result, else 1; -506 without an operand.
[[nodiscard]] int32_t PdiSetLineFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                         bool relative);
// LINE ABS/REL (faithful_lines.cpp): as PdiLineAbs/PdiLineRel, and without any operand byte
// as with one operand of zeros: LINE REL the pel at the drawing point, LINE ABS a line from it
// to (0, 0). The builder's result.
[[nodiscard]] int32_t PdiLineFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                      bool relative);
// The LINE ABS/REL (relative) and POLY/SET POLY (set) lists with the faithful reading's
// builders (list_figures.cpp): read as PdiLineAbs, PdiLineRel, PdiPoly and PdiSetPoly read them.
[[nodiscard]] int32_t PdiLineListFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                          bool relative);
[[nodiscard]] int32_t PdiPolyFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                      bool set);
// ARC and SET & ARC with the faithful reading's arc builders (arc_figures.cpp): read as
// PdiArc and PdiSetArc read them; in SET & ARC (faithful_set_arc.cpp) a first operand alone
// sets the point.
extern const ArcFigures kScreenArcFigures;
[[nodiscard]] int32_t PdiArcFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiSetArcFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
// RECT (set false) and SET & RECT (set true), every size operand a rectangle, adjoining
// (faithful_rect.cpp). The last failing builder result, else 1; -506 without the operands.
[[nodiscard]] int32_t PdiRectFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                      bool set);
// WAIT: the picture so far becomes a frame held for the sum of the intervals (faithful_wait.cpp).
[[nodiscard]] int32_t PdiWaitFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
// BLINK (faithful_blink.cpp): the blinking entries recorded; readPosition on the last operand
// byte. Always 1.
[[nodiscard]] int32_t PdiBlinkFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
// The incremental instructions (faithful_incremental.cpp); FIELD sets their active field
// (faithful_text_controls.cpp). readPosition on the last operand byte.
[[nodiscard]] int32_t PdiIncrementalPoint(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiIncrementalLine(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiIncrementalPolygon(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// Text in the faithful reading (faithful_text_controls.cpp): TEXT and FIELD; a C0 cursor
// control, SO, SI, SS2, SS3 or one-byte C1 control at readPosition; ESC and what follows it
// (designations, locking shifts, C1 controls, other sequences passed over); a GL character.
[[nodiscard]] int32_t PdiTextFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiFieldFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiTextControlFaithful(NapInput* in, const uint8_t* bytes,
                                             NapContext* ctx);
[[nodiscard]] int32_t PdiEscapeFaithful(NapInput* in, const uint8_t* bytes, NapContext* ctx);
[[nodiscard]] int32_t PdiGlCharacterFaithful(NapInput* in, const uint8_t* bytes,
                                             NapContext* ctx);
// True when the G-set invoked into GL holds characters (not the PDI or macro set).
[[nodiscard]] bool GlHoldsCharacters(const NapContext* ctx);

// Text runs (text.cpp). Note the argument order of the original interface.
[[nodiscard]] int32_t CollectText(NapInput* in, const uint8_t* bytes, NapContext* ctx);
// An 8-bit coded file's GL text: the run starts with the byte at readPosition itself.
[[nodiscard]] int32_t CollectGlText(NapInput* in, const uint8_t* bytes, NapContext* ctx);
