// `nap info`: what fltInfo reports plus a census of the drawing's objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/host_load.h"

namespace napcli {

struct PictureSummary {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  uint32_t imageSize = 0;
  uint32_t format = 0;
  int32_t sizeMode = 1;
  bool renderSize = false;             // no size asked: the size that `nap render` makes
  int32_t objects = 0;
  int32_t kindCounts[8] = {};          // in the order of kKindTypes
  std::vector<uint32_t> colors;        // colour words, in order of first use
  std::vector<std::string> texts;      // UTF-8 text of each text object (faithful: each run)
  std::string title;                   // the first row of words on the screen at the end
  std::string reading;                 // "faithful" or "compatible"
  std::string profile;                 // the faithful reading's profile; empty otherwise
  std::vector<std::string> warnings;   // the plausibility check's and the load's findings
  std::vector<std::string> limits;     // bounds on macros the faithful reading met, if any
};

// Object types in the order that summaries list them.
constexpr uint32_t kKindTypes[8] = {2, 3, 4, 6, 8, 9, 12, 14};

void TakePictureInfo(const PictureInfo& info, int32_t sizeMode, PictureSummary& summary);
void CountObjects(const Drawing& drawing, PictureSummary& summary);

// "#rrggbb" of a colour word (blue << 16) | (green << 8) | red.
std::string ColorHex(uint32_t word);

std::string SummaryText(const std::string& path, const PictureSummary& summary);
// One JSON object, ended by LF, with "valid": true and the warnings.
std::string SummaryJson(const std::string& path, const PictureSummary& summary);
// The record of a file that could not be read: {"file", "valid": false, "error"}, ended by LF.
std::string FailureJson(const std::string& path, const std::string& error);

}  // namespace napcli
