// `nap text FILE...`: each page's words at the end (or per frame), as lines or JSON, pages
// loaded in parallel and written in the order named.
#include "cli/cmd_text.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "cli/commands.h"
#include "cli/folder_options.h"
#include "cli/info_summary.h"
#include "cli/input_walk.h"
#include "cli/page_text.h"
#include "cli/picture_source.h"
#include "cli/plausible.h"
#include "cli/progress.h"

namespace napcli {

namespace {

// One page's results, filled by a worker on its own and moved into the shared list once whole. An
// empty error is what marks success.
struct TextItem {
  std::string path;
  std::string output;   // what goes to stdout
  std::string error;    // what went wrong, empty when it went well
  std::vector<std::string> warnings;
};

// Files and '-' as named; folders give their pictures (walk).
void Describe(const TextCommand& command, bool nameFiles, TextItem& item) {
  PictureSource source;
  PageText page;
  // The page is loaded only when the read succeeded, since || stops at the first failure. Warnings
  // gathered by then stay in the item and are still reported.
  if (!ReadPicture(item.path, command.force, source, item.warnings, item.error) ||
      !LoadPageText(source, command.frames, page, item.error)) {
    // flush takes an empty error for success, so a failure that left no words gets some here.
    if (item.error.empty()) item.error = "cannot be read";
    if (command.json) item.output = FailureJson(item.path, item.error);
    return;
  }
  if (command.json) {
    item.output = PageTextJson(item.path, page, command.frames);
    return;
  }
  const std::string text = PageTextPlain(page, command.frames);
  item.output = nameFiles ? "== " + item.path + " ==\n" + text : text;
}

}  // namespace

// CLI11 keeps references to command's fields and fills them while parsing, so command has to
// outlive the parse, and RunText can use it only afterwards.
CLI::App* AddTextCommand(CLI::App& app, TextCommand& command) {
  CLI::App* cmd = app.add_subcommand(
      "text",
      "Print the words of pictures as their screens showed them at the end: rows top to "
      "bottom, each row's runs left to right, one line per row. --json gives every run with "
      "its place (docs/schema/text.schema.json).");
  cmd->add_option("FILE", command.inputs,
                  "NAPLPS files (any name), or folders of .nap files; '-' for standard input")
      ->required();
  AddFolderOptions(cmd, command.walk);
  cmd->add_flag("--json", command.json,
                "One JSON object per file: the text, its rows and runs with their places in "
                "units and in the pixels of `nap render`'s picture, colours, sets and frames");
  cmd->add_flag("--frames", command.frames,
                "The words of each frame (the picture at each WAIT) instead of the end's");
  cmd->add_flag("--force", command.force, kForceReadHelp);
  cmd->add_option("-j,--jobs", command.jobs,
                  "Pictures loaded in parallel, 1 to 1024 (default: the CPUs nap may run on)")
      ->option_text("N")
      ->check(CLI::Range(1, 1024));
  return cmd;
}

int RunText(const TextCommand& command) {
  int status = kExitOk;
  const std::vector<std::string> pages = ExpandFolders(command.inputs, command.walk, status);
  std::vector<TextItem> items(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) items[i].path = pages[i];
  bool folders = false;
  for (const std::string& input : command.inputs) {
    std::error_code ec;
    folders = folders || (input != kStdinArgument && std::filesystem::is_directory(input, ec));
  }
  // A folder's pages are named even when it gives just one, since the command line did not spell
  // that file out.
  const bool nameFiles = pages.size() > 1 || folders;

  // Pages are written as soon as every page before them is done.
  std::mutex mutex;
  std::vector<char> done(items.size(), 0);
  size_t next = 0;
  bool writeFailed = false;
  auto flush = [&]() {
    // If pages finish in the order 2, 0, 1, page 2 waits, page 0 goes out alone, and page 1 takes
    // page 2 with it. The caller holds the mutex, which also covers next, status and writeFailed.
    while (next < items.size() && done[next] != 0) {
      TextItem& item = items[next];
      for (const std::string& w : item.warnings) ReportError(item.path, "warning: " + w);
      if (!item.error.empty()) {
        ReportError(item.path, item.error);
        status = kExitFailed;
      }
      // After a short write no more words go to stdout, but later pages still report their errors
      // and give back their memory.
      if (!writeFailed && !item.output.empty() &&
          std::fwrite(item.output.data(), 1, item.output.size(), stdout) != item.output.size()) {
        writeFailed = true;
      }
      if (nameFiles && !command.json && !writeFailed) std::fputc('\n', stdout);
      item = TextItem{};   // its words are out: the memory goes back
      ++next;
    }
  };
  const int jobs = command.jobs > 0 ? command.jobs : DefaultJobs();
  RunParallel(items.size(), jobs, [&](size_t i) {
    TextItem item;
    // This read needs no lock: flush leaves an item alone until its done flag is set, which only
    // the worker of that index does.
    item.path = items[i].path;
    Describe(command, nameFiles, item);
    std::lock_guard<std::mutex> lock(mutex);
    items[i] = std::move(item);
    done[i] = 1;
    flush();
  });
  // Buffered output can fail as late as the flush, so success is known only here.
  if (writeFailed || std::fflush(stdout) != 0) {
    ReportError("", "cannot write to standard output");
    return kExitFailed;
  }
  return status;
}

}  // namespace napcli
