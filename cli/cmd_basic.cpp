// `nap info`, `nap objects` and the one-picture form of `nap render`.
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "cli/drawing_layers.h"
#include "cli/host_load.h"
#include "cli/info_summary.h"
#include "cli/json_objects.h"
#include "cli/output_file.h"
#include "cli/reading_option.h"
#include "cli/render_png.h"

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
}  // namespace

int RunInfo(const InfoCommand& command) {
  int status = kExitOk;
  for (const std::string& file : command.files) {
    Drawing drawing;
    std::string error;
    if (!drawing.Init(error)) {
      ReportError(file, error);
      return kExitFailed;
    }
    PictureQuery query;
    query.width = command.size.given ? command.size.width : 0;
    query.height = command.size.given ? command.size.height : 0;
    query.sizeMode = command.sizeMode;
    query.drawing = drawing.get();   // one parse gives both the size and the objects
    PictureInfo info{};
    if (!QueryPicture(file, query, info, error)) {
      ReportError(file, error);
      status = kExitFailed;
      continue;
    }
    PictureSummary summary;
    TakePictureInfo(info, command.sizeMode, summary);
    CountObjects(drawing, summary);
    summary.reading = ReadingInForce();
    summary.profile = ProfileOf(file);
    summary.limits = LimitsMet(drawing);   // named in the drawing's layers by the filter
    if (!WriteStdout(command.json ? SummaryJson(file, summary) : SummaryText(file, summary))) {
      ReportError("", "cannot write to standard output");
      return kExitFailed;
    }
  }
  if (std::fflush(stdout) != 0) {
    ReportError("", "cannot write to standard output");
    return kExitFailed;
  }
  return status;
}

int RunObjects(const ObjectsCommand& command) {
  std::string error;
  PictureInfo info{};
  if (!QueryPicture(command.file, PictureQuery{}, info, error)) {   // identification by name
    ReportError(command.file, error);
    return kExitFailed;
  }
  Drawing drawing;
  if (!drawing.Init(error) || !VectorLoad(command.file, drawing, error)) {
    ReportError(command.file, error);
    return kExitFailed;
  }
  std::string line;
  const int32_t count = drawing.ObjectCount();
  for (int32_t i = 0; i < count; ++i) {
    line.clear();
    if (!AppendObjectJson(line, drawing.ObjectAt(i))) continue;   // only the eight kinds
    line.push_back('\n');
    if (!WriteStdout(line)) {
      ReportError("", "cannot write to standard output");
      return kExitFailed;
    }
  }
  if (std::fflush(stdout) != 0) {
    ReportError("", "cannot write to standard output");
    return kExitFailed;
  }
  return kExitOk;
}

int RunRender(const RenderCommand& command) {
  if (command.frames != 0) return RunReplay(command);
  if (!command.outDir.empty() || command.inputs.size() != 1) return RunBatch(command);
  const std::string& input = command.inputs.front();
  if (command.output.empty()) {
    ReportError(input, "no output: give -o OUT.png (or -d OUTDIR for a batch)");
    return kExitUsage;
  }
  FolderRef folder;
  std::string name;
  std::string error;
  if (!OpenParentFolder(command.output, folder, name, error)) {
    ReportError(command.output, error);
    return kExitFailed;
  }
  RenderOptions options;
  options.width = command.size.given ? command.size.width : 0;
  options.height = command.size.given ? command.size.height : 0;
  options.smooth = command.smooth;
  int32_t width = 0;
  int32_t height = 0;
  if (!RenderPng(input, folder.fd(), name, options, /*replace=*/true, width, height, error)) {
    ReportError(input, error);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace napcli
