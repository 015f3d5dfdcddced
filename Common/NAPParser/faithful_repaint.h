// The repaint walk of a blink phase (faithful_state.h's RepaintWalk): the state saved while it
// runs and given back after it.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/faithful_macro.h"
#include "Common/NAPDesc/faithful_state.h"

// The records a repaint walk needs beside the drawing's own, allocated with the faithful
// state: the state saved while it runs, the text attributes, and a macro store of its own.
struct RepaintScratch {
  FaithfulState saved;
  TextAttributes text;
  MacroStore macros;
};

// Draws the whole file again from its start, in a state of its own (the macros too), into the
// frame in hand until the WAIT that is the stopAtWait-th of the walk. Then the drawing state
// is as it was, but for the objects and work used. Always 1.
int32_t RepaintFromStart(NapContext* ctx, int32_t stopAtWait);
