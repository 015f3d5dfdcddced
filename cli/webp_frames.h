// The frames of an animated WebP, each written as the rectangle of pixels it changes over the
// frame before (libwebpmux's WebPMux): a replay's frame costs in proportion to what it adds,
// not to the whole picture. A frame that changes no pixel adds its time to the one before.
#pragma once

#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace napcli {

class WebPFrames {
 public:
  // Frames of width x height pixels, looping forever on black; lossless, at the given
  // config's method.
  WebPFrames(int width, int height, const WebPConfig& config);
  ~WebPFrames();
  WebPFrames(const WebPFrames&) = delete;
  WebPFrames& operator=(const WebPFrames&) = delete;

  // The next frame, pixels as cairo's RGB24 words (stride bytes a row), shown milliseconds.
  bool Add(const uint8_t* pixels, int stride, int milliseconds, std::string& error);

  // The animation's bytes, after the last frame.
  bool Assemble(WebPData* data, std::string& error);

  // Pixels encoded so far (the changed rectangles' areas).
  int64_t EncodedPixels() const { return encodedPixels_; }

 private:
  struct Pending {
    std::vector<uint8_t> bitstream;
    int x = 0;
    int y = 0;
    int64_t milliseconds = 0;
  };
  bool Push(std::string& error);

  int width_;
  int height_;
  WebPConfig config_;
  WebPMux* mux_;
  std::vector<uint32_t> shown_;   // the frame before, a word a pixel
  bool first_ = true;
  bool pending_ = false;
  Pending frame_;
  int64_t encodedPixels_ = 0;
};

}  // namespace napcli
