// The drawing store: DrawingInit/Free, layers, ObjectInit/ObjectAdd with their deep copies,
// and the host's read-back functions (object access, layer names). The registry of live
// stores is vextrel_registry.cpp's, the arena's chunks vextrel_chunk_pool.cpp's, the text dump
// vextrel_dump.cpp's.
//
// The filter frees every vertex array and string right after ObjectAdd, so a stored object
// owns copies of both and its record's pointers are re-aimed at them.
#include "kernels/vextrel/vextrel_store.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <new>
#include <string>

#include "kernels/shared/utf8.h"
#include "kernels/vextrel/vextrel_instruments.h"

namespace {

// Room in store.objects for one more entry, made before the entry so that the entry, once
// made, is never lost to a failed push. Grows by doubling from 64 (amortised, rarely here).
[[gnu::noinline]] bool GrowObjects(DrawingStore& store) {
  try {
    store.objects.reserve(std::max<size_t>(64, store.objects.capacity() * 2));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

[[gnu::always_inline]] inline bool RoomForOneMore(DrawingStore& store) {
  return store.objects.size() < store.objects.capacity() || GrowObjects(store);
}

// Null, with *refusal set to why.
inline StoredObject* Refuse(int32_t* refusal, int32_t why) {
  *refusal = why;
  return nullptr;
}

// A record's header fields, read in place: the kind's size and type, against the type argument.
template <class Record>
bool HeaderFits(uint32_t type, const void* record) {
  static_assert(offsetof(ObjectHeader, recordSize) == 0 && offsetof(ObjectHeader, objectType) == 4);
  uint32_t size;
  uint32_t kind;
  std::memcpy(&size, record, sizeof size);
  std::memcpy(&kind, static_cast<const unsigned char*>(record) + 4, sizeof kind);
  return size == sizeof(Record) && kind == type;
}

// The entry and the record's copy in one arena piece with extra more bytes behind the record
// (8-aligned) for its vertices or characters; the record is copied with its kind's fixed size.
// Null when memory is out. Room for the entry in store.objects is made first, so that AddObject
// can push it without a failure.
template <class Record>
StoredObject* PlaceObject(DrawingStore& store, uint32_t type, int32_t layer, const void* record,
                          size_t extra) {
  static_assert(sizeof(StoredObject) % 8 == 0, "the record copy follows the entry, aligned");
  constexpr size_t kRecordRoom = (sizeof(Record) + 7) & ~size_t{7};
  if (!RoomForOneMore(store)) return nullptr;
  auto* place = static_cast<unsigned char*>(
      store.arena.Allocate(sizeof(StoredObject) + kRecordRoom + extra));
  if (place == nullptr) return nullptr;
  unsigned char* copy = place + sizeof(StoredObject);
  std::memcpy(copy, record, sizeof(Record));
  return new (place) StoredObject{type, layer, {copy, sizeof(Record)}, {}, {}};
}

// Where PlaceObject left the extra bytes.
template <class Record>
unsigned char* ExtraRoom(StoredObject* object) {
  return object->record.data() + ((sizeof(Record) + 7) & ~size_t{7});
}

// The adds of each kind: the entry made, or null with *refusal set (kVxBadRecord, kVxNoMemory).
template <class Record>
StoredObject* AddPlain(DrawingStore& store, uint32_t type, int32_t layer, const void* record,
                       int32_t* refusal) {
  if (!HeaderFits<Record>(type, record)) return Refuse(refusal, kVxBadRecord);
  StoredObject* object = PlaceObject<Record>(store, type, layer, record, 0);
  return object != nullptr ? object : Refuse(refusal, kVxNoMemory);
}

// Polyline and polygon: the vertex array copied behind the record, the record's pointer
// re-aimed at it (null stays null for a record without vertices).
template <class Record>
StoredObject* AddPointed(DrawingStore& store, uint32_t type, int32_t layer, const void* record,
                         int32_t* refusal) {
  if (!HeaderFits<Record>(type, record)) return Refuse(refusal, kVxBadRecord);
  const auto* in = static_cast<const unsigned char*>(record);
  int32_t vertexCount = 0;
  const VertexEntry* vertices = nullptr;
  std::memcpy(&vertexCount, in + offsetof(Record, vertexCount), sizeof vertexCount);
  std::memcpy(&vertices, in + offsetof(Record, vertices), sizeof vertices);
  if (vertexCount < 0 || (vertexCount > 0 && vertices == nullptr)) {
    return Refuse(refusal, kVxBadRecord);
  }
  const size_t count = static_cast<size_t>(vertexCount);
  if (count > (SIZE_MAX / 2) / sizeof(VertexEntry)) return Refuse(refusal, kVxNoMemory);
  const size_t vertexBytes = count * sizeof(VertexEntry);
  StoredObject* object = PlaceObject<Record>(store, type, layer, record, vertexBytes);
  if (object == nullptr) return Refuse(refusal, kVxNoMemory);
  VertexEntry* vertexCopy = nullptr;
  if (count > 0) {
    vertexCopy = reinterpret_cast<VertexEntry*>(ExtraRoom<Record>(object));
    std::memcpy(static_cast<void*>(vertexCopy), vertices, vertexBytes);
  }
  object->vertices = {vertexCopy, count};
  std::memcpy(object->record.data() + offsetof(Record, vertices), &vertexCopy, sizeof vertexCopy);
  return object;
}

// Text: the characters up to the 0, and the 0, copied behind the record as they are (16-bit
// units, surrogates and all), the record's pointer re-aimed at the copy.
StoredObject* AddText(DrawingStore& store, int32_t layer, const void* record, int32_t* refusal) {
  if (!HeaderFits<TextRecord>(kObjectText, record)) return Refuse(refusal, kVxBadRecord);
  const char16_t* text = nullptr;
  std::memcpy(&text, static_cast<const unsigned char*>(record) + offsetof(TextRecord, text),
              sizeof text);
  if (text == nullptr) return Refuse(refusal, kVxBadRecord);
  const size_t length = std::char_traits<char16_t>::length(text);
  if (length > (SIZE_MAX / 4) / sizeof(char16_t)) return Refuse(refusal, kVxNoMemory);
  const size_t textBytes = (length + 1) * sizeof(char16_t);
  StoredObject* object = PlaceObject<TextRecord>(store, kObjectText, layer, record, textBytes);
  if (object == nullptr) return Refuse(refusal, kVxNoMemory);
  auto* kept = reinterpret_cast<char16_t*>(ExtraRoom<TextRecord>(object));
  std::memcpy(kept, text, textBytes);
  object->text = {kept, length};
  const char16_t* aimed = kept;
  std::memcpy(object->record.data() + offsetof(TextRecord, text), &aimed, sizeof aimed);
  return object;
}

// Checks a record handed to ObjectAdd and copies it into the drawing's arena: its entry, not
// yet in store.objects, or null with *refusal set.
StoredObject* AddRecord(DrawingStore& store, uint32_t type, int32_t layer, const void* record,
                        int32_t* refusal) {
  if (record == nullptr) return Refuse(refusal, kVxBadRecord);
  // Polyline and polygon records share the layout of their first fields.
  static_assert(offsetof(PolylineRecord, vertices) == offsetof(PolygonRecord, vertices));
  static_assert(offsetof(PolylineRecord, vertexCount) == offsetof(PolygonRecord, vertexCount));
  switch (type) {
    case kObjectLine: return AddPlain<LineRecord>(store, type, layer, record, refusal);
    case kObjectRectangle: return AddPlain<RectangleRecord>(store, type, layer, record, refusal);
    case kObjectPolyline: return AddPointed<PolylineRecord>(store, type, layer, record, refusal);
    case kObjectPolygon: return AddPointed<PolygonRecord>(store, type, layer, record, refusal);
    case kObjectCircle: return AddPlain<CircleRecord>(store, type, layer, record, refusal);
    case kObjectArc: return AddPlain<ArcRecord>(store, type, layer, record, refusal);
    case kObjectFilledArc: return AddPlain<FilledArcRecord>(store, type, layer, record, refusal);
    case kObjectText: return AddText(store, layer, record, refusal);
    default: return Refuse(refusal, kVxBadRecord);
  }
}

std::string LayerArg(const LayerHandle layer) { return layer == nullptr ? "0" : "layer"; }


// ObjectAdd's work: 1, or why the object was refused (nothing added then).
int32_t AddObject(DrawingHandle* drawing, LayerHandle layer, uint32_t objectType,
                  const void* record) {
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  int32_t layerIndex = store->selectedLayer;
  if (layer != nullptr) {
    layerIndex = -2;
    for (const auto& l : store->layers) {
      if (l.get() == layer) layerIndex = l->index;
    }
    if (layerIndex == -2) return kVxBadArgument;
  }
  int32_t refusal = kVxBadRecord;
  StoredObject* object = AddRecord(*store, objectType, layerIndex, record, &refusal);
  if (object == nullptr) return refusal;
  store->objects.push_back(object);   // AddRecord made the room: no throw
  store->extentSettled = false;
  return 1;
}

// The hot calls while a test instrument is on: forced results, then the call-log line.
[[gnu::noinline]] int32_t ObjectInitInstrumented(void* record) {
  int32_t result = 1;
  if (!VxTakeForced(kVxOpObjectInit, &result)) {
    result = record != nullptr ? 1 : kVxBadArgument;
  }
  if (VxCallLogOn()) VxLogCall("ObjectInit() -> " + std::to_string(result));
  return result;
}

[[gnu::noinline]] int32_t ObjectAddInstrumented(DrawingHandle* drawing, LayerHandle layer,
                                                uint32_t objectType, const void* record,
                                                int32_t flags) {
  int32_t result = 1;
  if (!VxTakeForced(kVxOpObjectAdd, &result)) {
    result = AddObject(drawing, layer, objectType, record);
  }
  if (VxCallLogOn()) {
    VxLogCall("ObjectAdd(" + LayerArg(layer) + ", " + std::to_string(objectType) + ", " +
              std::to_string(flags) + ") -> " + std::to_string(result));
  }
  return result;
}

}  // namespace

extern "C" {

VEXTREL_API int32_t NAP_CDECL DrawingInit(DrawingHandle* drawing) {
  int32_t result = 1;
  if (!VxTakeForced(kVxOpDrawingInit, &result)) {
    if (drawing == nullptr) {
      result = kVxNoDrawing;
    } else {
      // A record initialised before is released first, so its objects do not leak.
      if (DrawingStore* old = VxLookupStore(drawing)) VxReleaseStore(old);
      DrawingStore* store = new (std::nothrow) DrawingStore();
      if (store == nullptr) {
        result = kVxNoMemory;
      } else {
        store->owner = drawing;
        VxRegisterStore(store);
        drawing->magic = kDrawingMagic;
        drawing->store = store;
      }
    }
  }
  if (VxCallLogOn()) VxLogCall("DrawingInit() -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL DrawingAfterInit(DrawingHandle* drawing) {
  const int32_t result = VxLookupStore(drawing) != nullptr ? 1 : kVxNoDrawing;
  if (VxCallLogOn()) VxLogCall("DrawingAfterInit() -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL DrawingFree(DrawingHandle* drawing) {
  int32_t result = kVxNoDrawing;
  if (DrawingStore* store = VxLookupStore(drawing)) {
    VxReleaseStore(store);
    drawing->magic = 0;
    drawing->store = nullptr;
    result = 1;
  }
  if (VxCallLogOn()) VxLogCall("DrawingFree() -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL LayerAdd(DrawingHandle* drawing, const LayerDescriptor* descriptor,
                                       LayerHandle* layer, int32_t flags) {
  int32_t result = 1;
  std::string name;
  if (!VxTakeForced(kVxOpLayerAdd, &result)) {
    DrawingStore* store = VxLookupStore(drawing);
    if (store == nullptr) {
      result = kVxNoDrawing;
    } else if (descriptor == nullptr || layer == nullptr ||
               descriptor->recordSize != static_cast<uint32_t>(kLayerDescriptorBytes)) {
      result = kVxBadArgument;
    } else {
      try {
        auto record = std::make_unique<LayerRecord>();
        record->owner = store;
        size_t n = 0;
        while (n < 64 && descriptor->name[n] != 0) ++n;   // bounded: the field is 64 wide
        record->name.assign(descriptor->name, n);
        record->index = static_cast<int32_t>(store->layers.size());
        if (VxCallLogOn()) name = naptext::Utf8FromUtf16(record->name);
        const LayerRecord* added = record.get();
        store->layers.push_back(std::move(record));
        try {
          store->layerIndex.emplace(added, added->index);
        } catch (const std::bad_alloc&) {
          store->layers.pop_back();   // not added at all
          throw;
        }
        *layer = store->layers.back().get();
      } catch (const std::bad_alloc&) {
        result = kVxNoMemory;
      }
    }
  }
  if (VxCallLogOn()) {
    VxLogCall("LayerAdd(\"" + name + "\", " + std::to_string(flags) + ") -> " +
              std::to_string(result));
  }
  return result;
}

VEXTREL_API int32_t NAP_CDECL LayerSelect(DrawingHandle* drawing, LayerHandle* layer) {
  int32_t result = kVxNoDrawing;
  if (DrawingStore* store = VxLookupStore(drawing)) {
    result = kVxBadArgument;
    // By its handle in constant time: a page may add a layer per frame, hundreds of thousands.
    const auto found = layer != nullptr ? store->layerIndex.find(*layer) : store->layerIndex.end();
    if (found != store->layerIndex.end()) {
      store->selectedLayer = found->second;
      result = 1;
    }
  }
  if (VxCallLogOn()) VxLogCall("LayerSelect() -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL ObjectInit(void* record) {
  if (!VxInstrumentsIdle()) return ObjectInitInstrumented(record);
  return record != nullptr ? 1 : kVxBadArgument;   // the zero-filled record stays as is
}

VEXTREL_API int32_t NAP_CDECL ObjectAdd(DrawingHandle* drawing, LayerHandle layer,
                                        uint32_t objectType, const void* record, int32_t flags) {
  if (!VxInstrumentsIdle()) {
    return ObjectAddInstrumented(drawing, layer, objectType, record, flags);
  }
  return AddObject(drawing, layer, objectType, record);
}

VEXTREL_API int32_t NAP_CDECL VxObjectCount(const DrawingHandle* drawing) {
  const DrawingStore* store = VxLookupStore(drawing);
  return store != nullptr ? static_cast<int32_t>(store->objects.size()) : kVxNoDrawing;
}

VEXTREL_API const void* NAP_CDECL VxObjectAt(const DrawingHandle* drawing, int32_t index) {
  const DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr || index < 0 || static_cast<size_t>(index) >= store->objects.size()) {
    return nullptr;
  }
  return store->objects[static_cast<size_t>(index)]->record.data();
}

VEXTREL_API int32_t NAP_CDECL VxObjectLayer(const DrawingHandle* drawing, int32_t index) {
  const DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  if (index < 0 || static_cast<size_t>(index) >= store->objects.size()) return kVxBadArgument;
  return store->objects[static_cast<size_t>(index)]->layer;
}

VEXTREL_API int32_t NAP_CDECL VxLayerCount(const DrawingHandle* drawing) {
  const DrawingStore* store = VxLookupStore(drawing);
  return store != nullptr ? static_cast<int32_t>(store->layers.size()) : kVxNoDrawing;
}

VEXTREL_API uint32_t NAP_CDECL VxLayerName(const DrawingHandle* drawing, int32_t index,
                                           char* buffer, uint32_t capacity) {
  const DrawingStore* store = VxLookupStore(drawing);
  std::string name;
  if (store != nullptr && index >= 0 && static_cast<size_t>(index) < store->layers.size()) {
    name = naptext::Utf8FromUtf16(store->layers[static_cast<size_t>(index)]->name);
  }
  return VxCopyOut(name, buffer, capacity);
}

}  // extern "C"
