// One picture to one PNG file: identify and size with fltInfo, raster load, rows straight
// into the PNG writer (indexed colour up to 256 colours, else RGB), temporary name renamed on
// success.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/picture_source.h"

namespace napcli {

struct RenderOptions {
  int32_t width = 0;    // 0 with height 0: the picture's own aspect inside fitSide × fitSide
  int32_t height = 0;   // 0 with width > 0: the picture's own aspect at that width
  int32_t fitSide = 1024;
  bool smooth = false;  // anti-aliased painting (paintOption 1)
  uint32_t background = 0;  // colour word behind the drawing; not black: painted by the host
  bool stretch = false;     // the screen is stretched (UseScreen): without a height, 4:3 (inside
                            // fitSide x fitSide, or at the width given), as a 640 x 480 screen
};

// fltInfo with the requested size (sizeMode 1), 4:3 when stretched without a height, or with
// fitSide × fitSide and a size-adjusting sizeMode; gives the size to render at.
bool ResolveRenderSize(const PictureSource& input, const RenderOptions& options, int32_t& width,
                       int32_t& height, std::string& error);

// Renders input into name inside the open folder folderFd. replace false keeps an existing
// file and fails. width/height receive the size written.
bool RenderPng(const PictureSource& input, int folderFd, const std::string& name,
               const RenderOptions& options, bool replace, int32_t& width, int32_t& height,
               std::string& error);
// The same PNG written to out (a file or standard output); out is not closed.
bool WritePng(const PictureSource& input, std::FILE* out, const RenderOptions& options,
              int32_t& width, int32_t& height, std::string& error);

}  // namespace napcli

namespace napcli {

class Drawing;

// For the painters of our own (SVG, replay): the size as ResolveRenderSize gives it and a
// vector load of input into drawing (initialised here), paintFlag set when smooth.
bool LoadForPainting(const PictureSource& input, const RenderOptions& options, Drawing& drawing,
                     int32_t& width, int32_t& height, std::string& error);

}  // namespace napcli
