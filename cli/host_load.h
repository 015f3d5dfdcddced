// The host side of the filter: host files, the request records of fltInfo and fltLoad, the
// RowCallback of a raster load, and our vector kernel's drawing for vector loads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cli/picture_source.h"
#include "platform/host_records.h"
#include "platform/vextrel.h"

namespace napcli {

// Words for a filter or kernel result (what follows "nap: FILE: ").
std::string FilterErrorText(int32_t code);

// A host file of our imaging kernel, closed on destruction.
class HostFileRef {
 public:
  HostFileRef() = default;
  ~HostFileRef();
  HostFileRef(const HostFileRef&) = delete;
  HostFileRef& operator=(const HostFileRef&) = delete;
  // A host file of the source's bytes (already read, so the filter reads memory).
  bool Open(const PictureSource& source, std::string& error);
  FileHandle get() const { return handle_; }

 private:
  FileHandle handle_ = nullptr;
};

// A drawing of our vector kernel that the host owns (a vector load's target).
class Drawing {
 public:
  Drawing();
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;
  bool Init(std::string& error);
  DrawingHandle* get() { return handle_.get(); }
  const DrawingHandle* get() const { return handle_.get(); }
  int32_t ObjectCount() const;
  const void* ObjectAt(int32_t index) const;

 private:
  std::unique_ptr<DrawingHandle> handle_;
  bool initialised_ = false;
};

struct PictureQuery {
  int32_t width = 0;                 // 0: the filter's default (400)
  int32_t height = 0;
  int32_t sizeMode = 1;              // 1: as requested; other values adjust to the drawing
  DrawingHandle* drawing = nullptr;  // receives the objects when given
};

// fltInfo on the source (its filterName passed as 16-bit text). False with error words on any
// result other than 1.
bool QueryPicture(const PictureSource& source, const PictureQuery& query, PictureInfo& info,
                  std::string& error);

// The size of a render without --size: the picture's own aspect inside 1024 × 1024.
constexpr int32_t kAutoRenderSide = 1024;
// The imaging kernel's limits of a bitmap: 32767 pixels a side, 1 GiB of storage.
constexpr int32_t kMaxBitmapSide = 32767;
constexpr int32_t kAdjustingSizeMode = 2;

// Receives the rows of a raster load, top row first, 3 × width bytes R, G, B each.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual bool Row(const uint8_t* rgb, int32_t row, std::string& error) = 0;
};

// fltLoad raster mode at width × height (paintOption 1 when smooth). True when every row was
// delivered and accepted.
bool RasterLoad(const PictureSource& source, int32_t width, int32_t height, bool smooth,
                RowSink& sink, std::string& error);

// fltLoad vector mode into drawing. result receives the filter's code (a parse that stops
// early still leaves the objects before it in drawing).
bool VectorLoad(const PictureSource& source, Drawing& drawing, std::string& error);
bool VectorLoad(const PictureSource& source, Drawing& drawing, int32_t& result,
                std::string& error);

}  // namespace napcli
