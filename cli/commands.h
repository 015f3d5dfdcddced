// The subcommands of `nap`, each a function of its parsed options returning the exit status:
// 0 all went well, 1 a picture failed, 2 the command line was wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/input_walk.h"

namespace napcli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// "nap: FILE: what" on stderr (FILE left out when empty).
void ReportError(const std::string& file, const std::string& what);

struct SizeOption {
  bool given = false;
  int32_t width = 0;
  int32_t height = 0;
};

// The period screen of our own painter (--stretch, --dac), set once before any picture.
struct ScreenOption {
  bool stretch = false;   // the page fills the picture with non-square pixels, 4:3 by default
  int32_t dacBits = 8;    // bits a channel of the colour register (8: colours as given)
};
// Hands the screen to our vector kernel; false with words when it refuses it.
bool UseScreen(const ScreenOption& screen, std::string& error);

// The files of a command that reads pictures: those named ('-' too), and the .nap files of the
// folders named, as a batch finds them. A folder that gives none, or cannot be read, is
// reported and sets status to kExitFailed.
std::vector<std::string> ExpandFolders(const std::vector<std::string>& arguments,
                                       const WalkOptions& walk, int& status);

struct InfoCommand {
  std::vector<std::string> files;
  SizeOption size;
  int32_t sizeMode = 1;
  bool json = false;
  // Reading files that do not look like NAPLPS.
  bool force = false;
  WalkOptions walk;   // folders: -r, --any-name, as render takes them
};
int RunInfo(const InfoCommand& command);

struct ObjectsCommand {
  std::vector<std::string> files;   // several, or a folder: each line names its file
  bool force = false;
  WalkOptions walk;
};
int RunObjects(const ObjectsCommand& command);

struct RenderCommand {
  std::vector<std::string> inputs;
  std::string output;        // -o: one picture
  std::string outDir;        // -d: a batch
  SizeOption size;
  bool smooth = false;
  bool recursive = false;
  bool force = false;
  int jobs = 0;              // 0: the CPUs the process may run on
  int frames = 0;            // >0: an animated WebP of N frames; -1: a frame per WAIT
  bool quiet = false;
  // Formats, standard streams and names.
  std::string format;        // --format png|webp|svg; "" from the output name or the command
  bool svgCommand = false;   // `nap svg`: SVG unless told otherwise
  bool anyName = false;      // folders give every regular file, not only *.nap
  // Size and page.
  double scale = 0;          // --scale F: F times the default size; 0 when not given
  std::string background;    // --background COLOUR; "" black
  ScreenOption screen;
};
int RunRender(const RenderCommand& command);
int RunBatch(const RenderCommand& command);

// `nap svg` is `nap render` with SVG as the command's format.
int RunSvg(const RenderCommand& command);

struct GalleryCommand {
  std::string folder;
  std::string outDir;
  int32_t thumbSide = 256;
  // The full-size pictures, as render paints them.
  SizeOption size;
  bool smooth = false;
  std::string background;   // --background COLOUR; "" black
  bool recursive = false;
  int jobs = 0;
  bool quiet = false;
  // Names and plausibility, as for render.
  bool force = false;
  bool anyName = false;
  ScreenOption screen;
};
int RunGallery(const GalleryCommand& command);

}  // namespace napcli
