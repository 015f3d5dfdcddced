/*
 * Binds the two folder switches by reference to the caller's WalkOptions, which must therefore
 * outlive the parsing, when CLI11 writes the flags into it.
 */
#include "cli/folder_options.h"

#include <CLI/CLI.hpp>

namespace napcli {

const char* const kForceReadHelp =
    "Read files that do not look like NAPLPS (empty, another format's signature, plain "
    "text, random bytes) instead of refusing them";

void AddFolderOptions(CLI::App* command, WalkOptions& walk) {
  command->add_flag("-r,--recursive", walk.recursive, "Descend into sub-folders");
  command->add_flag("--any-name", walk.anyName,
                    "Folders give every regular file, not only those named *.nap");
}

}  // namespace napcli
