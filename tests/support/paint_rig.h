// Painting tests' rig: a pixel buffer with our device context over it, plus helpers that add
// records straight through ObjectAdd and pin the drawing's frame to the usual page.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "kernels/vextrel/vextrel_records.h"
#include "platform/device_context.h"
#include "tests/support/nap_test_support.h"

// A pixel buffer with our device context over it, prefilled with 0xABCDEF so that a paint
// which does not clear shows.
class Canvas {
 public:
  Canvas(int32_t w, int32_t h) : w_(w), h_(h), pixels_(static_cast<size_t>(w) * h, 0xABCDEFu) {
    dc_.magic = kDeviceContextMagic;
    dc_.pixels = reinterpret_cast<uint8_t*>(pixels_.data());
    dc_.width = w;
    dc_.height = h;
    dc_.stride = w * 4;
    dc_.logPixelsX = 96;
  }
  int32_t Paint(DrawingHandle* d, bool antialias = false) {
    d->viewRect = {0, 0, w_, h_};
    d->paintFlag = antialias ? 1 : 0;
    return DrawingPaint(&dc_, d, 1);
  }
  uint32_t At(int32_t x, int32_t y) const {
    return pixels_[static_cast<size_t>(y) * w_ + x] & 0xFFFFFFu;
  }
  int32_t Count(uint32_t color) const {
    return static_cast<int32_t>(std::count_if(pixels_.begin(), pixels_.end(),
                                              [&](uint32_t p) { return (p & 0xFFFFFF) == color; }));
  }
  int32_t Lit() const { return w_ * h_ - Count(0); }
  std::set<uint32_t> Colors() const {
    std::set<uint32_t> s;
    for (uint32_t p : pixels_) s.insert(p & 0xFFFFFF);
    return s;
  }
  // The box of the pixels that are not black: x0, y0, x1, y1 (inclusive); x0 > x1 when none.
  struct Box {
    int32_t x0, y0, x1, y1;
  };
  Box LitBox() const {
    Box b = {w_, h_, -1, -1};
    for (int32_t y = 0; y < h_; ++y) {
      for (int32_t x = 0; x < w_; ++x) {
        if (At(x, y) == 0) continue;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
    }
    return b;
  }
  // Columns holding this colour: first and last, first > last when none.
  std::pair<int32_t, int32_t> Columns(uint32_t color) const {
    int32_t first = w_, last = -1;
    for (int32_t y = 0; y < h_; ++y) {
      for (int32_t x = 0; x < w_; ++x) {
        if (At(x, y) != color) continue;
        first = std::min(first, x);
        last = std::max(last, x);
      }
    }
    return {first, last};
  }
  DeviceContextRecord* dc() { return &dc_; }
  std::vector<uint32_t>& pixels() { return pixels_; }

 private:
  int32_t w_, h_;
  std::vector<uint32_t> pixels_;
  DeviceContextRecord dc_;
};

template <class Record>
void Add(DrawingRig& rig, const Record& r) {
  ASSERT_EQ(ObjectAdd(rig.get(), nullptr, r.header.objectType, &r, 0), 1);
}

// A black polyline of 40 points across the usual page, so that the drawing frames as
// 256 x 200 whatever else it holds; black on black paints nothing.
inline void Anchor(DrawingRig& rig) {
  VertexEntry v[40];
  for (int i = 0; i < 40; ++i) v[i] = VxVertex(i * 6, i * 4.75);
  Add(rig, VxMakePolyline(v, 40, {0, 1, 1, 0}));
}
