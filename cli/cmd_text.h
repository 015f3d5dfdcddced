// `nap text`: the words a page's screen showed, in reading order (docs/text.md).
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/input_walk.h"

namespace napcli {

struct TextCommand {
  std::vector<std::string> inputs;   // files, folders, '-'
  WalkOptions walk;                  // folders: -r, --any-name
  bool json = false;
  bool frames = false;
  bool force = false;
  int jobs = 0;                      // 0: the CPUs nap may run on
};

// Adds the subcommand and its options to app; command receives them.
CLI::App* AddTextCommand(CLI::App& app, TextCommand& command);
int RunText(const TextCommand& command);

}  // namespace napcli
