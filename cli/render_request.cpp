#include "cli/render_request.h"

#include <cmath>

#include "cli/color_arg.h"
#include "cli/host_load.h"

namespace napcli {

bool MakeRenderOptions(const RenderCommand& command, RenderOptions& options, std::string& error) {
  options = RenderOptions{};
  options.width = command.size.given ? command.size.width : 0;
  options.height = command.size.given ? command.size.height : 0;
  options.smooth = command.smooth;
  options.stretch = command.screen.stretch;
  if (command.scale > 0) {
    if (command.size.given) {
      error = "--scale and --size both set the size; give one of them";
      return false;
    }
    const double side = std::round(kAutoRenderSide * command.scale);
    options.fitSide = static_cast<int32_t>(side < 1 ? 1 : side);
  }
  if (!command.background.empty() && !ParseColor(command.background, options.background, error)) {
    return false;
  }
  return true;
}

}  // namespace napcli
