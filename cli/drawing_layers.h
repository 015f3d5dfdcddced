// What the faithful reading says through the drawing's layer names: the frames of a replay
// ("Frame: hold T", "Frame: clear") and the bounds a file met ("Limit met: ..."). The names
// are spelled once, in platform/layer_names.h, for the filter and nap; any other layer is
// ignored here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/host_load.h"

namespace napcli {

// The bounds met, each without the "Limit met: " prefix, in layer order.
std::vector<std::string> LimitsMet(const Drawing& drawing);

// One frame of a replay: the first `objects` objects, held `tenths` tenths of a second.
struct FrameCut {
  int32_t objects;
  int32_t tenths;
};

// The frames the drawing's layers mark: each frame layer ends the frame before it (holding it
// for its tenths, a clear for none); frames that add no object fold their hold into the one
// before; the last frame holds every object, with tenths -1 (held to the end).
std::vector<FrameCut> FrameCuts(const Drawing& drawing);

}  // namespace napcli
