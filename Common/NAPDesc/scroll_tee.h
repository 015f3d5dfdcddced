// The scroll tee (object_sink.h): while a character drawn in scroll mode is kept
// (faithful_text_scroll.h), each polygon the builders emit for it is noted in the scroll store
// as well, and every record goes on to the sink the tee wraps.
#pragma once

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/object_sink.h"

struct ScrollTee {
  NapObjectSink sink;        // in force while the character is drawn
  NapObjectSink* wrapped;    // the sink in force before, which takes every record
  int32_t open;              // 1: the tee is in force
};

// Puts the tee in force over ctx's sink when the character about to be drawn is kept
// (KeepsScrolledField); otherwise leaves ctx as it is.
void OpenScrollTee(ScrollTee* tee, NapContext* ctx);

// The sink the tee wrapped in force again (nothing when it was not opened).
void CloseScrollTee(ScrollTee* tee, NapContext* ctx);
