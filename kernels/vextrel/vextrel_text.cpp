// The words beside a drawing's objects (platform/vextrel_text.h): a plain list of the reports
// the filter made, kept only for a host that asked. Painting and the object calls never read it.
#include "platform/vextrel_text.h"

#include <cstring>
#include <new>
#include <vector>

#include "kernels/vextrel/vextrel_store.h"

struct VxTextStore {
  bool listening = false;
  std::vector<TextEventRecord> records;
};

void VxFreeTextStore(VxTextStore* text) { delete text; }

namespace {

// The reports outgrow no host: past this many (29 MB) a page says nothing more. The filter
// draws at most 262 144 objects a load, and a character takes one at least.
constexpr size_t kMostReports = 1u << 18;

void PutReport(void* opaque, const TextEventRecord* record) {
  auto* store = static_cast<DrawingStore*>(opaque);
  if (store->text == nullptr || record == nullptr || store->text->records.size() >= kMostReports) {
    return;
  }
  TextEventRecord copy;
  std::memcpy(&copy, record, sizeof copy);
  copy.recordSize = kTextEventRecordBytes;
  copy.objects = static_cast<int32_t>(store->objects.size());
  try {
    store->text->records.push_back(copy);
  } catch (const std::bad_alloc&) {
    // out of memory: the words stop here, the drawing goes on
  }
}

}  // namespace

static_assert(sizeof(TextEventRecord) == kTextEventRecordBytes);

extern "C" {

VEXTREL_API int32_t NAP_CDECL VxTextListen(DrawingHandle* drawing, int32_t on) {
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  if (on == 0) {
    store->text.reset();
    return 1;
  }
  if (store->text == nullptr) {
    store->text.reset(new (std::nothrow) VxTextStore());
    if (store->text == nullptr) return kVxNoMemory;
  }
  store->text->listening = true;
  store->text->records.clear();
  return 1;
}

VEXTREL_API int32_t NAP_CDECL VxTextSinkOf(DrawingHandle* drawing, TextSink* sink) {
  if (sink == nullptr) return kVxBadArgument;
  sink->put = nullptr;
  sink->opaque = nullptr;
  DrawingStore* store = VxLookupStore(drawing);
  if (store != nullptr && store->text != nullptr && store->text->listening) {
    sink->put = PutReport;
    sink->opaque = store;
  }
  return 1;
}

VEXTREL_API int32_t NAP_CDECL VxTextCount(const DrawingHandle* drawing) {
  const DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  return store->text != nullptr ? static_cast<int32_t>(store->text->records.size()) : 0;
}

VEXTREL_API const TextEventRecord* NAP_CDECL VxTextAt(const DrawingHandle* drawing,
                                                      int32_t index) {
  const DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr || store->text == nullptr || index < 0 ||
      static_cast<size_t>(index) >= store->text->records.size()) {
    return nullptr;
  }
  return &store->text->records[static_cast<size_t>(index)];
}

}  // extern "C"
