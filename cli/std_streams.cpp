#include "cli/std_streams.h"

#include <unistd.h>

namespace napcli {

bool OutputTarget::Open(const std::string& path, bool binary, std::string& error) {
  if (path == kStdoutArgument) {
    if (binary && ::isatty(STDOUT_FILENO) == 1) {
      error = "standard output is a terminal; redirect it to a file or a pipe, or give -o FILE";
      return false;
    }
    toStdout_ = true;
    return true;
  }
  std::string name;
  if (!OpenParentFolder(path, folder_, name, error)) return false;
  return file_.Open(folder_.fd(), name, error);
}

bool OutputTarget::OpenIn(int folderFd, const std::string& name, std::string& error) {
  return file_.Open(folderFd, name, error);
}

std::FILE* OutputTarget::stream() const { return toStdout_ ? stdout : file_.stream(); }

bool OutputTarget::Commit(bool replace, std::string& error) {
  if (!toStdout_) return file_.Commit(replace, error);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    error = "cannot write to standard output";
    return false;
  }
  return true;
}

}  // namespace napcli
