// The bash completion script, from the option tables of the app and its commands: the
// command names first; then each command's options, where an option that takes text
// completes file names, one shown as "word|word" its words, one that takes a number or a
// size nothing, and a flag is done.
#include "cli/completion.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace napcli {
namespace {

// Every name of the non-positional options, space separated ("-o --output -d ...").
std::string OptionNames(const CLI::App& app) {
  std::string names;
  for (const CLI::Option* option : app.get_options()) {
    if (!option->nonpositional()) continue;
    for (const std::string& s : option->get_snames()) names += " -" + s;
    for (const std::string& l : option->get_lnames()) names += " --" + l;
  }
  return names.empty() ? names : names.substr(1);
}

// What the value of an option is: a file name (text without a shown form), one of the words
// of its shown form ("faithful|compatible"), or something else to type (a number, "WxH").
enum class ValueKind { kFile, kWord, kOther };

ValueKind KindOf(const CLI::Option& option) {
  const std::string& shown = option.get_option_text();
  if (shown.find('|') != std::string::npos && shown.find('[') == std::string::npos) {
    return ValueKind::kWord;
  }
  return shown.empty() && option.get_type_name() == "TEXT" ? ValueKind::kFile : ValueKind::kOther;
}

// "-o|--output": the names of one option as a bash case pattern.
std::string NamePattern(const CLI::Option& option) {
  std::string pattern;
  for (const std::string& s : option.get_snames()) pattern += "|-" + s;
  for (const std::string& l : option.get_lnames()) pattern += "|--" + l;
  return pattern.empty() ? pattern : pattern.substr(1);
}

// The names of the options that take a value of the given kind, as one bash case pattern,
// or "" when none.
std::string ValuedPattern(const CLI::App& app, ValueKind kind) {
  std::string pattern;
  for (const CLI::Option* option : app.get_options()) {
    const bool flag = option->get_items_expected_max() == 0;
    if (!option->nonpositional() || flag || KindOf(*option) != kind) continue;
    pattern += "|" + NamePattern(*option);
  }
  return pattern.empty() ? pattern : pattern.substr(1);
}

void WriteCommandCase(const CLI::App& command) {
  std::printf("    %s)\n", command.get_name().c_str());
  const std::string others = ValuedPattern(command, ValueKind::kOther);
  const std::string files = ValuedPattern(command, ValueKind::kFile);
  if (!others.empty()) std::printf("      case $prev in %s) return ;; esac\n", others.c_str());
  for (const CLI::Option* option : command.get_options()) {
    if (!option->nonpositional() || KindOf(*option) != ValueKind::kWord) continue;
    std::string words = option->get_option_text();
    for (char& c : words) c = c == '|' ? ' ' : c;
    std::printf("      case $prev in %s) COMPREPLY=($(compgen -W \"%s\" -- \"$cur\")); return ;; "
                "esac\n",
                NamePattern(*option).c_str(), words.c_str());
  }
  if (!files.empty()) {
    std::printf("      case $prev in %s) COMPREPLY=($(compgen -f -- \"$cur\")); return ;; esac\n",
                files.c_str());
  }
  std::printf("      opts=\"%s\" ;;\n", OptionNames(command).c_str());
}

void WriteBash(const CLI::App& app) {
  std::string commands;
  for (const CLI::App* command : app.get_subcommands({})) commands += command->get_name() + " ";
  std::printf("# bash completion for nap, written by `nap --completion bash` from its options.\n");
  std::printf("_nap() {\n");
  std::printf("  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n");
  std::printf("  local command= opts= i\n");
  std::printf("  for ((i = 1; i < COMP_CWORD; i++)); do\n");
  std::printf("    case \" %s\" in\n", commands.c_str());
  std::printf("      *\" ${COMP_WORDS[i]} \"*) command=${COMP_WORDS[i]}; break ;;\n");
  std::printf("    esac\n");
  std::printf("  done\n");
  std::printf("  case $command in\n");
  std::printf("    \"\") COMPREPLY=($(compgen -W \"%s%s\" -- \"$cur\")); return ;;\n",
              commands.c_str(), OptionNames(app).c_str());
  for (const CLI::App* command : app.get_subcommands({})) WriteCommandCase(*command);
  std::printf("  esac\n");
  std::printf("  if [[ $cur == -* ]]; then\n");
  std::printf("    COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n");
  std::printf("  else\n");
  std::printf("    COMPREPLY=($(compgen -f -- \"$cur\"))\n");
  std::printf("  fi\n");
  std::printf("}\n");
  std::printf("complete -o filenames -F _nap nap\n");
}

}  // namespace

bool IsCompletionRequest(int argc, char** argv) {
  return argc == 3 && std::strcmp(argv[1], "--completion") == 0;
}

int WriteCompletion(const CLI::App& app, const char* shell) {
  if (std::strcmp(shell, "bash") != 0) {
    ReportError("", std::string("no completion for the shell '") + shell + "' (only bash)");
    return kExitUsage;
  }
  WriteBash(app);
  return std::fflush(stdout) == 0 ? kExitOk : kExitFailed;
}

}  // namespace napcli
