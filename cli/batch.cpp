#include "cli/commands.h"
namespace napcli { int RunBatch(const RenderCommand&) { return kExitUsage; } }
