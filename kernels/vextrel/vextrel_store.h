// The kernel's own record behind a DrawingHandle: plain copies of every object handed to
// ObjectAdd, the layers, the points of the view calls and the settled extent. Internal to the
// kernel; hosts reach it only through the C functions of vextrel_host.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernels/vextrel/vextrel_host.h"

struct LayerRecord {
  const DrawingStore* owner;   // the store that made it, so a stranger's handle is refused
  std::u16string name;         // copied from the descriptor
  int32_t index;               // 0-based position in the store
};

// One stored object: the record's bytes as handed in, with its vertex array or string pointer
// re-aimed at the copies below. Held through unique_ptr so the bytes never move.
struct StoredObject {
  uint32_t type;                      // kObjectLine .. kObjectText
  int32_t layer;                      // layer index, -1 when the drawing had none
  std::vector<unsigned char> record;  // sizeof the kind's record
  std::vector<VertexEntry> vertices;  // polyline and polygon
  std::u16string text;                // text: the characters up to the 0
};

struct DrawingStore {
  const DrawingHandle* owner;                        // the record it was made for
  std::vector<std::unique_ptr<StoredObject>> objects;
  std::vector<std::unique_ptr<LayerRecord>> layers;
  int32_t selectedLayer = -1;
  int32_t viewPoint[2] = {0, 0};                     // the last ViewPrepPoint
  int32_t viewPrepCount = 0;                         // calls of the first two view calls
  bool extentSettled = false;                        // extent matches the objects
  VxExtent extent = {0.0, 0.0, 256.0, 200.0};
};

// The live store behind drawing, or null when the record is null, not initialised, freed or
// not ours. Safe on any readable record.
DrawingStore* VxLookupStore(const DrawingHandle* drawing);

// Settles store.extent from the objects when they changed since it was last settled.
void VxSettleExtent(DrawingStore& store);

