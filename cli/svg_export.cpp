#include "cli/commands.h"
namespace napcli { int RunSvg(const SvgCommand&) { return kExitUsage; } }
