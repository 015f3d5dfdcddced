#include "cli/picture_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace napcli {

namespace {

// strerror's words with a lower-case first letter, to follow "nap: FILE: ".
std::string ErrnoText(int code) {
  std::string text = std::strerror(code);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

bool ReadAll(int fd, std::string& bytes, std::string& error) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = "cannot read: " + ErrnoText(errno);
      return false;
    }
    if (static_cast<long long>(bytes.size()) + got > kMaxPictureBytes) {
      error = "file too large (over 1 GiB)";
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

bool ReadNamedFile(const std::string& path, std::string& bytes, std::string& error) {
  // O_NONBLOCK: a named pipe is refused below instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int openErrno = errno;
    struct stat link {};
    error = openErrno == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                ? "a symbolic link to a missing file"
                : ErrnoText(openErrno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = ErrnoText(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = "is a directory";
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ok = false;
  } else if (st.st_size > kMaxPictureBytes) {
    error = "file too large (over 1 GiB)";
    ok = false;
  }
  if (ok) {
    bytes.reserve(static_cast<size_t>(st.st_size));
    ok = ReadAll(fd, bytes, error);
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool HasNapName(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'n' && (tail[2] | 0x20) == 'a' &&
         (tail[3] | 0x20) == 'p';
}

bool ReadPictureSource(const std::string& path, PictureSource& source, std::string& error) {
  source.label = path;
  source.bytes.clear();
  const bool fromStdin = path == kStdinArgument;
  source.filterName = !fromStdin && HasNapName(path) ? path : kSubstituteName;
  if (fromStdin) {
    if (::isatty(STDIN_FILENO) == 1) {
      error = "standard input is a terminal; pipe a picture in or name a file";
      return false;
    }
    return ReadAll(STDIN_FILENO, source.bytes, error);
  }
  return ReadNamedFile(path, source.bytes, error);
}

}  // namespace napcli
