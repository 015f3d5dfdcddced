// The parser driver: reads the whole file, sets the drawing defaults, adds the default layer
// and walks every byte through the dispatch table.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "platform/host_records.h"

// 1 when the file was walked to its end; -1 when the input record, the text attributes or the
// byte block cannot be allocated. Handler results are dropped.
[[nodiscard]] int32_t ParseNap(FileHandle file, NapContext* ctx);

// 1 for the 8-bit command bytes that end a text run (EndsTextAsCommand, Common/nap_input.h).
[[nodiscard]] int32_t IsCommandByte(uint8_t b);

// The defaults of the drawing state before the first instruction (the one place they are set).
void SetDrawingDefaults(NapContext* ctx);
