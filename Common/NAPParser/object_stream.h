// The faithful reading of a Prodigy object (prodigy_object.h): the walk sees only the NAPLPS of
// its presentation data, as one stream, so the object's header and trailing records are neither
// drawn as text nor obeyed as controls (a 0x0C in a record would clear the screen).
#pragma once

#include <cstdint>

#include "Common/nap_input.h"

// When the file's bytes (in->fileLength of them at *bytes) are a Prodigy object, *bytes is
// replaced by a new block of its presentation data's NAPLPS, the segments one after another,
// the old block freed, and in->fileLength set to the new block's length: 1. 0 when the bytes
// are not an object (nothing changed); -1 when the new block cannot be allocated (nothing
// changed).
[[nodiscard]] int32_t TakeObjectStream(NapInput* in, uint8_t** bytes);
