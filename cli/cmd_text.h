// `nap text`: the words a page's screen showed, in reading order (docs/text.md).
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace napcli {

struct TextCommand {
  std::vector<std::string> inputs;   // files, folders, '-'
  bool recursive = false;
  bool anyName = false;
  bool json = false;
  bool frames = false;
  bool force = false;
  int jobs = 0;                      // 0: the number of cores
};

// Adds the subcommand and its options to app; command receives them.
CLI::App* AddTextCommand(CLI::App& app, TextCommand& command);
int RunText(const TextCommand& command);

}  // namespace napcli
