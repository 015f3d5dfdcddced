// The scroll keeper (object_sink.h): on a page that scrolls, the draw walk runs with it over the
// drawing's sink, and each object the builders emit is offered to the scroll store
// (KeepDrawnObject, faithful_text_scroll.h) before it goes on to the sink the keeper wraps. A
// terminal's scroll moved whatever the area held, drawn before SCROLL ON or after.
#pragma once

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/object_sink.h"

struct ScrollKeeper {
  NapObjectSink sink;        // in force for the walk
  NapObjectSink* wrapped;    // the sink in force before, which takes every record
  int32_t open;              // 1: the keeper is in force
};

// Puts the keeper in force over ctx's sink when the walk that learnt the colour map met a
// scroll (FaithfulState::scrollsSeen); otherwise leaves ctx as it is, and the page costs
// nothing more.
void OpenScrollKeeper(ScrollKeeper* keeper, NapContext* ctx);

// The sink the keeper wrapped in force again (nothing when it was not opened).
void CloseScrollKeeper(ScrollKeeper* keeper, NapContext* ctx);
