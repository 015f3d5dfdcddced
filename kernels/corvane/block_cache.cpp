// See block_cache.h.
#include "kernels/corvane/block_cache.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVANE_KEEPS_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define CORVANE_KEEPS_BLOCKS 0
#endif
#endif
#if !defined(CORVANE_KEEPS_BLOCKS) && defined(_WIN32)
#define CORVANE_KEEPS_BLOCKS 0   // the DLL's hosts own their threads: nothing is kept there
#endif
#ifndef CORVANE_KEEPS_BLOCKS
#define CORVANE_KEEPS_BLOCKS 1
#endif

namespace corvane {

#if CORVANE_KEEPS_BLOCKS
namespace {

constexpr size_t kSizes = kCachedBlockBytes / 16 + 1;   // index: bytes / 16
constexpr size_t kLinkOffset = 8;                        // where a kept block names the next

// Plain data, so that a thread's record needs no construction guard on every use; a thread
// that kept a block has its record emptied by a key destructor when it ends.
struct KeptBlocks {
  void* first[kSizes];
  uint32_t count[kSizes];
  bool registered;   // the key names this record
  bool closed;       // the thread is ending: blocks freed from now on go to free()
};

constinit thread_local KeptBlocks tKept{};

void* Pop(KeptBlocks& kept, size_t k) {
  void* block = kept.first[k];
  std::memcpy(&kept.first[k], static_cast<unsigned char*>(block) + kLinkOffset, sizeof(void*));
  --kept.count[k];
  return block;
}

void ReleaseKept(void* record) {
  auto* kept = static_cast<KeptBlocks*>(record);
  kept->closed = true;
  for (size_t k = 0; k < kSizes; ++k) {
    while (kept->first[k] != nullptr) std::free(Pop(*kept, k));
  }
}

// The key whose destructor empties a thread's record; false when none could be made (then
// nothing is kept).
bool Register(KeptBlocks& kept) {
  static pthread_key_t key;
  static const bool made = pthread_key_create(&key, &ReleaseKept) == 0;
  if (!made || pthread_setspecific(key, &kept) != 0) return false;
  kept.registered = true;
  return true;
}

}  // namespace

void* TakeCachedBlock(size_t bytes) {
  const size_t k = bytes / 16;
  KeptBlocks& kept = tKept;
  if (k >= kSizes || kept.first[k] == nullptr) return nullptr;
  return Pop(kept, k);
}

bool KeepCachedBlock(void* block, size_t bytes) {
  const size_t k = bytes / 16;   // a block of 16k .. 16k + 15 bytes serves requests of 16k
  KeptBlocks& kept = tKept;
  if (k == 0 || k >= kSizes || kept.count[k] >= kCachedPerSize || kept.closed) return false;
  if (!kept.registered && !Register(kept)) return false;
  std::memcpy(static_cast<unsigned char*>(block) + kLinkOffset, &kept.first[k], sizeof(void*));
  kept.first[k] = block;
  ++kept.count[k];
  return true;
}
#else
void* TakeCachedBlock(size_t) { return nullptr; }
bool KeepCachedBlock(void*, size_t) { return false; }
#endif

}  // namespace corvane
