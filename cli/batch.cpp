// `nap render` and `nap svg` over many files and folders: parallel loads (the filter keeps no
// state), outputs below OUTDIR with the inputs' relative paths, a summary with every failure.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/findings.h"
#include "cli/input_walk.h"
#include "cli/out_tree.h"
#include "cli/output_name.h"
#include "cli/picture_write.h"
#include "cli/plausible.h"
#include "cli/progress.h"
#include "cli/render_request.h"

namespace napcli {

namespace {

// Converts a list of input pictures into files below one output folder, several at a time.
// RunBatch checks the arguments, settles one job for all inputs and builds one BatchItem per
// input, failing those whose output name is already taken. RunParallel then hands each index to
// RenderItem, which changes only its own item, while the job is shared read-only and Progress is
// shared by all. PrintSummary reads the items once the parallel part has returned.
enum class Outcome { kPending, kConverted, kSkipped, kFailed };

// An item leaves kPending once, either through a name collision in RunBatch or in RenderItem. The
// reason goes with kSkipped and kFailed.
struct BatchItem {
  InputPicture input;
  std::string output;     // below OUTDIR
  Outcome outcome = Outcome::kPending;
  std::string reason;
};

// Expects item.reason to be filled already, normally by the call that failed, since both Progress
// and the summary show it.
void Fail(BatchItem& item, Progress& progress) {
  item.outcome = Outcome::kFailed;
  progress.Failed(item.input.path, item.reason);
}

// The output side is looked at first, so an item that will be skipped costs no read of its input.
void RenderItem(BatchItem& item, int rootFd, const PictureJob& job, bool force,
                Progress& progress) {
  FolderRef folder;
  std::string name;
  if (!OpenOutputParent(rootFd, item.output, folder, name, item.reason)) {
    Fail(item, progress);
    return;
  }
  struct stat st {};
  // The lookup goes through the folder's descriptor, the same one OpenIn gets. Because links are
  // not followed, even a dangling link under that name counts as an existing output.
  if (!force && ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    item.outcome = Outcome::kSkipped;
    item.reason = "output exists (--force replaces it)";
    progress.Skipped(item.input.path, item.reason);
    return;
  }
  PictureSource source;
  std::vector<std::string> warnings;
  OutputTarget target;
  // The order matters: the target is opened only after the input has been read, so an unreadable
  // picture never gets as far as its output.
  if (!ReadPicture(item.input.path, force, source, warnings, item.reason) ||
      !target.OpenIn(folder.fd(), name, item.reason)) {
    Fail(item, progress);
    return;
  }
  VerdictScope verdicts;
  if (!WritePicture(source, job, target, force, item.reason)) {
    Fail(item, progress);
    return;
  }
  verdicts.Finish(source, warnings, /*nameLimits=*/true);
  progress.Warned(item.input.path, warnings);
  item.outcome = Outcome::kConverted;
  progress.Converted(item.input.path, item.output);
}

// RunRender sends everything here except one input without -d, so a single input with -d passes
// these checks too.
bool CheckBatchArguments(const RenderCommand& command) {
  if (command.outDir.empty()) {
    ReportError("", "several inputs need -d OUTDIR (or give one file with -o OUT)");
    return false;
  }
  if (!command.output.empty()) {
    ReportError("", "-o names one output; use -d OUTDIR alone for a batch");
    return false;
  }
  for (const std::string& input : command.inputs) {
    if (input == kStdinArgument) {
      ReportError("", "- (standard input) is one picture; give it alone, with -o");
      return false;
    }
  }
  if (command.outDir == kStdoutArgument) {
    ReportError("", "-d names a folder; a batch cannot go to standard output");
    return false;
  }
  return true;
}

void PrintSummary(const std::vector<BatchItem>& items, const Progress& progress, int jobs) {
  const double seconds = progress.elapsedSeconds();
  // The rate counts every item, skipped and failed ones included: 30 items in 2 s give 15.0
  // files/s.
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
}

}  // namespace

int RunBatch(const RenderCommand& command) {
  if (!CheckBatchArguments(command)) return kExitUsage;
  PictureJob job;
  std::string error;
  FormatRequest request{command.format, "", command.frames != 0, command.svgCommand};
  if (!SettleFormat(request, job.format, error)) {
    ReportError("", error);
    return kExitUsage;
  }
  if (!MakeRenderOptions(command, job.render, error)) {
    ReportError("", error);
    return kExitUsage;
  }
  job.frames = command.frames;

  std::vector<InputPicture> inputs;
  FolderRef root;
  size_t problems = 0;
  WalkOptions walk;
  walk.recursive = command.recursive;
  walk.anyName = command.anyName;
  if (!StartBatch(command.inputs, walk, command.outDir, inputs, root, problems)) {
    return kExitFailed;
  }

  std::vector<BatchItem> items;
  items.reserve(inputs.size());
  std::map<std::string, std::string> claimed;   // output -> the input that writes it
  for (const InputPicture& input : inputs) {
    BatchItem item;
    item.input = input;
    item.output = BatchOutputName(input.relative, job.format);
    // emplace keeps the first entry. If two inputs both map to x.png, the first keeps it and the
    // second fails, naming the first. Settling this before the threads start makes the winner
    // depend on input order, not timing.
    auto [where, fresh] = claimed.emplace(item.output, input.path);
    if (!fresh) {
      item.outcome = Outcome::kFailed;
      item.reason = "same output " + item.output + " as " + where->second;
    }
    items.push_back(std::move(item));
  }

  const int jobs = command.jobs > 0 ? command.jobs : DefaultJobs();
  Progress progress(items.size(), command.quiet);
  // Collisions were found before Progress existed; reporting them now puts them in its failed
  // count, and so in the exit status.
  for (BatchItem& item : items) {
    if (item.outcome == Outcome::kFailed) progress.Failed(item.input.path, item.reason);
  }
  RunParallel(items.size(), jobs, [&](size_t i) {
    // Without this test a collided item would be rendered over the output that belongs to the
    // first input.
    if (items[i].outcome == Outcome::kPending) {
      RenderItem(items[i], root.fd(), job, command.force, progress);
    }
  });
  progress.Finish();
  PrintSummary(items, progress, jobs);
  // Skipped items leave the status at kExitOk; problems from StartBatch fail the run even if every
  // item converts.
  return progress.failed() > 0 || problems > 0 ? kExitFailed : kExitOk;
}

}  // namespace napcli
