// The subcommands of `nap`, each a function of its parsed options returning the exit status:
// 0 all went well, 1 a picture failed, 2 the command line was wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

struct InfoCommand {
  std::vector<std::string> files;
  SizeOption size;
  int32_t sizeMode = 1;
  bool json = false;
};
int RunInfo(const InfoCommand& command);

struct ObjectsCommand {
  std::string file;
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
  int jobs = 0;              // 0: the number of cores
  int frames = 0;            // >0: an animated WebP of N frames; -1: a frame per WAIT
  bool quiet = false;
};
int RunRender(const RenderCommand& command);
int RunBatch(const RenderCommand& command);
int RunReplay(const RenderCommand& command);

struct SvgCommand {
  std::string file;
  std::string output;
  SizeOption size;
};
int RunSvg(const SvgCommand& command);

struct GalleryCommand {
  std::string folder;
  std::string outDir;
  int32_t thumbSide = 256;
  bool recursive = false;
  int jobs = 0;
  bool quiet = false;
};
int RunGallery(const GalleryCommand& command);

}  // namespace napcli
