// A NAPLPS page as the desktop's image loaders show it (the gdk-pixbuf module and the Qt
// image plugin): drawn in process through the filter and our kernels, in the faithful reading,
// on the period screen's 4:3 at the size the viewer asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace napdesk {

// The size a viewer is offered before it asks for its own: a 640 x 480 period screen at
// 1024 x 768.
constexpr int32_t kNaturalWidth = 1024;
constexpr int32_t kNaturalHeight = 768;
// The largest side drawn (the imaging kernel's limit of a bitmap).
constexpr int32_t kLargestSide = 32767;

// The openings that mark a NAPLPS page to a content sniffer, the same as the MIME entry's
// magic (plugins/mime/naplps.xml): the 8-bit DOMAIN of default lengths, CAN with ESC or APS
// (a page that clears the screen first), APS at once, and two sets of designations.
struct Opening {
  const char* bytes;
  size_t length;
};
inline constexpr Opening kOpenings[] = {
    {"\xA1\xC8", 2},         {"\x18\x1B", 2},         {"\x18\x1F", 2}, {"\x1F\xA4\xA0", 3},
    {"\xBE\xC4", 2},         {"\x1B\x31\x18\x1B", 4}, {"\x1B\x2D\x57\x0E", 4},
};

// True when data opens the way a NAPLPS page does (one of kOpenings).
bool OpensAsNaplps(const uint8_t* data, size_t size);

// Once per process, before the first page: the faithful reading unless the environment names
// one (NAP_READING), and the stretched period screen of our vector kernel's painter.
void SettleDesktopReading();

// Receives the rows of a drawn page, top row first, 3 x width bytes R, G, B each.
class PageRows {
 public:
  virtual ~PageRows() = default;
  virtual void Row(const uint8_t* rgb, int32_t row) = 0;
};

// Draws the page of bytes at width x height (each 1..kLargestSide) into rows. False with the
// reason in words for the user ("not a NAPLPS picture (empty file)", the filter's own words).
bool DrawPage(std::string bytes, int32_t width, int32_t height, PageRows& rows,
              std::string& error);

}  // namespace napdesk
