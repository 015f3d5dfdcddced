// The words of one picture for `nap text`, `nap info` and the gallery: a vector load that
// keeps the filter's reports, read as the screen showed them at the end and after each frame,
// with each run's place in units and in the pixels of `nap render`'s picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/host_load.h"
#include "cli/text_screen.h"
#include "kernels/vextrel/vextrel_host.h"

namespace napcli {

struct TextFrame {
  int32_t objects = 0;   // the frame shows the first `objects` objects
  int32_t tenths = -1;   // held so long; -1 to the end
  TextScreen screen;
};

struct PageText {
  std::string reading;          // "faithful" or "compatible"
  int32_t width = 0;            // the picture `nap render` makes without --size
  int32_t height = 0;
  VxExtent extent{};            // the units the picture shows
  TextScreen end;               // what the screen shows at the end
  std::vector<TextFrame> frames;   // each frame's screen (frames: when asked)
  std::vector<int32_t> cuts;    // the frames' object counts, for a run's frame
  int32_t result = 1;           // the filter's result (a parse that stopped early keeps text)
};

// Asks drawing's kernel to keep the words of the next load (before VectorLoad).
void ListenForText(Drawing& drawing);

// The screen of drawing after a load in the reading in force: the filter's reports in the
// faithful reading, the text objects in the compatible one.
TextScreen ScreenOfDrawing(const Drawing& drawing, int32_t objects = -1);

// Loads source and reads its words; frames: every frame's screen too. False with error words
// when it cannot be loaded at all.
bool LoadPageText(const PictureSource& source, bool frames, PageText& page, std::string& error);

// The frame (0-based) in which a run drawn once `objects` objects were appeared.
int32_t FrameOfRun(const PageText& page, int32_t objects);

// A point of the drawing in the picture's pixels (x right, y down).
void UnitsToPixels(const PageText& page, double x, double y, double* px, double* py);

// A run's box in the picture's pixels: left, top, right, bottom (x right, y down).
struct PixelBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};
PixelBox RunPixels(const PageText& page, const TextRun& run);

// `nap text`'s output for one page: the lines (frames: each frame's under a "-- frame N"
// line), and the JSON object (ended by LF) of docs/schema/text.schema.json.
std::string PageTextPlain(const PageText& page, bool frames);
std::string PageTextJson(const std::string& path, const PageText& page, bool frames);

}  // namespace napcli
