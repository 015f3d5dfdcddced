// The drawing store: DrawingInit/Free, layers, ObjectInit/ObjectAdd with their deep copies,
// and the host's read-back functions (object access, layer names, the text dump).
//
// The filter frees every vertex array and string right after ObjectAdd, so a stored object
// owns copies of both and its record's pointers are re-aimed at them. Live stores are kept in
// a registry so that a garbage, freed or foreign DrawingHandle is refused instead of followed.
#include "kernels/vextrel/vextrel_store.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_set>

#include "kernels/vextrel/vextrel_instruments.h"

namespace {

std::mutex gRegistryMutex;
std::unordered_set<const DrawingStore*>& Registry() {
  static std::unordered_set<const DrawingStore*> live;
  return live;
}

// Bumped under gRegistryMutex whenever a store joins or leaves the registry. A thread that
// found a drawing's store in the registry remembers it with the epoch it saw; while the epoch
// is unchanged no store came or went, so the next call on that drawing needs no lock. A call
// ordered after a DrawingFree in any thread sees the bumped epoch, so a freed handle is still
// refused; only the registry's answer is remembered, never trusted across a change.
std::atomic<uint64_t> gRegistryEpoch{1};

struct LookupMemo {
  const DrawingHandle* drawing;
  DrawingStore* store;
  uint64_t epoch;   // 0: nothing remembered
};
// Initial-exec: the memo is read on every call, and the general model costs a call per read.
// The 24 bytes fit the static TLS that the loader keeps even for a library opened late.
#if defined(__ELF__)
#define VX_FAST_TLS __attribute__((tls_model("initial-exec")))
#else
#define VX_FAST_TLS
#endif
thread_local LookupMemo tLookupMemo VX_FAST_TLS = {nullptr, nullptr, 0};

// sizeof the record of a known kind, 0 for an unknown type.
size_t RecordBytes(uint32_t type) {
  switch (type) {
    case kObjectLine: return sizeof(LineRecord);
    case kObjectRectangle: return sizeof(RectangleRecord);
    case kObjectPolyline: return sizeof(PolylineRecord);
    case kObjectPolygon: return sizeof(PolygonRecord);
    case kObjectCircle: return sizeof(CircleRecord);
    case kObjectArc: return sizeof(ArcRecord);
    case kObjectFilledArc: return sizeof(FilledArcRecord);
    case kObjectText: return sizeof(TextRecord);
    default: return 0;
  }
}

const char* KindName(uint32_t type) {
  switch (type) {
    case kObjectLine: return "line";
    case kObjectRectangle: return "rect";
    case kObjectPolyline: return "polyline";
    case kObjectPolygon: return "polygon";
    case kObjectCircle: return "circle";
    case kObjectArc: return "arc";
    case kObjectFilledArc: return "filledarc";
    case kObjectText: return "text";
    default: return "?";
  }
}

void ReleaseStore(DrawingStore* store) {
  {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    Registry().erase(store);
    gRegistryEpoch.fetch_add(1, std::memory_order_release);
  }
  delete store;
}

std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c16 : s) {
    const uint32_t c = c16;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      const uint32_t d = (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;   // lone surrogate
      out += static_cast<char>(0xE0 | (d >> 12));
      out += static_cast<char>(0x80 | ((d >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (d & 0x3F));
    }
  }
  return out;
}

// The dump's form of a text: UTF-8 in double quotes, control characters, '"' and '\' escaped.
std::string QuotedText(const std::u16string& s) {
  std::u16string plain;
  std::string out = "\"";
  auto flush = [&]() {
    out += Utf8(plain);
    plain.clear();
  };
  for (char16_t c : s) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'"' || c == u'\\') {
      flush();
      char esc[8];
      if (c == u'\r') std::snprintf(esc, sizeof esc, "\\r");
      else if (c == u'\n') std::snprintf(esc, sizeof esc, "\\n");
      else if (c == u'"' || c == u'\\') std::snprintf(esc, sizeof esc, "\\%c", static_cast<char>(c));
      else std::snprintf(esc, sizeof esc, "\\x%02X", static_cast<unsigned>(c));
      out += esc;
    } else {
      plain += c;
    }
  }
  flush();
  out += '"';
  return out;
}

std::string Num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

std::string Point(const VertexEntry& v) { return "(" + Num(v.x) + "," + Num(v.y) + ")"; }

std::string Pen(const PenBlock& p) {
  char buf[80];
  std::snprintf(buf, sizeof buf, " pen #%06" PRIX32 " w%" PRId32 " m%" PRId32 " s%" PRId32,
                p.color & 0xFFFFFFu, p.width, p.widthMode, p.lineStyle);
  return buf;
}

std::string Brush(const BrushBlock& b) {
  if (b.fillStyle != kFillSolid) {
    char buf[40];
    std::snprintf(buf, sizeof buf, " brush none%s", b.fillStyle == kFillNone ? "" : "?");
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, " brush #%06" PRIX32, b.color & 0xFFFFFFu);
  return buf;
}

std::string Arc(const VertexEntry& c, double r, double start, double sweep) {
  return " c" + Point(c) + " r" + Num(r) + " a" + Num(start) + " sweep" + Num(sweep);
}

std::string DumpLine(const StoredObject& o) {
  const void* r = o.record.data();
  std::string line = KindName(o.type);
  switch (o.type) {
    case kObjectLine: {
      const auto* rec = static_cast<const LineRecord*>(r);
      line += " " + Point(rec->start) + "-" + Point(rec->end) + Pen(rec->pen);
      break;
    }
    case kObjectRectangle: {
      const auto* rec = static_cast<const RectangleRecord*>(r);
      line += " " + Point(rec->corner1) + "-" + Point(rec->corner2) + Pen(rec->pen) +
              Brush(rec->brush);
      break;
    }
    case kObjectPolyline:
    case kObjectPolygon: {
      line += " " + std::to_string(o.vertices.size());
      for (const VertexEntry& v : o.vertices) line += " " + Point(v);
      if (o.type == kObjectPolyline) {
        line += Pen(static_cast<const PolylineRecord*>(r)->pen);
      } else {
        const auto* rec = static_cast<const PolygonRecord*>(r);
        line += Pen(rec->pen) + Brush(rec->brush);
      }
      break;
    }
    case kObjectCircle: {
      const auto* rec = static_cast<const CircleRecord*>(r);
      line += " c" + Point(rec->center) + " r" + Num(rec->radius) + Pen(rec->pen) +
              Brush(rec->brush);
      break;
    }
    case kObjectArc: {
      const auto* rec = static_cast<const ArcRecord*>(r);
      line += Arc(rec->center, rec->radius, rec->startAngle, rec->sweepAngle) + Pen(rec->pen);
      break;
    }
    case kObjectFilledArc: {
      const auto* rec = static_cast<const FilledArcRecord*>(r);
      line += Arc(rec->center, rec->radius, rec->startAngle, rec->sweepAngle) + Pen(rec->pen) +
              Brush(rec->brush);
      break;
    }
    case kObjectText: {
      const auto* rec = static_cast<const TextRecord*>(r);
      line += " " + Point(rec->position) + " h" + Num(rec->charHeight) + " align" +
              std::to_string(rec->alignment) + " " + QuotedText(o.text) + Pen(rec->pen);
      break;
    }
    default:
      break;   // unknown kinds are refused by ObjectAdd
  }
  return line;
}

// Checks a record handed to ObjectAdd and copies it into the drawing's arena; null with
// *status set on refusal. Makes room in store.objects for one more entry first, so that the
// entry, once made, is never lost to a failed push (may throw bad_alloc for that).
StoredObject* CopyRecord(DrawingStore& store, uint32_t type, const void* record, int32_t* status) {
  *status = kVxBadRecord;
  if (record == nullptr) return nullptr;
  const size_t bytes = RecordBytes(type);
  if (bytes == 0) return nullptr;
  ObjectHeader header;
  std::memcpy(&header, record, sizeof header);
  if (header.recordSize != bytes || header.objectType != type) return nullptr;

  // Polyline and polygon records share the layout of their first fields.
  static_assert(offsetof(PolylineRecord, vertices) == offsetof(PolygonRecord, vertices));
  static_assert(offsetof(PolylineRecord, vertexCount) == offsetof(PolygonRecord, vertexCount));
  const bool pointed = type == kObjectPolyline || type == kObjectPolygon;
  int32_t vertexCount = 0;
  const VertexEntry* vertices = nullptr;
  const char16_t* text = nullptr;
  const auto* in = static_cast<const unsigned char*>(record);
  if (pointed) {
    std::memcpy(&vertexCount, in + offsetof(PolylineRecord, vertexCount), sizeof vertexCount);
    std::memcpy(&vertices, in + offsetof(PolylineRecord, vertices), sizeof vertices);
    if (vertexCount < 0 || (vertexCount > 0 && vertices == nullptr)) return nullptr;
  } else if (type == kObjectText) {
    std::memcpy(&text, in + offsetof(TextRecord, text), sizeof text);
    if (text == nullptr) return nullptr;
  }

  *status = kVxNoMemory;
  if (store.objects.size() == store.objects.capacity()) {
    store.objects.reserve(std::max<size_t>(64, store.objects.capacity() * 2));
  }
  StoreArena& arena = store.arena;
  static_assert(sizeof(StoredObject) % 8 == 0, "the record copy follows the entry, aligned");
  auto* place = static_cast<unsigned char*>(arena.Allocate(sizeof(StoredObject) + bytes));
  if (place == nullptr) return nullptr;
  VertexEntry* vertexCopy = nullptr;
  const size_t vertexBytes = static_cast<size_t>(vertexCount) * sizeof(VertexEntry);
  if (vertexCount > 0) {
    vertexCopy = static_cast<VertexEntry*>(arena.Allocate(vertexBytes));
    if (vertexCopy == nullptr) return nullptr;   // the arena keeps the entry's bytes unused
    std::memcpy(static_cast<void*>(vertexCopy), vertices, vertexBytes);
  }
  auto* object = new (place) StoredObject{type, -1, {place + sizeof(StoredObject), bytes},
                                          {vertexCopy, static_cast<size_t>(vertexCount)}, {}};
  unsigned char* copy = object->record.data();
  std::memcpy(copy, record, bytes);
  if (pointed) {
    std::memcpy(copy + offsetof(PolylineRecord, vertices), &vertexCopy, sizeof vertexCopy);
  } else if (type == kObjectText) {
    try {
      object->text = text;   // up to its 0
    } catch (const std::bad_alloc&) {
      object->~StoredObject();
      return nullptr;
    }
    const char16_t* kept = object->text.c_str();
    std::memcpy(copy + offsetof(TextRecord, text), &kept, sizeof kept);
  }
  *status = 1;
  return object;
}

std::string LayerArg(const LayerHandle layer) { return layer == nullptr ? "0" : "layer"; }

// Chunks of the running sizes (4 KiB .. 256 KiB) that freed drawings gave back, kept for the
// next drawing: handed back to malloc, they shrink the heap at every DrawingFree and the next
// load grows it again, taking its page faults anew. At most kPoolDepth of each size (2 MiB).
constexpr size_t kPoolSizes = 7;
constexpr size_t kPoolDepth = 4;

struct ChunkPool {
  std::mutex mutex;
  void* chunks[kPoolSizes][kPoolDepth] = {};
  size_t count[kPoolSizes] = {};
};

// Never destroyed: drawings may be freed by static destructors after main returns.
ChunkPool& Pool() {
  static ChunkPool* pool = new ChunkPool;
  return *pool;
}

// The pool slot of a chunk of room bytes, or -1 when chunks of its size are not pooled.
int32_t PoolSlot(size_t room, size_t first) {
  for (size_t k = 0, size = first; k < kPoolSizes; ++k, size *= 2) {
    if (room == size) return static_cast<int32_t>(k);
  }
  return -1;
}

}  // namespace

StoreArena::~StoreArena() {
  for (Chunk* c = chunks_; c != nullptr;) {
    Chunk* next = c->next;
    const int32_t k = PoolSlot(c->bytes, kFirstChunkBytes);
    bool kept = false;
    if (k >= 0) {
      ChunkPool& pool = Pool();
      std::lock_guard<std::mutex> lock(pool.mutex);
      if (pool.count[k] < kPoolDepth) {
        pool.chunks[k][pool.count[k]++] = c;
        kept = true;
      }
    }
    if (!kept) std::free(c);
    c = next;
  }
}

void* StoreArena::NewChunk(size_t room) {
  const int32_t k = PoolSlot(room, kFirstChunkBytes);
  if (k >= 0) {
    ChunkPool& pool = Pool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.count[k] > 0) return pool.chunks[k][--pool.count[k]];
  }
  return std::malloc(sizeof(Chunk) + room);
}

void* StoreArena::Allocate(size_t bytes) {
  const size_t need = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (need <= static_cast<size_t>(end_ - cursor_)) {
    void* piece = cursor_;
    cursor_ += need;
    return piece;
  }
  // A piece too big for the running chunk size gets a chunk of its own, kept behind the
  // current one, so the room left in the current chunk is not given up for it.
  const bool alone = need > nextChunkBytes_ / 4;
  const size_t room = alone ? need : nextChunkBytes_;
  auto* chunk = static_cast<Chunk*>(NewChunk(room));
  if (chunk == nullptr) return nullptr;
  static_assert(sizeof(Chunk) % kAlign == 0);
  chunk->bytes = room;
  unsigned char* base = reinterpret_cast<unsigned char*>(chunk + 1);
  if (alone && chunks_ != nullptr) {
    chunk->next = chunks_->next;
    chunks_->next = chunk;
    return base;
  }
  chunk->next = chunks_;
  chunks_ = chunk;
  cursor_ = base + need;
  end_ = base + room;
  if (!alone && nextChunkBytes_ < kLargestChunkBytes) nextChunkBytes_ *= 2;
  return base;
}

DrawingStore::~DrawingStore() {
  for (StoredObject* o : objects) o->~StoredObject();   // the arena frees their bytes
}

DrawingStore* VxLookupStore(const DrawingHandle* drawing) {
  if (drawing == nullptr || drawing->magic != kDrawingMagic) return nullptr;
  DrawingStore* store = drawing->store;
  LookupMemo& memo = tLookupMemo;
  if (memo.drawing == drawing && memo.store == store &&
      memo.epoch == gRegistryEpoch.load(std::memory_order_acquire)) {
    return store;
  }
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  if (Registry().count(store) == 0 || store->owner != drawing) return nullptr;
  memo = {drawing, store, gRegistryEpoch.load(std::memory_order_relaxed)};
  return store;
}

extern "C" {

VEXTREL_API int32_t NAP_CDECL DrawingInit(DrawingHandle* drawing) {
  int32_t result = 1;
  if (!VxTakeForced(kVxOpDrawingInit, &result)) {
    if (drawing == nullptr) {
      result = kVxNoDrawing;
    } else {
      // A record initialised before is released first, so its objects do not leak.
      if (DrawingStore* old = VxLookupStore(drawing)) ReleaseStore(old);
      DrawingStore* store = new (std::nothrow) DrawingStore();
      if (store == nullptr) {
        result = kVxNoMemory;
      } else {
        store->owner = drawing;
        {
          std::lock_guard<std::mutex> lock(gRegistryMutex);
          Registry().insert(store);
          gRegistryEpoch.fetch_add(1, std::memory_order_release);
        }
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
    ReleaseStore(store);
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
        if (VxCallLogOn()) name = Utf8(record->name);
        *layer = record.get();
        store->layers.push_back(std::move(record));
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
    if (layer != nullptr && *layer != nullptr) {
      for (const auto& l : store->layers) {
        if (l.get() == *layer) {
          store->selectedLayer = l->index;
          result = 1;
        }
      }
    }
  }
  if (VxCallLogOn()) VxLogCall("LayerSelect() -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL ObjectInit(void* record) {
  int32_t result = 1;
  if (!VxTakeForced(kVxOpObjectInit, &result)) {
    result = record != nullptr ? 1 : kVxBadArgument;   // the zero-filled record stays as is
  }
  if (VxCallLogOn()) VxLogCall("ObjectInit() -> " + std::to_string(result));
  return result;
}

VEXTREL_API int32_t NAP_CDECL ObjectAdd(DrawingHandle* drawing, LayerHandle layer,
                                        uint32_t objectType, const void* record, int32_t flags) {
  int32_t result = 1;
  if (!VxTakeForced(kVxOpObjectAdd, &result)) {
    DrawingStore* store = VxLookupStore(drawing);
    if (store == nullptr) {
      result = kVxNoDrawing;
    } else {
      int32_t layerIndex = store->selectedLayer;
      if (layer != nullptr) {
        layerIndex = -2;
        for (const auto& l : store->layers) {
          if (l.get() == layer) layerIndex = l->index;
        }
      }
      if (layerIndex == -2) {
        result = kVxBadArgument;
      } else {
        try {
          StoredObject* object = CopyRecord(*store, objectType, record, &result);
          if (object != nullptr) {
            object->layer = layerIndex;
            store->objects.push_back(object);
            store->extentSettled = false;
          }
        } catch (const std::bad_alloc&) {
          result = kVxNoMemory;
        }
      }
    }
  }
  if (VxCallLogOn()) {
    VxLogCall("ObjectAdd(" + LayerArg(layer) + ", " + std::to_string(objectType) + ", " +
              std::to_string(flags) + ") -> " + std::to_string(result));
  }
  return result;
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

VEXTREL_API int32_t NAP_CDECL VxLayerCount(const DrawingHandle* drawing) {
  const DrawingStore* store = VxLookupStore(drawing);
  return store != nullptr ? static_cast<int32_t>(store->layers.size()) : kVxNoDrawing;
}

VEXTREL_API uint32_t NAP_CDECL VxLayerName(const DrawingHandle* drawing, int32_t index,
                                           char* buffer, uint32_t capacity) {
  const DrawingStore* store = VxLookupStore(drawing);
  std::string name;
  if (store != nullptr && index >= 0 && static_cast<size_t>(index) < store->layers.size()) {
    name = Utf8(store->layers[static_cast<size_t>(index)]->name);
  }
  return VxCopyOut(name, buffer, capacity);
}

VEXTREL_API uint32_t NAP_CDECL VxDumpDrawing(const DrawingHandle* drawing, char* buffer,
                                             uint32_t capacity) {
  const DrawingStore* store = VxLookupStore(drawing);
  std::string text;
  if (store != nullptr) {
    for (const auto& o : store->objects) text += DumpLine(*o) + "\n";
  }
  return VxCopyOut(text, buffer, capacity);
}

}  // extern "C"
