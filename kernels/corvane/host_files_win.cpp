// Opening a host file by path on Windows: the bytes are read with Win32 calls and handed to
// CvHostFileFromMemory, so every other file operation is the portable one of host_files.cpp.
// Paths are the host's 8-bit text in the active code page, as the POSIX version takes them.
#if defined(_WIN32)
#include <windows.h>

#include <cstdlib>

#include "kernels/corvane/corvane_host.h"

namespace {

constexpr uint64_t kMaxFileBytes = 1ull << 30;   // as host_files.cpp: what we hold in memory

int32_t ErrorFromLastError(DWORD err) {
  if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ||
      err == ERROR_INVALID_NAME || err == ERROR_FILENAME_EXCED_RANGE) {
    return kCvErrNotFound;
  }
  return kCvErrUnreadable;
}

}  // namespace

extern "C" {

int32_t NAP_CDECL CvHostFileOpenPath(const char* path, FileHandle* file) {
  if (file == nullptr) return kCvErrNotFound;
  *file = nullptr;
  if (path == nullptr || path[0] == '\0') return kCvErrNotFound;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return ErrorFromLastError(GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return kCvErrNotRegular;
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return ErrorFromLastError(GetLastError());
  if (GetFileType(h) != FILE_TYPE_DISK) {   // a pipe, console or device
    CloseHandle(h);
    return kCvErrNotRegular;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    return kCvErrUnreadable;
  }
  if (static_cast<uint64_t>(size.QuadPart) > kMaxFileBytes) {
    CloseHandle(h);
    return kCvErrTooLarge;
  }
  const auto want = static_cast<uint32_t>(size.QuadPart);
  uint8_t* bytes = want > 0 ? static_cast<uint8_t*>(std::malloc(want)) : nullptr;
  if (want > 0 && bytes == nullptr) {
    CloseHandle(h);
    return kCvErrNoMemory;
  }
  // A file that shrinks while we read keeps what was there, as on POSIX.
  uint32_t got = 0;
  while (got < want) {
    DWORD n = 0;
    if (!ReadFile(h, bytes + got, want - got, &n, nullptr)) {
      CloseHandle(h);
      std::free(bytes);
      return kCvErrUnreadable;
    }
    if (n == 0) break;
    got += n;
  }
  CloseHandle(h);
  FileHandle made = CvHostFileFromMemory(bytes, got);   // copies the bytes
  std::free(bytes);
  if (made == nullptr) return kCvErrNoMemory;
  *file = made;
  return 1;
}

}  // extern "C"
#endif  // _WIN32
