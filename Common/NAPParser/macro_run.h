// The driver's side of macros in the faithful reading: the definition controls as the file
// brings them, the macro set's designation and single shifts, CAN, and running a body.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

// Runs the body of name (a byte of the macro set, 0x20-0x7F or its GR twin) as if its bytes
// had arrived here, in the state the drawing is in now; in's coding follows what the body
// decides. The hook for every reader that meets a byte of the macro set (GL or GR shifts,
// single shifts, a text run): an undefined name, the name of the DEFP body arriving now or of
// a DEFP macro running now, or a call deeper than kMacroDepthLimit does nothing. 1, or 0 when
// a bound was met.
[[nodiscard]] int32_t InvokeMacro(NapInput* in, NapContext* ctx, uint8_t name);

// At file level, a DEF control (DEF MACRO, DEFP MACRO, DEFT MACRO, DEF DRCS, DEF TEXTURE) or
// END, as one byte 0x80-0x85 or ESC 0x40-0x45: a macro's body is recorded, DEFP's as it is
// drawn; a DEF DRCS body is drawn into its character (drcs_run.h) and a DEF TEXTURE body
// recorded as its pattern. True when the byte in hand was such a control; readPosition then
// rests on the next byte to dispatch.
[[nodiscard]] bool TakeDefinitionControl(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// SS2 or SS3 before a name when G2 or G3 holds the macro set (as the text reader's
// designations and resets left them) runs the macro; CAN ends every running macro. True when the byte in hand was taken here;
// readPosition then rests on the next byte to dispatch.
[[nodiscard]] bool TakeMacroSetBytes(NapInput* in, const uint8_t* bytes, NapContext* ctx);

// At the end of a walk: a DEFP body still arriving is kept as it stands.
void FinishDefinitions(const NapInput* in, const uint8_t* bytes, NapContext* ctx);
