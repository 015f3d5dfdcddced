// `nap info`, `nap objects` and the one-picture form of `nap render` and `nap svg`.
#include <sys/stat.h>

#include <cstdio>

#include "cli/commands.h"
#include "cli/drawing_layers.h"
#include "cli/findings.h"
#include "cli/host_load.h"
#include "cli/info_summary.h"
#include "cli/input_walk.h"
#include "cli/json_objects.h"
#include "cli/output_name.h"
#include "cli/page_text.h"
#include "cli/picture_write.h"
#include "cli/plausible.h"
#include "cli/reading_option.h"
#include "cli/render_png.h"
#include "cli/render_request.h"
#include "cli/size_arg.h"

namespace napcli {

void ReportError(const std::string& file, const std::string& what) {
  std::string line = "nap: ";
  if (!file.empty()) line += file + ": ";
  line += what + "\n";
  std::fputs(line.c_str(), stderr);
}

namespace {

bool WriteStdout(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

bool FlushStdout() {
  if (std::fflush(stdout) == 0) return true;
  ReportError("", "cannot write to standard output");
  return false;
}

// What a vector load tells beyond its objects: a parse that stopped early, an empty drawing.
void NoteLoadWarnings(int32_t result, int32_t objects, std::vector<std::string>& warnings) {
  if (result != 1) warnings.push_back("the drawing stops early: " + FilterErrorText(result));
  if (objects == 0) warnings.push_back("no drawing objects");
}

// The words on the screen at the end: the title, and in the faithful reading (which draws
// its characters as strokes) the runs as the text runs.
void TakeScreenText(const Drawing& drawing, PictureSummary& summary) {
  const TextScreen screen = ScreenOfDrawing(drawing);
  summary.title = screen.Title();
  if (summary.reading != "faithful") return;
  summary.texts.clear();
  for (const TextRow& row : screen.rows) {
    for (const TextRun& run : row.runs) summary.texts.push_back(run.text);
  }
}

// One picture of `nap info`: false with error words when it cannot be read.
bool DescribePicture(const InfoCommand& command, const PictureSource& source,
                     PictureSummary& summary, std::string& error) {
  PictureQuery query;
  if (command.size.given && command.size.height == 0) {
    query.width = command.size.width;   // width only, as render takes it
    query.height = kMaxBitmapSide;
    query.sizeMode = kAdjustingSizeMode;
  } else if (command.size.given) {
    query.width = command.size.width;
    query.height = command.size.height;
    query.sizeMode = command.sizeMode;
  } else {
    // The size that `nap render` makes without --size.
    query.width = kAutoRenderSide;
    query.height = kAutoRenderSide;
    query.sizeMode = kAdjustingSizeMode;
  }
  PictureInfo info{};
  if (!QueryPicture(source, query, info, error)) return false;
  Drawing drawing;
  int32_t result = 0;
  if (!drawing.Init(error)) return false;
  ListenForText(drawing);
  // A parse that stops early is a warning: the objects before it are the picture.
  {
    VerdictScope verdicts;
    (void)VectorLoad(source, drawing, result, error);
    verdicts.Finish(source, summary.warnings);
  }
  error.clear();
  TakePictureInfo(info, query.sizeMode, summary);
  summary.renderSize = !command.size.given;
  CountObjects(drawing, summary);
  NoteLoadWarnings(result, summary.objects, summary.warnings);
  summary.reading = ReadingInForce();
  summary.profile = ProfileOf(source.bytes);
  summary.limits = LimitsMet(drawing);   // named in the drawing's layers by the filter
  TakeScreenText(drawing, summary);
  return true;
}

}  // namespace

std::vector<std::string> ExpandFolders(const std::vector<std::string>& arguments,
                                       const WalkOptions& walk, int& status) {
  WalkSkips skips;
  std::vector<std::string> problems;
  const std::vector<InputPicture> inputs = CollectInputs(arguments, walk, skips, problems);
  for (const std::string& problem : problems) ReportError("", problem);
  ReportSkips(skips);
  if (!problems.empty()) status = kExitFailed;
  std::vector<std::string> files;
  for (const InputPicture& input : inputs) files.push_back(input.path);
  return files;
}

int RunInfo(const InfoCommand& command) {
  int status = kExitOk;
  for (const std::string& file : ExpandFolders(command.files, command.walk, status)) {
    PictureSource source;
    PictureSummary summary;
    std::string error;
    if (!ReadPicture(file, command.force, source, summary.warnings, error) ||
        !DescribePicture(command, source, summary, error)) {
      ReportError(file, error);
      status = kExitFailed;
      if (command.json && !WriteStdout(FailureJson(file, error))) return kExitFailed;
      continue;
    }
    if (!WriteStdout(command.json ? SummaryJson(file, summary) : SummaryText(file, summary))) {
      ReportError("", "cannot write to standard output");
      return kExitFailed;
    }
  }
  return FlushStdout() ? status : kExitFailed;
}

int RunObjects(const ObjectsCommand& command) {
  int status = kExitOk;
  const std::vector<std::string> files = ExpandFolders(command.files, command.walk, status);
  const bool nameFiles = files.size() > 1 || files.size() != command.files.size();
  for (const std::string& file : files) {
    PictureSource source;
    std::vector<std::string> warnings;
    std::string error;
    Drawing drawing;
    int32_t result = 0;
    if (!ReadPicture(file, command.force, source, warnings, error) || !drawing.Init(error)) {
      ReportError(file, error);
      status = kExitFailed;
      continue;
    }
    // A parse that stops early keeps the objects before it; they are listed, and a bound the
    // load met is named on standard error (the listing is the picture as far as it went).
    {
      VerdictScope verdicts;
      (void)VectorLoad(source, drawing, result, error);
      verdicts.Finish(source, warnings);
    }
    ReportWarnings(file, warnings);
    for (const std::string& limit : LimitsMet(drawing)) ReportError(file, "limit met: " + limit);
    std::string line;
    const int32_t count = drawing.ObjectCount();
    for (int32_t i = 0; i < count; ++i) {
      line.clear();
      if (!AppendObjectJson(line, drawing.ObjectAt(i), nameFiles ? &file : nullptr)) continue;
      line.push_back('\n');
      if (!WriteStdout(line)) {
        ReportError("", "cannot write to standard output");
        return kExitFailed;
      }
    }
  }
  return FlushStdout() ? status : kExitFailed;
}

int RunSvg(const RenderCommand& command) { return RunRender(command); }

namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One input and -o: a folder on either side is the batch's form, said before any work.
bool CheckSingleArguments(const std::string& input, const std::string& output) {
  if (input != kStdinArgument && IsFolder(input)) {
    ReportError(input, "is a directory; give -d OUTDIR to render the pictures in it (-r "
                       "descends into its sub-folders)");
    return false;
  }
  if (!output.empty() && output != kStdoutArgument && IsFolder(output)) {
    ReportError(output, "is a directory; use -d " + output + " to write into it");
    return false;
  }
  return true;
}

}  // namespace

int RunRender(const RenderCommand& command) {
  const bool single = command.outDir.empty() && command.inputs.size() == 1;
  if (single && !CheckSingleArguments(command.inputs.front(), command.output)) return kExitUsage;
  FormatRequest request{command.format, command.output, command.frames != 0, command.svgCommand};
  PictureJob job;
  std::string error;
  if (!SettleFormat(request, job.format, error)) {
    ReportError("", error);
    return kExitUsage;
  }
  if (!single) return RunBatch(command);
  const std::string& input = command.inputs.front();
  std::string output = command.output;
  // Beside the input; a name that is not *.nap keeps its extension, as in a batch, so that
  // X.LDR_478 and X.LDR_484 in one folder do not both write X.png.
  if (output.empty()) {
    output = input == kStdinArgument ? kStdoutArgument : BatchOutputName(input, job.format);
  }
  if (output == input && output != kStdoutArgument) {
    ReportError(input, "the output would replace the input; give -o OUT");
    return kExitUsage;
  }
  if (!MakeRenderOptions(command, job.render, error)) {
    ReportError("", error);
    return kExitUsage;
  }
  job.frames = command.frames;
  PictureSource source;
  std::vector<std::string> warnings;
  OutputTarget target;
  if (!ReadPicture(input, command.force, source, warnings, error)) {
    ReportError(input, error);
    return kExitFailed;
  }
  // A size over the limit (from --scale or a width alone) is refused before any painting.
  int32_t width = 0;
  int32_t height = 0;
  if (!ResolveRenderSize(source, job.render, width, height, error)) {
    ReportError(input, error);
    return width > 0 && !CheckSizeLimit(width, height, error) ? kExitUsage : kExitFailed;
  }
  if (!target.Open(output, job.format != OutputFormat::kSvg, error)) {
    ReportError(output, error);
    return kExitFailed;
  }
  VerdictScope verdicts;
  if (!WritePicture(source, job, target, /*replace=*/true, error)) {
    ReportError(input, error);
    return kExitFailed;
  }
  verdicts.Finish(source, warnings, /*nameLimits=*/true);
  ReportWarnings(input, warnings);
  return kExitOk;
}

}  // namespace napcli
