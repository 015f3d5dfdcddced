// The host's request records and the RowCallback type.
//
// Fixed byte layouts: the offsets in the comments are those of the 32-bit layout and are checked
// with static_assert wherever pointers are 4 bytes. Fields the filter neither reads nor writes
// are reserved padding. On 64-bit hosts the pointer and handle fields widen and the fields after
// them move; the definition stays this one.
#pragma once

#include "platform/nap_platform.h"

struct HostFile;           // an open file of the host's (kernels/corvane defines it)
struct DrawingHandle;      // the vector kernel's drawing record (platform/vextrel.h)
struct HostBitmap;

using FileHandle = HostFile*;

// Called once per delivered row; 1 asks for the next row, anything else stops the delivery.
using RowCallback = int32_t(NAP_CDECL*)(void* callbackArg, HostBitmap* bitmap, uint8_t* buffer,
                                        int32_t flags, int32_t row, int32_t count,
                                        void* userData);

NAP_PACK_BEGIN

// Fields named after their offsets are the host's own: the host protocol fixes where they are
// and what the filter writes there, not what the host makes of them, so the name says only
// where they lie.

// Named by both requests; the filter copies the values at 4 and 8 into the result record.
struct HostOptions {
  uint32_t reserved0;    // 0
  uint32_t value4;       // 4: copied to PictureInfo 1108 / HostBitmap 72 (the host's value)
  uint32_t value8;       // 8: copied to PictureInfo 1112 / HostBitmap 76 (the host's value)
};

// Filled by fltInfo; only the named fields are written.
struct PictureInfo {
  uint32_t reserved0;              // 0
  uint32_t format;                 // 4: 181
  uint8_t reserved8[1024];         // 8..1031
  int32_t width;                   // 1032
  int32_t height;                  // 1036
  int32_t bitsPerPixel;            // 1040: 24
  uint32_t reserved1044;           // 1044
  uint32_t imageSize;              // 1048: padded rows × height, bytes
  uint8_t reserved1052[40];        // 1052..1091
  uint32_t flag1092;               // 1092: 1, always (a flag the host reads, unnamed there)
  uint32_t flag1096;               // 1096: 1, always (likewise)
  uint8_t reserved1100[8];         // 1100..1107
  uint32_t option4;                // 1108: HostOptions value at 4, handed back to the host
  uint32_t option8;                // 1112: HostOptions value at 8, handed back to the host
};

// The argument of fltInfo (only read).
struct InfoRequest {
  const char16_t* fileName;        // 0: 0-terminated 16-bit text
  uint32_t reserved4;              // 4
  FileHandle fileHandle;           // 8
  PictureInfo* info;               // 12
  uint8_t reserved16[20];          // 16..35
  HostOptions* options;            // 36
  uint8_t reserved40[12];          // 40..51
  int32_t width;                   // 52: below 1 means 400
  int32_t height;                  // 56: below 1 means 400
  int32_t sizeMode;                // 60: 1 = as requested, else PictureSizeAdjust
  DrawingHandle* drawing;          // 64: the caller's drawing, or null
};

// The host's bitmap record of a raster load.
struct HostBitmap {
  uint8_t reserved0[52];           // 0..51
  uint32_t field52;                // 52: copied into the RenderBitmap, then set to 1 (a host
                                   //     field: only the copy and the 1 are given)
  uint8_t reserved56[16];          // 56..71
  uint32_t option4;                // 72: HostOptions value at 4, handed back to the host
  uint32_t option8;                // 76: HostOptions value at 8, handed back to the host
};

// The argument of fltLoad (only read).
struct LoadRequest {
  FileHandle fileHandle;           // 0
  HostBitmap* bitmap;              // 4: raster load
  uint32_t reserved8;              // 8
  RowCallback callback;            // 12: raster load
  void* userData;                  // 16: the callback's last argument
  uint8_t reserved20[28];          // 20..47
  int32_t width;                   // 48: raster width, taken unchecked
  int32_t height;                  // 52: raster height, taken unchecked
  void* callbackArg;               // 56: the callback's first argument
  uint8_t reserved60[28];          // 60..87
  int32_t paintOption;             // 88: 1 sets the drawing's paintFlag
  DrawingHandle* drawing;          // 92: vector load: the caller's drawing
  uint8_t reserved96[2040];        // 96..2135
  int32_t loadMode;                // 2136: 0 raster, 1 vector
  uint8_t reserved2140[12];        // 2140..2151
  HostOptions* options;            // 2152
};

NAP_PACK_END

// Load modes and the format code reported by fltInfo.
constexpr int32_t kLoadModeRaster = 0;
constexpr int32_t kLoadModeVector = 1;
constexpr uint32_t kNapFormatCode = 181;

// Row flags of the RowCallback.
constexpr int32_t kRowFlagAlways = 3;
constexpr int32_t kRowFlagFirst = 4;
constexpr int32_t kRowFlagLast = 8;
