// The registry of live drawing stores (vextrel_store.h): a DrawingHandle is followed only to a
// store the kernel made for it and has not freed, so a garbage, freed or foreign handle is
// refused instead of followed.
#include <mutex>
#include <unordered_set>

#include "kernels/vextrel/vextrel_store.h"

namespace {

std::mutex gRegistryMutex;
std::unordered_set<const DrawingStore*>& Registry() {
  static std::unordered_set<const DrawingStore*> live;
  return live;
}

}  // namespace

void VxRegisterStore(const DrawingStore* store) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  Registry().insert(store);
}

void VxReleaseStore(DrawingStore* store) {
  {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry().erase(store);
  }
  delete store;
}

// The record's magic and store pointer are read, and the store must be in the registry and own
// the record.
DrawingStore* VxLookupStore(const DrawingHandle* drawing) {
  if (drawing == nullptr || drawing->magic != kDrawingMagic) return nullptr;
  DrawingStore* store = drawing->store;
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  if (Registry().count(store) == 0 || store->owner != drawing) return nullptr;
  return store;
}
