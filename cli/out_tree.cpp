/*
 * Creates and opens the output folder of a batch, then reaches each output's own folder beneath
 * it. StartBatch collects the inputs and yields the root descriptor; OpenOutputParent starts from
 * that descriptor and walks a relative path down to the folder and file name where the output
 * goes.
 */
#include "cli/out_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/commands.h"
#include "cli/input_walk.h"

namespace napcli {

bool OpenOutputRoot(const std::string& outDir, FolderRef& root, std::string& error) {
  std::error_code ec;
  // The result in ec is not examined: if the folder could not be made, the open below fails and
  // supplies the message.
  std::filesystem::create_directories(outDir, ec);
  const int fd = ::open(outDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open the output folder: ") + std::strerror(errno);
    return false;
  }
  root = FolderRef(fd);
  return true;
}

bool StartBatch(const std::vector<std::string>& arguments, const WalkOptions& walk,
                const std::string& outDir, std::vector<InputPicture>& inputs, FolderRef& root,
                size_t& problems) {
  std::vector<std::string> found;
  WalkSkips skips;
  // The walk comes before OUTDIR is made, and its problems are reported even when OUTDIR then
  // cannot be opened.
  inputs = CollectInputs(arguments, walk, skips, found);
  for (const std::string& problem : found) ReportError("", problem);
  ReportSkips(skips);
  problems = found.size();
  std::string error;
  if (!OpenOutputRoot(outDir, root, error)) {
    ReportError(outDir, error);
    return false;
  }
  return true;
}

bool OpenOutputParent(int rootFd, const std::string& relative, FolderRef& folder,
                      std::string& name, std::string& error) {
  if (!StaysInside(relative)) {
    error = "output " + relative + " would lie outside the output folder";
    return false;
  }
  // A duplicate, because current closes its descriptor at each step down and the caller's rootFd
  // must stay open.
  const int first = ::dup(rootFd);
  if (first < 0) {
    error = std::string("cannot open the output folder: ") + std::strerror(errno);
    return false;
  }
  FolderRef current(first);
  std::string done;
  size_t start = 0;
  for (;;) {
    const size_t slash = relative.find('/', start);
    if (slash == std::string::npos) break;
    const std::string part = relative.substr(start, slash - start);
    done += (done.empty() ? "" : "/") + part;
    // EEXIST also covers a plain file or a link of that name; the openat below refuses both.
    if (::mkdirat(current.fd(), part.c_str(), 0777) != 0 && errno != EEXIST) {
      error = "cannot make folder " + done + ": " + std::strerror(errno);
      return false;
    }
    const int next =
        ::openat(current.fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      // Saved because fstatat may overwrite errno.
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
  // For "a/b/c.png" the loop opens "a", then "a/b", and leaves "c.png" here.
  name = relative.substr(start);
  folder = std::move(current);
  return true;
}

}  // namespace napcli
