// The render options of a `nap render` / `nap svg` command line, in one place for the single
// picture and the batch.
#pragma once

#include "cli/commands.h"
#include "cli/render_png.h"

namespace napcli {

RenderOptions MakeRenderOptions(const RenderCommand& command);

}  // namespace napcli
