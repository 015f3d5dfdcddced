// The cairo painter as a module of its own (libvextrel_cairo.so): what libvextrel takes from
// it once, on the first paint. A process that only loads vectors thus never maps cairo,
// fontconfig and the X libraries behind them. Linux only; Windows links its GDI backend in.
// No cairo types here: libvextrel includes this.
#pragma once

#include <cstdint>

#include "platform/device_context.h"
#include "platform/vextrel.h"

struct DrawingStore;

// The module's functions, handed out by its one entry. size is sizeof(VxCairoModule) of the
// module's build, so that a module from another build is refused rather than called.
struct VxCairoModule {
  uint32_t size;
  // Paints the first limit objects (all when negative) of store onto a checked device
  // context with pixels, the drawing's view rectangle not empty. 1, or kVxNoMemory.
  int32_t (*paint)(DeviceContext context, DrawingStore& store, const DrawingHandle& drawing,
                   int32_t limit);
  // Hands cairo's and fontconfig's process-wide caches back: for leak checks at exit only.
  void (*release)();
};

// The file name beside libvextrel.so, and the name of the entry that dlsym looks up.
constexpr char kVxCairoModuleFile[] = "libvextrel_cairo.so";
constexpr char kVxCairoModuleEntryName[] = "VxCairoModuleEntry";

extern "C" {
using VxCairoModuleEntryFn = const VxCairoModule* (*)();
// The module's entry: its function table, the same for the life of the process.
VEXTREL_API const VxCairoModule* NAP_CDECL VxCairoModuleEntry();
}
