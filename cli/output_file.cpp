// Temporary name + rename, all relative to an open folder descriptor so that a folder
// swapped for a symbolic link half-way cannot redirect the write.
#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace napcli {

namespace {

// The temporary files being written, for the interrupt thread.
struct LiveTemp {
  // Only a key for ForgetLive; the object is never read through it.
  const OutputFile* owner;
  // Borrowed, so it must stay open while the entry is listed: the interrupt thread unlinks through
  // it.
  int folderFd;
  std::string name;
};
std::mutex liveMutex;
std::vector<LiveTemp> liveTemps;
// Guards the function and its argument as a pair, so the interrupt thread cannot see one new and
// the other old.
std::mutex reportMutex;
InterruptReport interruptReport = nullptr;
void* interruptReportArg = nullptr;

void NoteLive(const OutputFile* owner, int folderFd, const std::string& name) {
  // The interrupt thread never gives liveMutex back, so a writer that arrives here after it waits
  // until the process ends.
  std::lock_guard<std::mutex> lock(liveMutex);
  liveTemps.push_back({owner, folderFd, name});
}

// Stops at the first match, which is enough because OutputFile::Open aborts the earlier file
// before it lists another.
void ForgetLive(const OutputFile* owner) {
  std::lock_guard<std::mutex> lock(liveMutex);
  for (size_t i = 0; i < liveTemps.size(); ++i) {
    if (liveTemps[i].owner == owner) {
      liveTemps.erase(liveTemps.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void FlushStdoutIfFree() {
  // A worker blocked writing to a pipe that nobody reads holds stdout's lock; waiting for it
  // would keep the process from ending.
  if (::ftrylockfile(stdout) != 0) return;
  ::fflush_unlocked(stdout);
  ::funlockfile(stdout);
}

void InstallInterruptCleanup() {
  const sigset_t set = InterruptSignals();
  // sigwait needs the signals blocked, and later threads inherit this mask, so none of them takes
  // the signal by its default action.
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  std::thread([set] {
    // sigwait returns in an ordinary thread, so the steps below may take locks and use stdio,
    // which a signal handler may not.
    int signal = 0;
    if (sigwait(&set, &signal) != 0) return;
    {
      // Held to the end: no writer can register or commit once the files are going.
      liveMutex.lock();
      for (const LiveTemp& temp : liveTemps) ::unlinkat(temp.folderFd, temp.name.c_str(), 0);
    }
    {
      std::lock_guard<std::mutex> lock(reportMutex);
      // Runs under reportMutex, so a report must not call SetInterruptReport, which would wait for
      // the same lock.
      if (interruptReport != nullptr) interruptReport(interruptReportArg);
    }
    // _exit does not flush stdio, so it is done here first; SIGINT, number 2, then ends the
    // process with 130.
    FlushStdoutIfFree();
    ::_exit(128 + signal);
  }).detach();
}

void SetInterruptReport(InterruptReport report, void* arg) {
  // Waits for a report that is running, so once this returns the previous arg is no longer in use.
  std::lock_guard<std::mutex> lock(reportMutex);
  interruptReport = report;
  interruptReportArg = arg;
}

FolderRef::~FolderRef() {
  if (fd_ >= 0) ::close(fd_);
}

FolderRef& FolderRef::operator=(FolderRef&& other) noexcept {
  if (this != &other) {
    // The old descriptor is closed before the new one is taken over; other is then set to -1 so
    // that its destructor does not close it again.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool OpenParentFolder(const std::string& path, FolderRef& folder, std::string& name,
                      std::string& error) {
  // "pics/a.png" splits into "pics" and "a.png", "a.png" into "." and "a.png", and "/a.png" into
  // "/" and "a.png"; "pics/" has an empty name and is refused.
  const size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  if (dir.empty()) dir = "/";
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    error = "not a file name";
    return false;
  }
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  folder = FolderRef(fd);
  return true;
}

OutputFile::~OutputFile() { Abort(); }

bool OutputFile::Open(int folderFd, const std::string& name, std::string& error) {
  // Lets one object serve several outputs in turn: a file not yet committed is dropped first.
  Abort();
  folderFd_ = folderFd;
  name_ = name;
  // One generator for each thread, so writers need no lock to draw a name.
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    // 48 random bits as 12 hex digits, so a.png may be written as .a.png.00c0ffee1234.tmp.
    std::snprintf(suffix, sizeof(suffix), "%012llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
    std::string temp = "." + name + "." + suffix + ".tmp";
    const int fd = ::openat(folderFd, temp.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      // O_EXCL makes a taken name fail instead of opening that file, and the next attempt draws
      // another.
      if (errno == EEXIST) continue;
      error = "cannot create " + name + ": " + std::strerror(errno);   // the name the user knows
      return false;
    }
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
      // errno is put into words before close and unlinkat can change it.
      error = std::string("cannot open a stream: ") + std::strerror(errno);
      ::close(fd);
      ::unlinkat(folderFd, temp.c_str(), 0);
      return false;
    }
    // Set only once the file and its stream exist, since a non-empty tempName_ tells Abort that
    // there is a file to remove.
    tempName_ = temp;
    NoteLive(this, folderFd, temp);
    return true;
  }
  error = "cannot find a free temporary name beside " + name;
  return false;
}

bool OutputFile::Commit(bool replace, std::string& error) {
  if (stream_ == nullptr) {
    error = "no output open";
    return false;
  }
  // fclose writes out what is still buffered, so a full disk may first show here. The stream is
  // gone even on failure, hence stream_ is cleared before Abort could close it twice.
  const bool closed = std::fclose(stream_) == 0;
  const int closeErrno = errno;
  stream_ = nullptr;
  if (!closed) {
    error = std::string("cannot write ") + name_ + ": " + std::strerror(closeErrno);
    Abort();
    return false;
  }
  int status;
  if (replace) {
    // A rename within one folder replaces the old file in one step, so a reader finds either the
    // old output or the new one.
    status = ::renameat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str());
  } else {
    // A hard link fails when the name exists, so an output that appeared meanwhile is kept.
    status = ::linkat(folderFd_, tempName_.c_str(), folderFd_, name_.c_str(), 0);
    if (status == 0) ::unlinkat(folderFd_, tempName_.c_str(), 0);
  }
  if (status != 0) {
    const int renameErrno = errno;
    error = renameErrno == EEXIST ? name_ + " already exists (use --force to replace it)"
                                  : "cannot rename the output to " + name_ + ": " +
                                        std::strerror(renameErrno);
    Abort();
    return false;
  }
  ForgetLive(this);
  // With the name empty, the Abort in the destructor leaves the finished output alone.
  tempName_.clear();
  return true;
}

// Does nothing when no file is pending, so Open and the destructor call it without asking. After a
// failed Commit the stream is already null but the temporary file is still removed.
void OutputFile::Abort() {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (!tempName_.empty()) {
    ::unlinkat(folderFd_, tempName_.c_str(), 0);
    ForgetLive(this);
    tempName_.clear();
  }
}

}  // namespace napcli
