// TakeObjectStream: the NAPLPS of a Prodigy object or an element recipe copied into a block of
// its own.
#include "Common/NAPParser/object_stream.h"

#include "Common/NAPParser/element_recipe.h"
#include "Common/NAPParser/parser_memory.h"
#include "Common/NAPParser/prodigy_object.h"
#include "Common/nap_status.h"

int32_t TakeObjectStream(NapInput* in, uint8_t** bytes, PresentationSpans* taken) {
  PresentationSpans spans{};
  if (FindPresentationData(*bytes, in->fileLength, &spans) != 1 &&
      FindRecipeDrawing(*bytes, in->fileLength, &spans) != 1) {
    return 0;
  }
  // A block of at least one byte, so that an object without presentation data still has one.
  auto* stream = static_cast<uint8_t*>(NAPPARSER_ALLOC(spans.total > 0 ? spans.total : 1, 1));
  if (stream == nullptr) return kNapNoMemory;
  uint32_t at = 0;
  for (int32_t i = 0; i < spans.count; ++i) {
    for (uint32_t k = 0; k < spans.length[i]; ++k) stream[at + k] = (*bytes)[spans.start[i] + k];
    at += spans.length[i];
  }
  if (taken != nullptr) *taken = spans;
  NAPPARSER_FREE(*bytes);
  *bytes = stream;
  in->fileLength = spans.total;
  return 1;
}
