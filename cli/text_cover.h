// Characters that a later filled shape hides: a page that clears part of its screen by
// painting a box over it (or paints a picture over a word) leaves no words there.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/host_load.h"
#include "cli/text_screen.h"

namespace napcli {

// Leaves out of characters those whose field (but a tenth at each edge) a solid rectangle or
// polygon among the drawing's first `objects` objects (all when negative), drawn after them,
// covers whole; the picture that a blink phase draws again (the filter's repaint reports)
// covers none.
void HideCoveredCharacters(const Drawing& drawing, int32_t objects,
                           std::vector<ScreenCharacter>& characters);

}  // namespace napcli
