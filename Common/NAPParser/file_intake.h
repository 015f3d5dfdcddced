// Taking a file into the parser: its bytes in one block, and for a page drawn for Prodigy's
// reception system the NAPLPS of the object or element recipe it holds.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPParser/prodigy_object.h"
#include "Common/nap_input.h"
#include "platform/host_records.h"

// in->fileLength from a seek to the end, and a block of that many bytes read from the file's
// start (the seek and read results are not examined): the block, or null when it cannot be
// allocated.
[[nodiscard]] uint8_t* ReadWholeFile(FileHandle file, NapInput* in);

// When *bytes are a Prodigy object or an element recipe, they become its NAPLPS
// (object_stream.h), *spans where its parts lay, and the diagnostics sink, when there is one,
// is told of any fault of the object's framing and keeps a reference to *spans (which must
// outlive the walk). TakeObjectStream's result.
[[nodiscard]] int32_t TakeProdigyStream(NapContext* ctx, NapInput* in, uint8_t** bytes,
                                        PresentationSpans* spans);
