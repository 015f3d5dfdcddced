// The format of an output and its name: taken from --format, from the output name's extension,
// or from the command (PNG; an animated WebP with --frames), with a name that contradicts the
// format refused rather than filled with the other format's bytes.
#pragma once

#include <string>

namespace napcli {

enum class OutputFormat { kNone, kPng, kWebp, kSvg };

// "png", "webp", "svg" (kNone for anything else).
OutputFormat FormatFromWord(const std::string& word);
const char* FormatWord(OutputFormat format);     // "png", ...
const char* FormatTitle(OutputFormat format);    // "PNG", "WebP", "SVG"
const char* FormatExtension(OutputFormat format);  // ".png", ...

// The format that an output name's extension names (any letter case); kNone when the name
// has no extension we write. known receives a title for extensions we recognise but do not
// write (".jpg" gives "JPEG"), empty otherwise.
OutputFormat FormatFromName(const std::string& name, std::string& known);

struct FormatRequest {
  std::string formatWord;  // --format, "" when not given
  std::string output;      // -o, "" when not given, "-" for standard output
  bool frames = false;     // --frames given (render)
  bool svgCommand = false; // `nap svg`: SVG unless told otherwise
};

// Settles the format of a command. False with words for the user when --format, the output
// name and --frames disagree, or the name's extension is not one we write.
bool SettleFormat(const FormatRequest& request, OutputFormat& format, std::string& error);

// The output beside input when no -o is given: input with its extension replaced
// ("pics/a.nap" -> "pics/a.png"; a name without one gets it added).
std::string OutputBeside(const std::string& input, OutputFormat format);

// The output of relative below a batch's OUTDIR: as OutputBeside for *.nap names; other names
// keep their own extension and get the format's added, so that BY00A10M.LDR_478 and
// BY00A10M.LDR_484 do not both become BY00A10M.png.
std::string BatchOutputName(const std::string& relative, OutputFormat format);

}  // namespace napcli
