// The driver's side of DEF DRCS in the faithful reading: a body drawn into its character's
// bitmap (the store and its bounds are Common/NAPDesc/faithful_drcs.h).
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/nap_input.h"

// The code that a DEF DRCS defines: the byte after it (0x20-0x7F, or its GR twin), or, when
// the DEF DRCS follows an open DRCS definition, the code after the last (0x20 after 0x7F) and
// no byte. *takesByte says whether the byte at pos was the code. -1 for a control byte.
[[nodiscard]] int32_t DrcsCodeAt(const NapInput* in, const uint8_t* bytes, NapContext* ctx,
                                 uint64_t pos, bool* takesByte);

// Draws the body bytes[begin..end) of the definition of code into its bitmap, shaped as the
// character field in force: the body dispatched as ever, with the DRCS cell sink in force
// (Common/NAPDraw/drcs_cell_sink.h) and the sink before it again afterwards, so that every
// shape is set into the bitmap, in a unit screen of its own whose drawing point starts at its
// lower left. The drawing point, the cursor, the text area and the active field are the
// display's again afterwards; the other state the body set stays. in's coding follows the
// body. Without memory for the store nothing is defined.
void RunDrcsDefinition(NapInput* in, const uint8_t* bytes, NapContext* ctx, int32_t code,
                       uint64_t begin, uint64_t end);

// The last definition control was not DEF DRCS (END, or another DEF): the next DEF DRCS
// takes a code byte again.
void CloseDrcsDefinitions(NapContext* ctx);
