// The options of the commands whose FILEs may be folders, and of reading files that do not
// look like NAPLPS, spelled once for every command that takes them.
#pragma once

#include "cli/input_walk.h"

namespace CLI {
class App;
}

namespace napcli {

// --force of a command that only reads (info, objects, gallery, text, check).
extern const char* const kForceReadHelp;

// -r and --any-name of a command whose FILEs may be folders.
void AddFolderOptions(CLI::App* command, WalkOptions& walk);

}  // namespace napcli
