// The faithful reading of a Prodigy object (prodigy_object.h) or an element recipe
// (element_recipe.h): the walk sees only the NAPLPS of its presentation data or its elements,
// as one stream, so headers and records are neither drawn as text nor obeyed as controls (a
// 0x0C in a record would clear the screen).
#pragma once

#include "Common/NAPParser/prodigy_object.h"

#include <cstdint>

#include "Common/nap_input.h"

// When the file's bytes (in->fileLength of them at *bytes) are a Prodigy object or an element
// recipe, *bytes is replaced by a new block of its NAPLPS, the spans one after another,
// the old block freed, and in->fileLength set to the new block's length: 1. 0 when the bytes
// are neither (nothing changed); -1 when the new block cannot be allocated (nothing
// changed). taken, when given, receives the spans (where each part of the new block lay).
[[nodiscard]] int32_t TakeObjectStream(NapInput* in, uint8_t** bytes,
                                       PresentationSpans* taken = nullptr);
