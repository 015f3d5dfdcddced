// Where one picture's output goes: standard output ("-") or a file that appears whole or not
// at all (OutputFile). The writers see only a stream.
#pragma once

#include <cstdio>
#include <string>

#include "cli/output_file.h"

namespace napcli {

constexpr const char* kStdoutArgument = "-";

class OutputTarget {
 public:
  // path "-": standard output, refused when it is a terminal and binary is true (PNG and WebP
  // bytes would garble the screen). Otherwise a temporary file beside path.
  bool Open(const std::string& path, bool binary, std::string& error);
  // A temporary file for name inside the open folder folderFd (which must outlive this).
  bool OpenIn(int folderFd, const std::string& name, std::string& error);
  std::FILE* stream() const;
  // Flushes standard output, or commits the file (replace false: an existing file is kept and
  // this fails).
  bool Commit(bool replace, std::string& error);
  bool toStdout() const { return toStdout_; }

 private:
  FolderRef folder_;
  OutputFile file_;
  bool toStdout_ = false;
};

}  // namespace napcli
