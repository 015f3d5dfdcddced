// --stretch and --dac: the period screen, which only our own vector kernel's painter knows.
// They reach it through the kernel's own host function, once, before any picture is loaded;
// the filter's requests never carry them.
#include "cli/commands.h"
#include "kernels/vextrel/vextrel_host.h"

namespace napcli {

bool UseScreen(const ScreenOption& screen, std::string& error) {
  const VxScreenOptions options = {screen.stretch ? 1 : 0, screen.dacBits};
  if (VxScreenSet(&options) != 1) {
    error = "--dac takes 1 to 8 bits a channel, not " + std::to_string(screen.dacBits);
    return false;
  }
  return true;
}

}  // namespace napcli
