// One picture to one PNG file: identify and size with fltInfo, raster load, rows straight
// into the PNG encoder, temporary name renamed on success.
#pragma once

#include <cstdint>
#include <string>

namespace napcli {

struct RenderOptions {
  int32_t width = 0;    // 0 with height 0: the picture's own aspect inside fitSide × fitSide
  int32_t height = 0;
  int32_t fitSide = 1024;
  bool smooth = false;  // anti-aliased painting (paintOption 1)
  bool stretch = false; // the screen is stretched (UseScreen): without a size, 4:3 inside
                        // fitSide x fitSide, the shape of a period 640 x 480 screen
};

// fltInfo with the requested size (sizeMode 1), with fitSide × 3/4 fitSide when stretched, or
// with fitSide × fitSide and a size-adjusting sizeMode; gives the size to render at.
bool ResolveRenderSize(const std::string& input, const RenderOptions& options, int32_t& width,
                       int32_t& height, std::string& error);

// Renders input into name inside the open folder folderFd. replace false keeps an existing
// file and fails. width/height receive the size written.
bool RenderPng(const std::string& input, int folderFd, const std::string& name,
               const RenderOptions& options, bool replace, int32_t& width, int32_t& height,
               std::string& error);

}  // namespace napcli

namespace napcli {

class Drawing;

// For the painters of our own (SVG, replay): the size as ResolveRenderSize gives it and a
// vector load of input into drawing (initialised here), paintFlag set when smooth.
bool LoadForPainting(const std::string& input, const RenderOptions& options, Drawing& drawing,
                     int32_t& width, int32_t& height, std::string& error);

}  // namespace napcli
