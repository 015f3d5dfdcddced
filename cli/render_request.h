// The render options of a `nap render` / `nap svg` command line, in one place for the single
// picture and the batch.
#pragma once

#include <string>

#include "cli/commands.h"
#include "cli/render_png.h"

namespace napcli {

// False with words for the user when --scale and --size are both given or --background is no
// colour.
bool MakeRenderOptions(const RenderCommand& command, RenderOptions& options, std::string& error);

}  // namespace napcli
