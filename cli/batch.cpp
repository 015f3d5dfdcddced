// `nap render` over many files and folders: parallel loads (the filter keeps no state),
// outputs below OUTDIR with the inputs' relative paths, a summary with every failure.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/input_walk.h"
#include "cli/out_tree.h"
#include "cli/progress.h"
#include "cli/render_png.h"

namespace napcli {

namespace {

enum class Outcome { kPending, kConverted, kSkipped, kFailed };

struct BatchItem {
  InputPicture input;
  std::string output;     // below OUTDIR
  Outcome outcome = Outcome::kPending;
  std::string reason;
};

void RenderItem(BatchItem& item, int rootFd, const RenderOptions& options, bool force,
                Progress& progress) {
  FolderRef folder;
  std::string name;
  if (!OpenOutputParent(rootFd, item.output, folder, name, item.reason)) {
    item.outcome = Outcome::kFailed;
    progress.Failed(item.input.path, item.reason);
    return;
  }
  struct stat st {};
  if (!force && ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    item.outcome = Outcome::kSkipped;
    item.reason = "output exists (--force replaces it)";
    progress.Skipped(item.input.path, item.reason);
    return;
  }
  int32_t width = 0;
  int32_t height = 0;
  if (!RenderPng(item.input.path, folder.fd(), name, options, force, width, height,
                 item.reason)) {
    item.outcome = Outcome::kFailed;
    progress.Failed(item.input.path, item.reason);
    return;
  }
  item.outcome = Outcome::kConverted;
  progress.Converted(item.input.path, item.output);
}

}  // namespace

int RunBatch(const RenderCommand& command) {
  if (command.outDir.empty()) {
    ReportError("", "several inputs need -d OUTDIR (or give one file with -o OUT.png)");
    return kExitUsage;
  }
  if (!command.output.empty()) {
    ReportError("", "-o names one output; use -d OUTDIR alone for a batch");
    return kExitUsage;
  }
  std::vector<InputPicture> inputs;
  FolderRef root;
  size_t problems = 0;
  if (!StartBatch(command.inputs, command.recursive, command.outDir, inputs, root, problems)) {
    return kExitFailed;
  }

  std::vector<BatchItem> items;
  items.reserve(inputs.size());
  std::map<std::string, std::string> claimed;   // output -> the input that writes it
  for (const InputPicture& input : inputs) {
    BatchItem item;
    item.input = input;
    item.output = WithExtension(input.relative, ".png");
    auto [where, fresh] = claimed.emplace(item.output, input.path);
    if (!fresh) {
      item.outcome = Outcome::kFailed;
      item.reason = "same output " + item.output + " as " + where->second;
    }
    items.push_back(std::move(item));
  }

  RenderOptions options;
  options.width = command.size.given ? command.size.width : 0;
  options.height = command.size.given ? command.size.height : 0;
  options.smooth = command.smooth;
  options.stretch = command.screen.stretch;

  const int jobs = command.jobs > 0 ? command.jobs : DefaultJobs();
  Progress progress(items.size(), command.quiet);
  for (BatchItem& item : items) {
    if (item.outcome == Outcome::kFailed) progress.Failed(item.input.path, item.reason);
  }
  RunParallel(items.size(), jobs, [&](size_t i) {
    if (items[i].outcome == Outcome::kPending) {
      RenderItem(items[i], root.fd(), options, command.force, progress);
    }
  });
  progress.Finish();

  const double seconds = progress.elapsedSeconds();
  std::printf("converted %zu, skipped %zu, failed %zu of %zu in %.2f s (%.1f files/s, -j %d)\n",
              progress.converted(), progress.skipped(), progress.failed(), items.size(),
              seconds, seconds > 0 ? items.size() / seconds : 0.0, jobs);
  if (progress.failed() > 0) {
    std::printf("failed:\n");
    for (const BatchItem& item : items) {
      if (item.outcome == Outcome::kFailed) {
        std::printf("  %s: %s\n", item.input.path.c_str(), item.reason.c_str());
      }
    }
  }
  std::fflush(stdout);
  return progress.failed() > 0 || problems > 0 ? kExitFailed : kExitOk;
}

}  // namespace napcli
