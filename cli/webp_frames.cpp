// An animated WebP of changed rectangles (webp_frames.h).
#include "cli/webp_frames.h"

#include <algorithm>
#include <cstring>

namespace napcli {

namespace {

constexpr int64_t kMostMilliseconds = 0xFFFFFF;   // a frame's duration field: 24 bits

struct Rect {
  int left, top, right, bottom;   // right and bottom exclusive
};

// The rectangle of pixels of now (stride bytes a row) that differ from shown (width words a
// row), its left and top rounded down to even (a frame's offsets are even); false if none.
bool ChangedRect(const uint32_t* shown, const uint8_t* now, int stride, int width, int height,
                 Rect* r) {
  // The span starts empty (left at width, right at 0), so the first differing row sets it and
  // later rows can only widen it; top at -1 means no row has differed yet.
  int top = -1;
  int bottom = -1;
  int left = width;
  int right = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* a = shown + static_cast<size_t>(y) * width;
    const auto* b = reinterpret_cast<const uint32_t*>(now + static_cast<size_t>(y) * stride);
    // The whole row is compared first because it is quick. It also sees each word's unused high
    // byte, which the scans below mask off, so a row that differs only there widens no column.
    if (std::memcmp(a, b, sizeof(uint32_t) * static_cast<size_t>(width)) == 0) continue;
    if (top < 0) top = y;
    bottom = y + 1;
    // Both scans stop at the span already found, since pixels inside it cannot widen it.
    int l = 0;
    while (l < left && ((a[l] ^ b[l]) & 0xFFFFFF) == 0) ++l;
    int rr = width;
    while (rr > right && ((a[rr - 1] ^ b[rr - 1]) & 0xFFFFFF) == 0) --rr;
    left = std::min(left, l);
    right = std::max(right, rr);
  }
  // With left 7, top 3 and right 10 the rectangle starts at 6, 2 and is 4 wide: rounding down only
  // adds unchanged pixels.
  if (top < 0 || right <= left) return false;
  *r = {left & ~1, top & ~1, right, bottom};
  return true;
}

}  // namespace

WebPFrames::WebPFrames(int width, int height, const WebPConfig& config)
    : width_(width), height_(height), config_(config), mux_(WebPMuxNew()),
      shown_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

WebPFrames::~WebPFrames() {
  if (mux_ != nullptr) WebPMuxDelete(mux_);
}

// The newest frame is held in frame_ rather than muxed at once, because its duration grows while
// the following pictures show no change. It goes to the muxer when a changed picture arrives or in
// Assemble.
bool WebPFrames::Add(const uint8_t* pixels, int stride, int milliseconds, std::string& error) {
  Rect r{0, 0, width_, height_};
  // The first picture skips the comparison and is encoded whole, so even one equal to the zeroed
  // shown_ makes a frame.
  if (!first_ && !ChangedRect(shown_.data(), pixels, stride, width_, height_, &r)) {
    frame_.milliseconds = std::min(kMostMilliseconds, frame_.milliseconds + milliseconds);
    return true;
  }
  first_ = false;
  // This must come before encoding, which overwrites frame_.
  if (pending_ && !Push(error)) return false;
  WebPPicture picture;
  WebPMemoryWriter writer;
  if (mux_ == nullptr || !WebPPictureInit(&picture)) {
    error = mux_ == nullptr ? "out of memory" : "WebP library version mismatch";
    return false;
  }
  WebPMemoryWriterInit(&writer);
  picture.use_argb = 1;
  picture.width = r.right - r.left;
  picture.height = r.bottom - r.top;
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  // Four bytes a pixel: top 2, left 6 and a stride of 400 give byte 824.
  const uint8_t* corner = pixels + static_cast<size_t>(r.top) * stride + 4 * r.left;
  // cairo's RGB24 is a native 0x00RRGGBB word: B, G, R, X bytes on little-endian hosts.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const int imported = WebPPictureImportBGRX(&picture, corner, stride);
#else
  const int imported = WebPPictureImportRGBX(&picture, corner + 1, stride);   // X, R, G, B
#endif
  const int encoded = imported && WebPEncode(&config_, &picture);
  if (!encoded) error = "WebP encoder: error " + std::to_string(picture.error_code);
  WebPPictureFree(&picture);
  if (encoded) {
    frame_.bitstream.assign(writer.mem, writer.mem + writer.size);
    frame_.x = r.left;
    frame_.y = r.top;
    frame_.milliseconds = std::min<int64_t>(kMostMilliseconds, milliseconds);
    pending_ = true;
    encodedPixels_ += int64_t{picture.width} * picture.height;
    // Only after a successful encode does shown_ take the new pixels, so it keeps matching what
    // the frames add up to.
    for (int y = r.top; y < r.bottom; ++y) {
      std::memcpy(shown_.data() + static_cast<size_t>(y) * width_ + r.left,
                  pixels + static_cast<size_t>(y) * stride + 4 * r.left,
                  sizeof(uint32_t) * static_cast<size_t>(r.right - r.left));
    }
  }
  // The writer's buffer is freed on failure too; frame_ holds its own copy.
  WebPMemoryWriterClear(&writer);
  return encoded != 0;
}

bool WebPFrames::Push(std::string& error) {
  WebPMuxFrameInfo info{};
  info.bitstream.bytes = frame_.bitstream.data();
  info.bitstream.size = frame_.bitstream.size();
  info.x_offset = frame_.x;
  info.y_offset = frame_.y;
  info.duration = static_cast<int>(frame_.milliseconds);
  info.id = WEBP_CHUNK_ANMF;
  // The canvas stays as it was after each frame, which is why a frame need carry only its changed
  // rectangle.
  info.dispose_method = WEBP_MUX_DISPOSE_NONE;
  info.blend_method = WEBP_MUX_NO_BLEND;   // the rectangle's pixels replace the frame's
  pending_ = false;
  // The 1 makes the muxer copy the bitstream, so frame_ can be reused.
  if (WebPMuxPushFrame(mux_, &info, 1) != WEBP_MUX_OK) {
    error = "WebP muxer: cannot add a frame";
    return false;
  }
  return true;
}

bool WebPFrames::Assemble(WebPData* data, std::string& error) {
  // The last frame is still held here, its duration now final.
  if (pending_ && !Push(error)) return false;
  WebPMuxAnimParams params;
  params.bgcolor = 0xFF000000;   // black, opaque
  params.loop_count = 0;         // forever
  // On success the assembled bytes belong to the caller, who frees them with WebPDataClear.
  if (WebPMuxSetCanvasSize(mux_, width_, height_) != WEBP_MUX_OK ||
      WebPMuxSetAnimationParams(mux_, &params) != WEBP_MUX_OK ||
      WebPMuxAssemble(mux_, data) != WEBP_MUX_OK) {
    error = "WebP muxer: cannot assemble the animation";
    return false;
  }
  return true;
}

}  // namespace napcli
