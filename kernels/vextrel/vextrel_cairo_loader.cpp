// The Linux backend paint: checks the drawing and our device context, then paints through
// the cairo module (vextrel_cairo_module.h), which it loads on the first paint that has
// pixels to paint. Loads that never paint thus never map cairo and what it pulls in.
//
// The module is opened by its absolute path in the folder that holds this very library,
// never by a bare name: a search through LD_LIBRARY_PATH or the current folder could hand a
// planted library our process. A module that cannot be loaded turns painting off with one
// line on stderr; paints then answer kVxNoPainter.
#if !defined(_WIN32)
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <mutex>
#include <string>

#include "kernels/vextrel/vextrel_cairo_module.h"
#include "kernels/vextrel/vextrel_host.h"
#include "kernels/vextrel/vextrel_painter.h"
#include "kernels/vextrel/vextrel_store.h"

namespace {

// The process's one view of the module. The first paint loads it under the mutex; later
// paints read only the atomics.
struct ModuleState {
  std::mutex mutex;                                // guards loading and testPath
  std::atomic<bool> tried{false};                  // a load was attempted (for this path)
  std::atomic<const VxCairoModule*> module{nullptr};   // its table; null: painting is off
  std::string testPath;                            // VxPainterModuleUse's; empty: beside us
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

// The absolute path of the module beside libvextrel.so (whose folder the loader keeps as
// this library's origin), or empty when it cannot be told. The address asked about is this
// function's own: a local one, which no other object can interpose.
std::string BesideKernel() {
  Dl_info info;
  void* map = nullptr;
  if (dladdr1(reinterpret_cast<void*>(&BesideKernel), &info, &map, RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    return {};
  }
  char origin[PATH_MAX + 1] = {};
  if (dlinfo(map, RTLD_DI_ORIGIN, origin) != 0 || origin[0] != '/') return {};
  return std::string(origin) + "/" + kVxCairoModuleFile;
}

std::string ModulePath(const ModuleState& state) {
  return state.testPath.empty() ? BesideKernel() : state.testPath;
}

// dlerror()'s text, or fallback when it has none.
std::string LoaderError(const std::string& fallback) {
  const char* error = dlerror();
  return error != nullptr ? error : fallback;
}

// Opens path and takes its table; on failure says why on stderr and gives null.
const VxCairoModule* Load(const std::string& path) {
  std::string why;
  if (path.empty()) {
    why = "cannot tell the folder of libvextrel.so";
  } else if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); handle == nullptr) {
    why = LoaderError(path + ": cannot be loaded");
  } else {
    auto entry = reinterpret_cast<VxCairoModuleEntryFn>(dlsym(handle, kVxCairoModuleEntryName));
    const VxCairoModule* module = entry != nullptr ? entry() : nullptr;
    if (module != nullptr && module->size == sizeof(VxCairoModule)) return module;
    why = entry == nullptr ? LoaderError(path + ": no entry") : path + ": a module of another build";
    dlclose(handle);   // nothing of it is in use
  }
  std::fprintf(stderr, "vextrel: painting is off: %s\n", why.c_str());
  return nullptr;
}

const VxCairoModule* Module() {
  ModuleState& state = State();
  if (state.tried.load(std::memory_order_acquire)) {
    return state.module.load(std::memory_order_relaxed);
  }
  std::lock_guard<std::mutex> lock(state.mutex);
  if (!state.tried.load(std::memory_order_relaxed)) {
    state.module.store(Load(ModulePath(state)), std::memory_order_relaxed);
    state.tried.store(true, std::memory_order_release);
  }
  return state.module.load(std::memory_order_relaxed);
}

}  // namespace

int32_t VxBackendPaint(DeviceContext context, DrawingHandle* drawing, int32_t limit) {
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  // Rows of 4 bytes a pixel (cairo's RGB24), whole words.
  if (context == nullptr || context->magic != kDeviceContextMagic || context->pixels == nullptr ||
      context->width < 1 || context->width > 32767 || context->height < 1 ||
      context->height > 32767 || context->stride % 4 != 0 || context->stride / 4 < context->width) {
    return kVxBadContext;
  }
  const NapRect& view = drawing->viewRect;
  if (view.right <= view.left || view.bottom <= view.top) return 1;   // nothing to paint
  const VxCairoModule* module = Module();
  if (module == nullptr) return kVxNoPainter;
  return module->paint(context, *store, *drawing, limit);
}

extern "C" {

VEXTREL_API int32_t NAP_CDECL VxPainterModuleUse(const char* path) {
  if (path != nullptr && path[0] != '/') return kVxBadArgument;
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.testPath = path != nullptr ? path : "";
  state.module.store(nullptr, std::memory_order_relaxed);
  state.tried.store(false, std::memory_order_release);
  return 1;
}

VEXTREL_API void NAP_CDECL VxPainterRelease(void) {
  ModuleState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // RTLD_NOLOAD: only a module already mapped, whether a paint loaded it or the host did.
  const std::string path = ModulePath(state);
  void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (handle == nullptr) return;
  auto entry = reinterpret_cast<VxCairoModuleEntryFn>(dlsym(handle, kVxCairoModuleEntryName));
  const VxCairoModule* module = entry != nullptr ? entry() : nullptr;
  if (module != nullptr && module->size == sizeof(VxCairoModule)) module->release();
  dlclose(handle);
}

}  // extern "C"

#endif  // !_WIN32
