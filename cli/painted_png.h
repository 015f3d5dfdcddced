// A PNG painted by the host: a vector load painted by the vector kernel's painter onto an
// image surface, rows handed to the PNG encoder. For what the filter's raster load cannot
// ask for (a background other than black); the same painter and view as the raster load.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/picture_source.h"
#include "cli/render_png.h"

namespace napcli {

bool WritePaintedPng(const PictureSource& input, std::FILE* out, const RenderOptions& options,
                     int32_t& width, int32_t& height, std::string& error);

}  // namespace napcli
