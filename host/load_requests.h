// The load requests that our own hosts (the nap tool, the benchmarks, the fuzz target) hand to
// fltLoad: the record zeroed, then the fields of one load mode filled. A host sets any further
// field (paintOption, userData) after these.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/host_records.h"

namespace naphost {

// A raster load of file at width × height: rows go to callback with callbackArg as its first
// argument, into bitmap, with options.
inline void PrepareRasterLoad(LoadRequest& request, FileHandle file, HostBitmap* bitmap,
                              HostOptions* options, RowCallback callback, void* callbackArg,
                              int32_t width, int32_t height) {
  std::memset(&request, 0, sizeof request);
  request.fileHandle = file;
  request.bitmap = bitmap;
  request.callback = callback;
  request.callbackArg = callbackArg;
  request.width = width;
  request.height = height;
  request.loadMode = kLoadModeRaster;
  request.options = options;
}

// A vector load of file into drawing, a drawing the host has initialised.
inline void PrepareVectorLoad(LoadRequest& request, FileHandle file, DrawingHandle* drawing) {
  std::memset(&request, 0, sizeof request);
  request.fileHandle = file;
  request.drawing = drawing;
  request.loadMode = kLoadModeVector;
}

}  // namespace naphost
