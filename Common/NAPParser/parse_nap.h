// The parser driver: reads the whole file, sets the drawing defaults, adds the default layer
// and walks every byte through the dispatch table.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "platform/host_records.h"

// 1 when the file was walked to its end; -1 when the input record, the text attributes or the
// byte block cannot be allocated. Handler results are dropped.
[[nodiscard]] int32_t ParseNap(FileHandle file, NapContext* ctx);

// The defaults of the drawing state before the first instruction (the one place they are set).
void SetDrawingDefaults(NapContext* ctx);
