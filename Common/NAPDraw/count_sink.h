// The count sink (object_sink.h): in force while the walk that learns the colour map runs
// (faithful_state.h). It adds nothing: it counts the records and the clears it is handed, and
// it is full once the pattern fills have asked for more boxes than the draw walk may add
// beside the rest of the picture, after which their count no longer matters (the draw walk
// fills every one solid): a pattern fill then stops counting.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/object_sink.h"

struct ObjectCount {
  int64_t objects;        // records handed to the sink
  int64_t clears;         // screen clears
  int64_t enoughBoxes;    // pattern boxes past which patterns fill solid in the draw walk
};

// The sink that counts into count (enoughBoxes set by the caller). shapes: whether the builders
// make the shapes it counts (the learning walk's takes none: nothing reaches put then).
[[nodiscard]] NapObjectSink CountSink(ObjectCount* count, bool shapes);
