// The pictures of a batch: files named on the command line and the .nap files found in
// folders named there, each with the relative path its output keeps below OUTDIR.
#pragma once

#include <string>
#include <vector>

namespace napcli {

struct InputPicture {
  std::string path;      // as it is opened
  std::string relative;  // below OUTDIR: never absolute, never with "." or ".." components
};

struct WalkOptions {
  bool recursive = false;
  bool anyName = false;   // every regular file, not only *.nap
};

// What a walk passed over, for a hint after the batch.
struct WalkSkips {
  size_t folders = 0;     // sub-folders not entered (no -r)
  size_t dangling = 0;    // symbolic links to nothing
  size_t otherNames = 0;  // regular files not named *.nap (no --any-name)
};

// Folders give their .nap files (any letter case), below them as they lie (sub-folders only
// when recursive; symbolic links to folders are not followed). A file argument keeps its
// path when that is relative and stays below the current folder, otherwise its name only.
// Unreadable folders are reported through problems ("path: reason").
std::vector<InputPicture> CollectInputs(const std::vector<std::string>& arguments,
                                        bool recursive, std::vector<std::string>& problems);
std::vector<InputPicture> CollectInputs(const std::vector<std::string>& arguments,
                                        const WalkOptions& options, WalkSkips& skips,
                                        std::vector<std::string>& problems);

// "nap: note: ..." lines on stderr for what skips counts (nothing when all are 0).
void ReportSkips(const WalkSkips& skips);

// True when every component of relative is a plain name (no "", ".", ".."; not absolute).
bool StaysInside(const std::string& relative);

}  // namespace napcli
