#include "cli/input_walk.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace napcli {

namespace fs = std::filesystem;

namespace {

bool HasNapExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".nap";
}

std::string RelativeForFile(const std::string& argument) {
  const fs::path given(argument);
  if (given.is_relative()) {
    const std::string normal = given.lexically_normal().generic_string();
    if (StaysInside(normal)) return normal;
  }
  return given.filename().string();
}

// Counts what a folder entry that is not taken is, for the hints.
void NoteSkipped(const fs::directory_entry& entry, bool recursive, WalkSkips& skips) {
  std::error_code ec;
  if (entry.is_symlink(ec) && !fs::exists(entry.path(), ec)) {
    ++skips.dangling;
  } else if (!recursive && entry.is_directory(ec)) {
    ++skips.folders;
  }
}

void WalkFolder(const std::string& argument, const WalkOptions& options,
                std::vector<InputPicture>& out, WalkSkips& skips,
                std::vector<std::string>& problems) {
  const bool recursive = options.recursive;
  const fs::path root(argument);
  std::vector<InputPicture> found;
  std::error_code ec;
  auto visit = [&](const fs::directory_entry& entry) {
    std::error_code statEc;
    if (!entry.is_regular_file(statEc)) {
      NoteSkipped(entry, recursive, skips);
      return;
    }
    if (!options.anyName && !HasNapExtension(entry.path())) {
      ++skips.otherNames;
      return;
    }
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    if (!StaysInside(relative)) return;   // cannot happen for names read from a folder
    found.push_back({entry.path().string(), relative});
  };
  const auto walk = fs::directory_options::skip_permission_denied;
  if (recursive) {
    fs::recursive_directory_iterator it(root, walk, ec), end;
    for (; !ec && it != end; it.increment(ec)) visit(*it);
  } else {
    fs::directory_iterator it(root, walk, ec), end;
    for (; !ec && it != end; it.increment(ec)) visit(*it);
  }
  if (ec) {
    problems.push_back(argument + ": " + ec.message());
  } else if (found.empty()) {
    // An empty batch is no success: the folder is named, and the notes say what was passed over.
    problems.push_back(argument + (options.anyName ? ": no files in this folder"
                                                   : ": no .nap files in this folder"));
  }
  std::sort(found.begin(), found.end(),
            [](const InputPicture& a, const InputPicture& b) { return a.relative < b.relative; });
  out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

bool StaysInside(const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return false;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string::npos) slash = relative.size();
    const std::string part = relative.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

std::vector<InputPicture> CollectInputs(const std::vector<std::string>& arguments,
                                        bool recursive, std::vector<std::string>& problems) {
  WalkOptions options;
  options.recursive = recursive;
  WalkSkips skips;
  return CollectInputs(arguments, options, skips, problems);
}

std::vector<InputPicture> CollectInputs(const std::vector<std::string>& arguments,
                                        const WalkOptions& options, WalkSkips& skips,
                                        std::vector<std::string>& problems) {
  std::vector<InputPicture> out;
  for (const std::string& argument : arguments) {
    std::error_code ec;
    if (fs::is_directory(argument, ec)) {
      WalkFolder(argument, options, out, skips, problems);
    } else {
      // Missing files, pipes and the like go through too: the load reports them.
      out.push_back({argument, RelativeForFile(argument)});
    }
  }
  return out;
}

}  // namespace napcli

namespace napcli {

void ReportSkips(const WalkSkips& skips) {
  char line[200];
  if (skips.folders > 0) {
    std::snprintf(line, sizeof line, "nap: note: %zu sub-folder%s not entered (-r descends into them)\n",
                  skips.folders, skips.folders == 1 ? "" : "s");
    std::fputs(line, stderr);
  }
  if (skips.dangling > 0) {
    std::snprintf(line, sizeof line, "nap: note: %zu symbolic link%s to nothing skipped\n",
                  skips.dangling, skips.dangling == 1 ? "" : "s");
    std::fputs(line, stderr);
  }
  if (skips.otherNames > 0) {
    std::snprintf(line, sizeof line,
                  "nap: note: %zu file%s not named *.nap skipped (--any-name reads them)\n",
                  skips.otherNames, skips.otherNames == 1 ? "" : "s");
    std::fputs(line, stderr);
  }
}

}  // namespace napcli
