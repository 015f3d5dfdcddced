// Output files that appear whole or not at all: written under a temporary name in the
// destination folder and renamed over the final name on success, removed on failure.
#pragma once

#include <cstdio>
#include <string>

namespace napcli {

// An open folder (O_DIRECTORY), closed on destruction.
class FolderRef {
 public:
  FolderRef() = default;
  explicit FolderRef(int fd) : fd_(fd) {}
  ~FolderRef();
  FolderRef(FolderRef&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderRef& operator=(FolderRef&& other) noexcept;
  FolderRef(const FolderRef&) = delete;
  FolderRef& operator=(const FolderRef&) = delete;
  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Opens the folder that holds path ("." for a bare name).
bool OpenParentFolder(const std::string& path, FolderRef& folder, std::string& name,
                      std::string& error);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();   // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates a fresh temporary file beside name inside folder (the folder stays open while
  // the file is; folderFd must outlive this object).
  bool Open(int folderFd, const std::string& name, std::string& error);
  std::FILE* stream() const { return stream_; }
  // Closes the stream and renames it to the final name. replace false: an existing final
  // file is left alone and this fails with "already exists".
  bool Commit(bool replace, std::string& error);
  // Closes and removes the temporary file.
  void Abort();
  const std::string& temporaryName() const { return tempName_; }

 private:
  int folderFd_ = -1;
  std::string name_;
  std::string tempName_;
  std::FILE* stream_ = nullptr;
};

// From the start of main, before any other thread: SIGINT, SIGTERM and SIGHUP are taken by a
// thread of their own, which removes every temporary output file still open and ends the
// process with 128 + the signal's number, so an interrupted batch leaves nothing half-written.
void InstallInterruptCleanup();

// A report that the interrupt thread makes after removing the temporary files and before the
// process ends (a batch's "interrupted" summary); nullptr removes it. Called with no lock
// that a writer holds.
using InterruptReport = void (*)(void* arg);
// Flushes standard output unless another thread holds it (then its bytes are left).
void FlushStdoutIfFree();
void SetInterruptReport(InterruptReport report, void* arg);

}  // namespace napcli
