#include "cli/render_request.h"

namespace napcli {

RenderOptions MakeRenderOptions(const RenderCommand& command) {
  RenderOptions options;
  options.width = command.size.given ? command.size.width : 0;
  options.height = command.size.given ? command.size.height : 0;
  options.smooth = command.smooth;
  return options;
}

}  // namespace napcli
