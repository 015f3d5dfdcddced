/*
 * Decides which picture format a command writes and derives output names from input names.
 * SettleFormat gathers the format word, the command's own default and the output name's extension,
 * refuses contradictions, and then checks the result against --frames. Extensions are compared in
 * lower case through the same table of words that builds new names. The functions keep no state
 * and touch no files; failures come back as text for the user.
 */
#include "cli/output_name.h"

#include <algorithm>

#include "cli/picture_source.h"

namespace napcli {

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The extension of the last component, lower case, with its dot; "" when there is none.
std::string ExtensionOf(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.find_last_of('.');
  // A dot counts only after the first character of the last component: "a.b/pic" and ".png" both
  // have no extension, while "a.b/pic.PNG" gives ".png".
  if (dot == std::string::npos || dot <= start) return "";
  return Lower(name.substr(dot));
}

// Pairs a lower-case extension, dot included, with the title shown in messages. Entries must stay
// lower case, because ExtensionOf lowers the name before the comparison.
struct KnownExtension {
  const char* extension;
  const char* title;
};
// Picture formats that people may well ask for but this tool does not write.
constexpr KnownExtension kOtherFormats[] = {
    {".jpg", "JPEG"}, {".jpeg", "JPEG"}, {".gif", "GIF"}, {".bmp", "BMP"}, {".tif", "TIFF"},
    {".tiff", "TIFF"}, {".pdf", "PDF"}, {".avif", "AVIF"}, {".jxl", "JPEG XL"},
    {".nap", "NAPLPS"}, {".html", "HTML"}};

std::string NameFormatError(const std::string& output, const std::string& known) {
  // A recognised title gives a more precise message than the general one for unknown or missing
  // extensions.
  if (!known.empty()) {
    return output + ": nap does not write " + known +
           " (the output name must end in .png, .webp or .svg)";
  }
  return output + ": the output name must end in .png, .webp or .svg (or give --format)";
}

}  // namespace

OutputFormat FormatFromWord(const std::string& word) {
  const std::string lower = Lower(word);
  if (lower == "png") return OutputFormat::kPng;
  if (lower == "webp") return OutputFormat::kWebp;
  if (lower == "svg") return OutputFormat::kSvg;
  return OutputFormat::kNone;
}

const char* FormatWord(OutputFormat format) {
  switch (format) {
    case OutputFormat::kPng: return "png";
    case OutputFormat::kWebp: return "webp";
    case OutputFormat::kSvg: return "svg";
    // Leaves the switch for the empty string, so callers always get a valid pointer.
    case OutputFormat::kNone: break;
  }
  return "";
}

const char* FormatTitle(OutputFormat format) {
  switch (format) {
    case OutputFormat::kPng: return "PNG";
    case OutputFormat::kWebp: return "WebP";
    case OutputFormat::kSvg: return "SVG";
    case OutputFormat::kNone: break;
  }
  return "";
}

const char* FormatExtension(OutputFormat format) {
  switch (format) {
    case OutputFormat::kPng: return ".png";
    case OutputFormat::kWebp: return ".webp";
    case OutputFormat::kSvg: return ".svg";
    case OutputFormat::kNone: break;
  }
  return "";
}

OutputFormat FormatFromName(const std::string& name, std::string& known) {
  // Cleared first, so a title from an earlier call cannot survive a match or an unknown extension.
  known.clear();
  const std::string extension = ExtensionOf(name);
  for (OutputFormat format : {OutputFormat::kPng, OutputFormat::kWebp, OutputFormat::kSvg}) {
    if (extension == FormatExtension(format)) return format;
  }
  for (const KnownExtension& other : kOtherFormats) {
    if (extension == other.extension) known = other.title;
  }
  return OutputFormat::kNone;
}

bool SettleFormat(const FormatRequest& request, OutputFormat& format, std::string& error) {
  OutputFormat asked = FormatFromWord(request.formatWord);
  // An empty word also maps to kNone but means that --format was not given, so only a non-empty
  // word is an error.
  if (!request.formatWord.empty() && asked == OutputFormat::kNone) {
    error = "--format '" + request.formatWord + "' is not png, webp or svg";
    return false;
  }
  // The svg command supplies a format only when --format is absent; an explicit --format png
  // overrides it. The flag also picks the wording of the conflict message below.
  const bool commandSays = request.svgCommand && request.formatWord.empty();
  if (commandSays) asked = OutputFormat::kSvg;
  OutputFormat named = OutputFormat::kNone;
  // "-" is standard output and has no extension to judge.
  if (!request.output.empty() && request.output != "-") {
    std::string known;
    named = FormatFromName(request.output, known);
    // An unrecognised extension is fatal only when nothing else chose a format: "out.data" passes
    // with --format png and fails without it.
    if (named == OutputFormat::kNone && asked == OutputFormat::kNone) {
      error = NameFormatError(request.output, known);
      return false;
    }
  }
  if (asked != OutputFormat::kNone && named != OutputFormat::kNone && asked != named) {
    error = request.output + ": the name says " + FormatTitle(named) +
            (commandSays ? " but nap svg writes " : " but --format says ") + FormatTitle(asked);
    return false;
  }
  // Precedence is the requested format, then the name, then the default. Any conflict between the
  // first two has already been refused. format is assigned before the checks below, so it may have
  // changed even when they return false.
  format = asked != OutputFormat::kNone   ? asked
           : named != OutputFormat::kNone ? named
           : request.frames               ? OutputFormat::kWebp
                                          : OutputFormat::kPng;
  const std::string what = request.output.empty() || request.output == "-"
                               ? std::string("--format ") + FormatWord(format)
                               : request.output;
  // Frames and WebP must go together, and these two checks cover both directions: --frames with
  // "a.png" fails here, and "a.webp" without --frames fails in the next one.
  if (request.frames && format != OutputFormat::kWebp) {
    error = what + ": --frames makes an animated WebP; name the output .webp";
    return false;
  }
  if (!request.frames && format == OutputFormat::kWebp) {
    error = what + ": a WebP output is a replay of the drawing; give --frames N (or name "
                   "the output .png)";
    return false;
  }
  return true;
}

std::string OutputBeside(const std::string& input, OutputFormat format) {
  const size_t slash = input.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = input.find_last_of('.');
  // The same dot rule as ExtensionOf: "a.b/pic" becomes "a.b/pic.png" rather than "a.png", and
  // ".nap" becomes ".nap.png".
  const std::string stem = dot == std::string::npos || dot <= start ? input : input.substr(0, dot);
  return stem + FormatExtension(format);
}

std::string BatchOutputName(const std::string& relative, OutputFormat format) {
  // Only the extension is added, so folders in relative are kept and the result can be opened
  // below OUTDIR.
  if (!HasNapName(relative)) return relative + FormatExtension(format);
  return OutputBeside(relative, format);
}

}  // namespace napcli
