// Host files and read handles. A host file holds the whole file in memory (read once from a
// regular file, or copied from the caller's buffer), with a position and an optional limit per
// read for anomaly tests. The read handle that the filter opens on it is embedded in the host
// file record, so ReadHandleOpen never allocates and cannot fail on a live host file.
//
// FileSeek and FileRead take either kind: both records begin with a kind word. Every handle is
// checked against a registry of live records before it is touched, so a null, closed or foreign
// handle gives 0 rather than a crash.
#if !defined(_WIN32)  // Windows opens paths in host_files_win.cpp
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "kernels/corvane/corvane_host.h"

namespace {

constexpr uint32_t kKindHostFile = 0x46484356u;    // "VCHF"
constexpr uint32_t kKindReadHandle = 0x48524356u;  // "VCRH"
constexpr uint32_t kKindClosed = 0;
constexpr uint64_t kMaxFileBytes = 1ull << 30;      // what we agree to hold in memory

struct FileHeader {
  uint32_t kind;  // kKindHostFile or kKindReadHandle
};

struct ReadHandleRecord {
  FileHeader header;  // kind kKindReadHandle
  HostFile* host;     // the file it reads
  uint32_t position;  // its own read position, bytes from the start
  int32_t opens;      // ReadHandleOpen calls not yet closed
};

}  // namespace

struct HostFile {
  FileHeader header;        // kind kKindHostFile
  uint8_t* bytes;           // the file's contents (malloc); null when empty
  uint32_t size;            // bytes
  uint32_t position;        // the host handle's read position
  uint32_t shortReads;      // most bytes one FileRead delivers; 0 no limit
  ReadHandleRecord reader;  // the read handle, embedded so that opening it cannot fail
};

namespace {

// Live records: host files and their read handles. Host-side memory, outside the ledger, so
// that a test's file does not count as a leak of the code under test.
std::mutex& RegistryMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
std::unordered_set<const void*>& Registry() {
  static auto* set = new std::unordered_set<const void*>;
  return *set;
}

bool IsLive(const void* record) {
  if (record == nullptr) return false;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  return Registry().count(record) != 0;
}

HostFile* NewHostFile(uint8_t* bytes, uint32_t size) {
  auto* file = new (std::nothrow) HostFile{};
  if (file == nullptr) return nullptr;
  file->header.kind = kKindHostFile;
  file->bytes = bytes;
  file->size = size;
  file->reader.header.kind = kKindReadHandle;
  file->reader.host = file;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry().insert(file);
  Registry().insert(&file->reader);
  return file;
}

// The file and position behind either kind of handle, or null for one that is not live.
HostFile* Resolve(FileHandle handle, uint32_t** position) {
  if (!IsLive(handle)) return nullptr;
  auto* header = reinterpret_cast<FileHeader*>(handle);
  if (header->kind == kKindHostFile) {
    *position = &handle->position;
    return handle;
  }
  if (header->kind == kKindReadHandle) {
    auto* reader = reinterpret_cast<ReadHandleRecord*>(handle);
    *position = &reader->position;
    return reader->host;
  }
  return nullptr;  // registered records always carry one of the two kinds
}

#if !defined(_WIN32)
int32_t ErrorFromErrno(int err) {
  if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG) return kCvErrNotFound;
  return kCvErrUnreadable;
}
#endif

}  // namespace

extern "C" {

#if !defined(_WIN32)
int32_t NAP_CDECL CvHostFileOpenPath(const char* path, FileHandle* file) {
  if (file == nullptr) return kCvErrNotFound;
  *file = nullptr;
  if (path == nullptr || path[0] == '\0') return kCvErrNotFound;
  // O_NONBLOCK: opening a FIFO must not wait for a writer before fstat can refuse it.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return ErrorFromErrno(errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    return ErrorFromErrno(err);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return kCvErrNotRegular;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    close(fd);
    return kCvErrTooLarge;
  }
  const auto size = static_cast<uint32_t>(st.st_size);
  uint8_t* bytes = nullptr;
  if (size > 0) {
    bytes = static_cast<uint8_t*>(std::malloc(size));
    if (bytes == nullptr) {
      close(fd);
      return kCvErrNoMemory;
    }
  }
  // A file that shrinks while we read keeps what was there; one that grows keeps its old size.
  uint32_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      std::free(bytes);
      return err == EISDIR ? kCvErrNotRegular : kCvErrUnreadable;
    }
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  close(fd);
  HostFile* made = NewHostFile(bytes, got);
  if (made == nullptr) {
    std::free(bytes);
    return kCvErrNoMemory;
  }
  *file = made;
  return 1;
}
#endif

FileHandle NAP_CDECL CvHostFileFromMemory(const void* data, uint32_t size) {
  if (data == nullptr && size > 0) return nullptr;
  uint8_t* bytes = nullptr;
  if (size > 0) {
    bytes = static_cast<uint8_t*>(std::malloc(size));
    if (bytes == nullptr) return nullptr;
    std::memcpy(bytes, data, size);
  }
  HostFile* file = NewHostFile(bytes, size);
  if (file == nullptr) std::free(bytes);
  return file;
}

void NAP_CDECL CvHostFileClose(FileHandle file) {
  if (file == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // Only a host handle closes a file; a read handle passed here is refused.
    if (Registry().count(file) == 0 || file->header.kind != kKindHostFile) return;
    Registry().erase(file);
    Registry().erase(&file->reader);
  }
  file->header.kind = kKindClosed;
  file->reader.header.kind = kKindClosed;
  std::free(file->bytes);
  delete file;
}

void NAP_CDECL CvHostFileSetShortReads(FileHandle file, uint32_t maxBytes) {
  uint32_t* position = nullptr;
  HostFile* host = Resolve(file, &position);
  if (host != nullptr) host->shortReads = maxBytes;
}

FileHandle NAP_CDECL ReadHandleOpen(FileHandle hostFile, int32_t bufferSize, int32_t flags) {
  // The whole file is in memory already: buffer size and flags change nothing.
  (void)bufferSize;
  (void)flags;
  if (!IsLive(hostFile) || hostFile->header.kind != kKindHostFile) return nullptr;
  ReadHandleRecord& reader = hostFile->reader;
  if (reader.opens == 0) reader.position = 0;
  ++reader.opens;
  return reinterpret_cast<FileHandle>(&reader);
}

int32_t NAP_CDECL ReadHandleClose(FileHandle readHandle) {
  if (!IsLive(readHandle)) return kCvErrBadHandle;
  auto* reader = reinterpret_cast<ReadHandleRecord*>(readHandle);
  if (reader->header.kind != kKindReadHandle || reader->opens <= 0) return kCvErrBadHandle;
  --reader->opens;
  return 1;
}

uint32_t NAP_CDECL FileSeek(FileHandle file, int32_t offset, int32_t origin) {
  uint32_t* position = nullptr;
  HostFile* host = Resolve(file, &position);
  if (host == nullptr) return 0;
  int64_t base = 0;
  if (origin == kSeekStart) {
    base = 0;
  } else if (origin == 1) {
    base = *position;
  } else if (origin == kSeekEnd) {
    base = host->size;
  } else {
    return 0;
  }
  const int64_t target = base + offset;
  if (target < 0 || target > host->size) return 0;  // the position stays where it was
  *position = static_cast<uint32_t>(target);
  return *position;
}

uint32_t NAP_CDECL FileRead(FileHandle file, void* buffer, uint32_t count) {
  uint32_t* position = nullptr;
  HostFile* host = Resolve(file, &position);
  if (host == nullptr || buffer == nullptr || count == 0) return 0;
  uint32_t n = host->size - *position;  // the position never passes the size
  if (count < n) n = count;
  if (host->shortReads != 0 && host->shortReads < n) n = host->shortReads;
  if (n > 0) std::memcpy(buffer, host->bytes + *position, n);
  *position += n;
  return n;
}

}  // extern "C"
