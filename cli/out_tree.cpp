/*
 * Prepares the folders that a batch writes its outputs into. StartBatch collects the pictures
 * first and turns to OUTDIR only when there is at least one. The root it opens is the starting
 * point for OpenOutputParent, which walks an output's relative path one component at a time, makes
 * what is missing and hands back the last folder with the bare file name. Causes of failure travel
 * up as words in error; StartBatch alone reports them itself.
 */
#include "cli/out_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/commands.h"
#include "cli/input_walk.h"

namespace napcli {

namespace {

// strerror's words in lower case, as our messages have them ("permission denied").
std::string Cause(int number) {
  std::string text = std::strerror(number);
  // Without the cast a byte above 127 could reach tolower as a negative int, which is undefined
  // behaviour.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// The nearest folder above path that exists ("." for a relative path with none).
std::string ExistingAncestor(const std::filesystem::path& path) {
  std::error_code ec;
  // For a/b/c this tries a/b, then a, then gives "."; an absolute path ends at the root at the
  // latest.
  std::filesystem::path at = path.parent_path();
  while (!at.empty() && !std::filesystem::exists(at, ec)) at = at.parent_path();
  return at.empty() ? std::string(".") : at.string();
}

}  // namespace

bool OpenOutputRoot(const std::string& outDir, FolderRef& root, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(outDir, ec)) {
    if (fs::exists(outDir, ec)) {
      error = "the output folder is not a folder";
      return false;
    }
    // Success is judged by ec, because create_directories also returns false when there was
    // nothing to make.
    fs::create_directories(outDir, ec);
    if (ec) {
      const std::string above = ExistingAncestor(fs::path(outDir).lexically_normal());
      error = "cannot make the output folder: " + Cause(ec.value()) + " (in " + above + ")";
      return false;
    }
  }
  const int fd = ::open(outDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open the output folder: " + Cause(errno);
    return false;
  }
  // root owns fd from here on, so the failure below need not close it.
  root = FolderRef(fd);
  // Checked once here, so that a folder nothing can be written in is one message, not one
  // failure a picture.
  if (::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    error = "cannot write in the output folder: " + Cause(errno);
    return false;
  }
  return true;
}

bool StartBatch(const std::vector<std::string>& arguments, const WalkOptions& walk,
                const std::string& outDir, std::vector<InputPicture>& inputs, FolderRef& root,
                size_t& problems) {
  std::vector<std::string> found;
  WalkSkips skips;
  inputs = CollectInputs(arguments, walk, skips, found);
  for (const std::string& problem : found) ReportError("", problem);
  ReportSkips(skips);
  problems = found.size();
  if (inputs.empty()) {
    ReportError("", "no pictures to read; nothing written");
    return false;
  }
  std::string error;
  if (!OpenOutputRoot(outDir, root, error)) {
    ReportError(outDir, error);
    return false;
  }
  return true;
}

bool OpenOutputParent(int rootFd, const std::string& relative, FolderRef& folder,
                      std::string& name, std::string& error) {
  // Tested before anything is made, so a refused name leaves no folder behind.
  if (!StaysInside(relative)) {
    error = "output " + relative + " would lie outside the output folder";
    return false;
  }
  // A duplicate, because current closes its descriptor at each step while rootFd stays the
  // caller's.
  const int first = ::dup(rootFd);
  if (first < 0) {
    error = std::string("cannot open the output folder: ") + std::strerror(errno);
    return false;
  }
  FolderRef current(first);
  std::string done;
  size_t start = 0;
  // For a/b/c.png the loop enters a, then b, and ends with start at c.png; a name without a slash
  // leaves current at the root.
  for (;;) {
    const size_t slash = relative.find('/', start);
    if (slash == std::string::npos) break;
    const std::string part = relative.substr(start, slash - start);
    done += (done.empty() ? "" : "/") + part;
    // EEXIST is the usual case from the second output on; whether the name is a folder is left to
    // openat.
    if (::mkdirat(current.fd(), part.c_str(), 0777) != 0 && errno != EEXIST) {
      error = "cannot make folder " + done + ": " + std::strerror(errno);
      return false;
    }
    const int next =
        ::openat(current.fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      // Saved because fstatat may overwrite errno; the fstatat only chooses the wording, as the
      // open has already failed.
      const int openErrno = errno;
      struct stat st {};
      if (::fstatat(current.fd(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(st.st_mode)) {
        error = done + " in the output folder is a symbolic link; outputs stay inside the "
                       "output folder";
      } else {
        error = "cannot open folder " + done + ": " + std::strerror(openErrno);
      }
      return false;
    }
    current = FolderRef(next);
    start = slash + 1;
  }
  name = relative.substr(start);
  folder = std::move(current);
  return true;
}

}  // namespace napcli
