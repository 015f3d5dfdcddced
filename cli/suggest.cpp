/*
 * Answers mistyped command lines and prints help. The names registered with the CLI::App are the
 * candidates, gathered afresh on each call; an edit distance, with a unique prefix as fallback,
 * picks the one to suggest. Both report functions return true only after printing their message,
 * and false without printing when they find nothing to report, so the caller can go on to another
 * explanation.
 */
#include "cli/suggest.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace napcli {

namespace {

// Edits from a to b: insertions, deletions, changes, and swaps of two neighbours.
size_t Distance(const std::string& a, const std::string& b) {
  // d[i][j] is the cost of turning the first i characters of a into the first j of b; row 0 and
  // column 0 are pure insertions and deletions.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Two crossed neighbours cost one edit on top of the prefixes before them: "hepl" to "help"
      // is d[2][2] + 1 = 1, where two changes would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// The command named on the line (its first word that is one), or null.
const CLI::App* CommandOnLine(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    // The empty filter makes CLI11 list every registered subcommand; the overload without
    // arguments gives only those parsed, which a failed parse may not have filled.
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->get_name() == argv[i]) return command;
    }
  }
  return nullptr;
}

void AddOptionNames(const CLI::App& app, std::vector<std::string>& names) {
  for (const CLI::Option* option : app.get_options()) {
    // Positionals have no dashed name to compare with a typed option.
    if (!option->nonpositional()) continue;
    for (const std::string& s : option->get_snames()) names.push_back("-" + s);
    for (const std::string& l : option->get_lnames()) names.push_back("--" + l);
  }
}

}  // namespace

std::string Nearest(const std::string& word, const std::vector<std::string>& candidates) {
  std::string best;
  // Near: one edit in a short word, two in a longer one ("rendr", "--hepl", "--recursve").
  size_t bestDistance = (word.size() < 5 ? 1 : 2) + 1;
  std::vector<std::string> begun;
  for (const std::string& candidate : candidates) {
    if (word.size() >= 2 && candidate.rfind(word, 0) == 0) begun.push_back(candidate);
    const size_t distance = Distance(word, candidate);
    // bestDistance starts one above the allowance, so the strict comparison enforces the limit and
    // also keeps the earliest candidate on a tie.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  // Prefixes count only when no candidate is within the edit limit: "ren" is three edits from
  // "render" but is still resolved if nothing else begins with it.
  if (best.empty() && begun.size() == 1) best = begun.front();
  return best;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

bool ReportUnknownCommand(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return false;
  const std::string word = argv[1];
  std::vector<std::string> names = CommandNames(app);
  if (std::find(names.begin(), names.end(), word) != names.end()) return false;
  // Added after the membership test, so "help" can be suggested without being a registered
  // subcommand.
  names.push_back("help");
  const std::string near = Nearest(word, names);
  std::string line = "'" + word + "' is not a command";
  line += near.empty() ? "" : "; did you mean '" + near + "'?";
  ReportError("", line);
  std::fprintf(stderr, "The commands: %s. Run 'nap help COMMAND' for one of them.\n",
               Joined(CommandNames(app)).c_str());
  return true;
}

bool ReportUnknownOption(const CLI::App& app, int argc, char** argv) {
  const CLI::App* command = CommandOnLine(app, argc, argv);
  std::vector<std::string> names;
  AddOptionNames(app, names);
  if (command != nullptr) AddOptionNames(*command, names);
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    // Everything after "--" is an operand, even with a leading dash.
    if (word == "--") break;
    // A lone "-" and words like "-5" are taken as values, not options.
    if (word.size() < 2 || word[0] != '-' || (word[1] >= '0' && word[1] <= '9')) continue;
    // Drops an attached value, so "--sizee=640" is compared as "--sizee"; without '=' the whole
    // word stays.
    word = word.substr(0, word.find('='));
    // A cluster of short flags (-rf) is known when each of its letters is.
    bool known = std::find(names.begin(), names.end(), word) != names.end();
    if (!known && word[1] != '-') {
      known = std::all_of(word.begin() + 1, word.end(), [&](char c) {
        return std::find(names.begin(), names.end(), std::string("-") + c) != names.end();
      });
    }
    if (known) continue;
    const std::string near = Nearest(word, names);
    std::string line = "unknown option '" + word + "'";
    if (command != nullptr) line += " for " + command->get_name();
    line += near.empty() ? "" : "; did you mean '" + near + "'?";
    ReportError("", line);
    return true;
  }
  return false;
}

int RunHelp(const CLI::App& app, int argc, char** argv) {
  if (argc < 3) {
    std::fputs(app.help().c_str(), stdout);
    return kExitOk;
  }
  const std::string word = argv[2];
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->get_name() == word) {
      // Passing the program's name puts it before the command's in the usage line.
      std::fputs(command->help(app.get_name()).c_str(), stdout);
      return kExitOk;
    }
  }
  const std::string near = Nearest(word, CommandNames(app));
  ReportError("", "no command '" + word + "'" +
                      (near.empty() ? "" : "; did you mean '" + near + "'?") +
                      " The commands: " + Joined(CommandNames(app)) + ".");
  return kExitUsage;
}

}  // namespace napcli
