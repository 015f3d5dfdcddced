// Bash completion for nap, written from the tool's own option tables so that it never
// offers other than the tool takes: `nap --completion bash` prints it (the build keeps it
// for the install as share/bash-completion/completions/nap).
#pragma once

namespace CLI {
class App;
}

namespace napcli {

// True when the command line is the hidden `nap --completion SHELL`.
bool IsCompletionRequest(int argc, char** argv);

// Prints the completion script for shell ("bash", the only one) to stdout. Exit status:
// 0 written, 2 another shell.
int WriteCompletion(const CLI::App& app, const char* shell);

}  // namespace napcli
