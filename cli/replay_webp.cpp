#include "cli/commands.h"
namespace napcli { int RunReplay(const RenderCommand&) { return kExitUsage; } }
