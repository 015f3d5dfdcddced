// `nap check`: the findings of the filter's diagnostics for each file, a summary, counts per
// rule, JSON lines (docs/schema/check.schema.json), and the byte listing (--list).
#pragma once

#include <string>
#include <vector>

#include "cli/input_walk.h"

namespace CLI {
class App;
}

namespace napcli {

struct CheckCommand {
  std::vector<std::string> inputs;   // files and folders (their *.nap files)
  bool json = false;
  bool list = false;
  WalkOptions walk;                  // folders: -r, --any-name
  bool force = false;
};

// The subcommand and its options on app.
CLI::App* AddCheckCommand(CLI::App& app, CheckCommand& command);

// 0: every file clean of error-class findings; 1: one had some (or could not be read); 2:
// nothing could be checked.
int RunCheck(const CheckCommand& command);

}  // namespace napcli
