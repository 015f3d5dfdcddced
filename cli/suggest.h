// Words for a command line that went wrong: the nearest command or option to a typo, and
// `nap help [COMMAND]`.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace napcli {

// The candidate nearest to word (an edit distance that counts a swap of two letters as one
// edit; a word that begins exactly one candidate counts as near), or "" when none is near
// enough to be what was meant.
std::string Nearest(const std::string& word, const std::vector<std::string>& candidates);

// The names of app's commands, as registered.
std::vector<std::string> CommandNames(const CLI::App& app);

// A first word that is no command ("nap rendr x.nap"): reports it with the nearest command
// and returns true; false when argv[1] is an option, a command or missing.
bool ReportUnknownCommand(const CLI::App& app, int argc, char** argv);

// After a parse error: reports the first option that neither app nor the command named on the
// line knows, with the nearest one, and returns true; false when every option is known.
bool ReportUnknownOption(const CLI::App& app, int argc, char** argv);

// `nap help [COMMAND]`: the help of app or of one command on stdout; exit status.
int RunHelp(const CLI::App& app, int argc, char** argv);

}  // namespace napcli
