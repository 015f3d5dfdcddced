// One lock round cairo calls under ThreadSanitizer. cairo is thread-safe, but it recycles
// contexts, patterns and clips through lock-free pools whose atomics ThreadSanitizer cannot
// see in the uninstrumented library, so it reports every object that moves between threads.
// Under ThreadSanitizer painting therefore runs under one lock; other builds paint in parallel.
#pragma once

#include <mutex>

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kVxSerializeCairo = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kVxSerializeCairo = true;
#else
inline constexpr bool kVxSerializeCairo = false;
#endif
#else
inline constexpr bool kVxSerializeCairo = false;
#endif

class VxCairoGuard {
 public:
  VxCairoGuard() {
    if (kVxSerializeCairo) Mutex().lock();
  }
  ~VxCairoGuard() {
    if (kVxSerializeCairo) Mutex().unlock();
  }
  VxCairoGuard(const VxCairoGuard&) = delete;
  VxCairoGuard& operator=(const VxCairoGuard&) = delete;

 private:
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
};
