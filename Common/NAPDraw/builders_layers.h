// Layers of the faithful reading's drawing: frames for a replay and the bounds a file met
// (builders_layers.cpp explains the names).
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

// A new frame from here on: a layer added and selected. tenths >= 0: the picture so far is
// held that long (WAIT); negative: a screen clear follows. Nothing while the colour map is
// learnt or a repaint walk draws. Called only by the faithful reading (its WAIT frames and its
// screen clear), as is AddLimitLayers. LayerAdd's or LayerSelect's failing result, else 1.
[[nodiscard]] int32_t CutFrame(NapContext* ctx, int32_t tenths);

// A layer per bound met in this walk (not selected). The last failing result, else 1.
[[nodiscard]] int32_t AddLimitLayers(NapContext* ctx);
