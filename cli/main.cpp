// nap: NAPLPS pictures (.nap) on the command line, through the filter's fltInfo and fltLoad.
#include <CLI/CLI.hpp>

#include <string>

#if defined(NAP_LEAK_TEARDOWN)
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif

#include "cli/cmd_check.h"
#include "cli/cmd_text.h"
#include "cli/commands.h"
#include "cli/completion.h"
#include "cli/folder_options.h"
#include "cli/output_file.h"
#include "cli/reading_option.h"
#include "cli/size_arg.h"
#include "cli/suggest.h"
#include "cli/version.h"

namespace {

using namespace napcli;

constexpr const char* kSizeHelp =
    "Picture size in pixels, WIDTHxHEIGHT (e.g. 640x500), or WIDTH alone for the picture's "
    "own aspect at that width. Without it a render keeps the picture's own aspect inside "
    "1024x1024 (1024x800 for a usual page). The size limit: at most 32767 pixels a side and "
    "268435456 pixels in all (16384x16384, 32767x8192); a larger size is refused (exit 2) "
    "before any file is read.";
constexpr const char* kScaleHelp =
    "Size as F times the default, 0.001 to 32 (0.5 gives 512x400 for a usual page); not "
    "with --size";
constexpr const char* kBackgroundHelp =
    "Colour of the page behind the drawing: #rrggbb, #rgb, black, white or gray "
    "(default: black, as the filter paints it)";

constexpr const char* kFilesHelp =
    "NAPLPS files, read by their content whatever their name, or folders of .nap files; '-' "
    "for standard input";
constexpr const char* kInputsHelp =
    "NAPLPS files (any name), or folders of .nap files; '-' for standard input";
// --any-name of a command whose outputs end in extension (".png", ".svg").
std::string AnyNameHelp(const std::string& extension) {
  return "Folders give every regular file, not only those named *.nap (a name that is not "
         "*.nap keeps it and gets the output's extension added: X.LDR_478 gives X.LDR_478" +
         extension + ")";
}
constexpr const char* kFormatHelp =
    "png, webp (needs --frames) or svg: the output format, for standard output or a name "
    "without a known extension (default: from the output name, else png; webp with --frames)";

// --stretch and --dac on a command that paints.
void AddScreenOptions(CLI::App* command, ScreenOption& screen) {
  command->add_flag("--stretch", screen.stretch,
                    "The period screen: the page (the unit screen's width and 25/32 of its "
                    "height) fills the whole picture with non-square pixels, as on a 640x480 "
                    "screen; a picture without a given height is 4:3");
  command->add_option("--dac", screen.dacBits,
                      "Show colours through a colour register of BITS bits a channel, as a "
                      "period screen did (6: a VGA DAC); 8 shows them as they are")
      ->option_text("BITS")
      ->check(CLI::Range(1, 8));
}

// --palette-bits on a command that paints.
void AddPaletteOption(CLI::App* command, ReadingOption& option) {
  command->add_option("--palette-bits", option.paletteBits,
                      "The faithful reading's colour map has 2^N entries (4 to 8): a map entry "
                      "is the top N bits of SELECT COLOR's value. Default: NAP_PALETTE_BITS "
                      "when set, else 4 (16 entries, as a VGA screen held); Prodigy pages keep "
                      "their sixteen colours")
      ->option_text("N")
      ->check(CLI::Range(4, 8));
}

// --reading and --profile, which every command takes.
void AddReadingOptions(CLI::App* command, ReadingOption& option) {
  command
      ->add_option("--reading", option.reading,
                   "How to read NAPLPS: faithful (the standard, as period terminals drew it) "
                   "or compatible (the filter's own reading, as hosts get it by default). "
                   "Default: NAP_READING when set, else faithful")
      ->option_text("faithful|compatible")   // the words completion offers
      ->check(CLI::IsMember({"faithful", "compatible"}));
  command
      ->add_option("--profile", option.profile,
                   "The reception system a page was made for, in the faithful reading: "
                   "plain (NAPLPS alone, as a terminal of the standard draws it), or prodigy "
                   "(a fixed 16-colour palette that ignores palette loads; a Prodigy object "
                   "or element recipe is read for its NAPLPS only); standard, plain's old "
                   "name, is taken too. Default: NAP_PROFILE when set, else guessed from the "
                   "page's opening bytes")
      ->option_text("plain|prodigy")
      ->check(CLI::IsMember({"plain", "prodigy", "standard"}));
}

// The string given to --size, checked once parsing is done so the message names the size;
// a size to paint at (limited) keeps to the size limit, checked before any file is read.
bool TakeSize(const std::string& text, SizeOption& size, bool limited = true) {
  if (text.empty()) return true;
  std::string error;
  if (!ParseSize(text, size.width, size.height, error) ||
      (limited && !CheckSizeLimit(size.width, size.height, error))) {
    ReportError("", error.rfind("--size", 0) == 0 ? error : "--size " + error);
    return false;
  }
  size.given = true;
  return true;
}

// "info, objects, render, ...": the registered commands, for a line that names none.
std::string CommandList(const CLI::App& app) {
  std::string list;
  for (const std::string& name : CommandNames(app)) list += (list.empty() ? "" : ", ") + name;
  return list;
}

int Run(int argc, char** argv) {
  CLI::App app{
      "nap reads NAPLPS pictures (.nap files: Telidon, videotex and BBS art) and turns them "
      "into PNG, SVG or animated WebP files, galleries, object lists and summaries.\n"
      "Exit status: 0 when every picture went well, 1 when one failed, 2 for a wrong command "
      "line. Errors go to standard error as 'nap: FILE: what went wrong'.",
      "nap"};
  app.require_subcommand(1);
  app.set_version_flag("--version", VersionLine());
  app.footer("Run 'nap help COMMAND' (or 'nap COMMAND --help') for the options of one command.");

  InfoCommand info;
  std::string infoSize;
  CLI::App* infoCmd = app.add_subcommand(
      "info", "Describe pictures: the size that render makes (or the filter's answer for "
              "--size), object counts by kind, colours used, text runs and warnings. The "
              "JSON schema of --json is info.schema.json in /usr/share/nap/schema (where the "
              "package puts it; PREFIX/share/nap/schema for another install, docs/schema in "
              "the sources).");
  infoCmd->add_option("FILE", info.files, kFilesHelp)->required();
  infoCmd->add_option("--size", infoSize,
                      "Requested size WIDTHxHEIGHT (default: the size that render makes, "
                      "1024x800 for a usual page)")
      ->option_text("WxH");
  infoCmd->add_option("--size-mode", info.sizeMode,
                      "With --size WxH: 1 reports the requested size as it is (default); any "
                      "other value lets the drawing adjust it to its own aspect")
      ->capture_default_str();
  infoCmd->add_flag("--json", info.json, "One JSON object per file instead of text");
  // Plausibility.
  infoCmd->add_flag("--force", info.force, kForceReadHelp);
  AddFolderOptions(infoCmd, info.walk);

  ObjectsCommand objects;
  CLI::App* objectsCmd = app.add_subcommand(
      "objects",
      "List the pictures' drawing objects, one JSON object per line in drawing order: type "
      "(the object's type code), kind, pen {style, width, mode, color}, brush {fill, color} "
      "where the kind has one, and points, center/radius/start/sweep or "
      "position/text/alignment/height. Colours are #rrggbb; styles and fills are named. "
      "Coordinates, radii and text heights are in the drawing's own units (the whole-number "
      "units of the NAPLPS operands, before any scaling to pixels), angles in degrees, pen "
      "widths in pixels. With several FILEs, or a folder, each line starts with \"file\". The "
      "JSON schema is objects.schema.json in /usr/share/nap/schema (where the package puts "
      "it; PREFIX/share/nap/schema for another install, docs/schema in the sources).");
  objectsCmd->add_option("FILE", objects.files, kFilesHelp)->required();
  // Plausibility.
  objectsCmd->add_flag("--force", objects.force, kForceReadHelp);
  AddFolderOptions(objectsCmd, objects.walk);

  RenderCommand render;
  std::string renderSize;
  CLI::App* renderCmd = app.add_subcommand(
      "render",
      "Render pictures to PNG (or SVG). One file with -o OUT.png, '-o -' for standard output, "
      "or without -o beside the input (a.nap gives a.png); many files and folders with "
      "-d OUTDIR, which keeps their relative paths (a folder's pictures go below OUTDIR as "
      "they lie below that folder). With --frames N, an animated WebP that replays the "
      "drawing object by object. The format follows the output name's extension (.png, "
      ".webp, .svg) or --format; a name that says another format is refused.");
  renderCmd->add_option("INPUT", render.inputs, kInputsHelp)->required();
  renderCmd->add_option("-o,--output", render.output,
                        "Output file of a single picture (replaced atomically if it exists); "
                        "'-' for standard output");
  renderCmd->add_option("-d,--outdir", render.outDir,
                        "Output folder of a batch; outputs never land outside it");
  renderCmd->add_option("--size", renderSize, kSizeHelp)->option_text("WxH");
  renderCmd->add_flag("--smooth", render.smooth, "Anti-aliased painting");
  renderCmd->add_flag("-r,--recursive", render.recursive, "Descend into sub-folders");
  renderCmd->add_flag("-f,--force", render.force,
                      "Replace outputs that already exist in a batch (otherwise they are "
                      "kept and reported), and draw files that do not look like NAPLPS");
  renderCmd->add_option("-j,--jobs", render.jobs,
                        "Pictures loaded in parallel, 1 to 1024 (default: the CPUs nap may "
                        "run on)")
      ->option_text("N")
      ->check(CLI::Range(1, 1024));
  renderCmd->add_option("--frames", render.frames,
                        "Write an animated WebP of N frames: frame i shows the first "
                        "ceil(i*M/N) of the M objects, 100 ms a frame, the last held 2 s. "
                        "Without N (--frames at the end or before another option): a frame "
                        "per WAIT, held as WAIT says, and per screen clear (faithful reading)")
      ->expected(0, 1)
      ->default_str("-1")
      ->option_text("[N]")
      ->check(CLI::Validator(
          [](std::string& value) {
            // -1 is what --frames without N gives; a count is 1 to 100000
            const bool ok = value == "-1" || CLI::Range(1, 100000)(value).empty();
            return ok ? std::string() : "N is 1 to 100000, or none (a frame per WAIT)";
          },
          "[N in 1 - 100000]"));
  renderCmd->add_flag("-q,--quiet", render.quiet, "No progress display, only the summary");
  // Formats, standard streams and names.
  renderCmd->add_option("--format", render.format, kFormatHelp)->option_text("png|webp|svg");
  renderCmd->add_flag("--any-name", render.anyName, AnyNameHelp(".png"));
  // Size and page.
  renderCmd->add_option("--scale", render.scale, kScaleHelp)
      ->option_text("F")
      ->check(CLI::Range(0.001, 32.0));
  renderCmd->add_option("--background", render.background, kBackgroundHelp)
      ->option_text("COLOUR");

  RenderCommand svg;
  svg.svgCommand = true;
  std::string svgSize;
  CLI::App* svgCmd = app.add_subcommand(
      "svg", "Export pictures as SVG (sized in px): the drawing that the PNG render paints, "
             "as compact paths. One file with -o OUT.svg, '-o -' for standard output, or "
             "without -o beside the input; many files and folders with -d OUTDIR, as render.");
  svgCmd->add_option("FILE", svg.inputs, kInputsHelp)->required();
  svgCmd->add_option("-o,--output", svg.output,
                     "Output .svg file of a single picture; '-' for standard output");
  svgCmd->add_option("-d,--outdir", svg.outDir,
                     "Output folder of a batch; outputs never land outside it");
  svgCmd->add_option("--size", svgSize, kSizeHelp)->option_text("WxH");
  svgCmd->add_flag("-r,--recursive", svg.recursive, "Descend into sub-folders");
  svgCmd->add_flag("-f,--force", svg.force,
                   "Replace outputs that already exist in a batch, and draw files that do "
                   "not look like NAPLPS");
  svgCmd->add_option("-j,--jobs", svg.jobs,
                     "Pictures loaded in parallel, 1 to 1024 (default: the CPUs nap may run on)")
      ->option_text("N")
      ->check(CLI::Range(1, 1024));
  svgCmd->add_flag("-q,--quiet", svg.quiet, "No progress display, only the summary");
  svgCmd->add_flag("--any-name", svg.anyName, AnyNameHelp(".svg"));
  svgCmd->add_option("--scale", svg.scale, kScaleHelp)
      ->option_text("F")
      ->check(CLI::Range(0.001, 32.0));
  svgCmd->add_option("--background", svg.background, kBackgroundHelp)->option_text("COLOUR");
  svgCmd->add_flag("--smooth", svg.smooth,
                   "Anti-aliased edges (for viewing scaled); without it the SVG asks for crisp "
                   "edges, the pixels of nap render");

  GalleryCommand gallery;
  CLI::App* galleryCmd = app.add_subcommand(
      "gallery",
      "Make a gallery of a folder of pictures: a thumbnail of each, linked to the picture as "
      "render makes it, and one static index.html (no outside scripts; open it from the file "
      "system) with each picture's name, size, object count and any error.");
  galleryCmd->add_option("DIR", gallery.folder, "Folder of .nap files")->required();
  galleryCmd->add_option("-o,--output", gallery.outDir, "Output folder")->required();
  galleryCmd->add_option("--thumb", gallery.thumbSide,
                         "Longest side of a thumbnail in pixels, 16 to 4096 (default: 256)")
      ->option_text("N")
      ->check(CLI::Range(16, 4096));
  std::string gallerySize;
  galleryCmd->add_option("--size", gallerySize,
                         "Size of the full-size pictures, as render takes it (default: "
                         "render's, the picture's own aspect inside 1024x1024)")
      ->option_text("WxH");
  galleryCmd->add_flag("--smooth", gallery.smooth,
                       "Anti-aliased full-size pictures (larger RGB files; thumbnails are "
                       "always smooth)");
  galleryCmd->add_option("--background", gallery.background, kBackgroundHelp)
      ->option_text("COLOUR");
  galleryCmd->add_flag("-r,--recursive", gallery.recursive, "Descend into sub-folders");
  galleryCmd->add_option("-j,--jobs", gallery.jobs,
                         "Pictures loaded in parallel, 1 to 1024 (default: the CPUs nap "
                         "may run on)")
      ->option_text("N")
      ->check(CLI::Range(1, 1024));
  galleryCmd->add_flag("-q,--quiet", gallery.quiet, "No progress display");
  // Names and plausibility.
  galleryCmd->add_flag("--force", gallery.force, kForceReadHelp);
  galleryCmd->add_flag("--any-name", gallery.anyName, AnyNameHelp(".png"));

  CheckCommand check;
  CLI::App* checkCmd = AddCheckCommand(app, check);

  TextCommand text;
  CLI::App* textCmd = AddTextCommand(app, text);

  ReadingOption reading;
  for (CLI::App* command : {infoCmd, objectsCmd, renderCmd, svgCmd, galleryCmd, checkCmd, textCmd}) {
    AddReadingOptions(command, reading);
  }
  AddScreenOptions(renderCmd, render.screen);
  AddScreenOptions(svgCmd, svg.screen);
  AddScreenOptions(galleryCmd, gallery.screen);
  for (CLI::App* command : {renderCmd, svgCmd, galleryCmd}) AddPaletteOption(command, reading);

  if (IsCompletionRequest(argc, argv)) return WriteCompletion(app, argv[2]);
  if (argc >= 2 && std::string(argv[1]) == "help") return RunHelp(app, argc, argv);
  if (ReportUnknownCommand(app, argc, argv)) return kExitUsage;
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);   // --help, --version
    if (!ReportUnknownOption(app, argc, argv)) {
      ReportError("", argc < 2 ? "give a command: " + CommandList(app) : std::string(e.what()));
    }
    std::fputs("Run 'nap help' or 'nap help COMMAND' for the options.\n", stderr);
    return kExitUsage;
  }

  std::string readingError;
  if (!SettleReading(reading, readingError)) {   // before any command starts a worker thread
    ReportError("", readingError);
    return kExitUsage;
  }

  if (infoCmd->parsed()) {
    if (!TakeSize(infoSize, info.size, /*limited=*/false)) return kExitUsage;
    return RunInfo(info);
  }
  if (objectsCmd->parsed()) return RunObjects(objects);
  if (checkCmd->parsed()) return RunCheck(check);
  if (textCmd->parsed()) return RunText(text);
  // The screen goes to the kernel before any worker thread starts.
  const ScreenOption& screen = renderCmd->parsed() ? render.screen
                               : svgCmd->parsed()  ? svg.screen
                                                   : gallery.screen;
  std::string screenError;
  if (!UseScreen(screen, screenError)) {
    ReportError("", screenError);
    return kExitUsage;
  }
  if (renderCmd->parsed()) {
    if (!TakeSize(renderSize, render.size)) return kExitUsage;
    return RunRender(render);
  }
  if (svgCmd->parsed()) {
    if (!TakeSize(svgSize, svg.size)) return kExitUsage;
    return RunSvg(svg);
  }
  if (galleryCmd->parsed()) {
    if (!TakeSize(gallerySize, gallery.size)) return kExitUsage;
    return RunGallery(gallery);
  }
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  napcli::InstallInterruptCleanup();
  const int status = Run(argc, argv);
#if defined(NAP_LEAK_TEARDOWN)
  // Sanitizer builds: cairo's and fontconfig's process-wide caches go first, so that the
  // leak check at exit reports only what we lost.
  cairo_debug_reset_static_data();
  FcFini();
#endif
  return status;
}
