// `nap gallery DIR -o OUTDIR`: a thumbnail of every picture (thumbs/ below OUTDIR, keeping
// relative paths), the picture as `nap render` makes it (pictures/, which each thumbnail links
// to: the same compact PNG, at --size, --background and --smooth as render takes them) and
// one static index.html that works from the file system: no outside scripts or styles. Its
// inline script marks each thumbnail that loaded (data-loaded="yes") and each link whose
// full-size picture loads (data-linked="yes"), says in the status line how many pictures show,
// and keeps the counts in the line's data-shown, data-distinct and data-linked, which is what
// the browser check of the test suite reads.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/color_arg.h"
#include "cli/commands.h"
#include "cli/drawing_layers.h"
#include "cli/gallery_words.h"
#include "cli/host_load.h"
#include "cli/info_summary.h"
#include "cli/findings.h"
#include "cli/input_walk.h"
#include "cli/out_tree.h"
#include "cli/output_name.h"
#include "cli/plausible.h"
#include "cli/progress.h"
#include "cli/render_png.h"

namespace napcli {

namespace {

struct GalleryItem {
  InputPicture input;
  std::string thumb;        // below OUTDIR
  std::string full;         // below OUTDIR: the picture at its render size
  bool ok = false;
  std::string error;
  std::vector<std::string> warnings;
  int32_t width = 0;        // of the full-size picture, as written
  int32_t height = 0;
  int32_t thumbWidth = 0;
  int32_t thumbHeight = 0;
  int32_t objects = 0;
  long long bytes = -1;
  bool faults = false;      // error-class findings (nap check): the figure is marked
  GalleryWords words;       // for the caption, the alt text and the search
};

std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// A relative URL of a relative path: every byte but unreserved ones and '/' percent-encoded.
std::string UrlPath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~' || c == '/') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string Bytes(long long bytes) {
  char buffer[32];
  if (bytes < 0) return "";
  if (bytes < 1024) {
    std::snprintf(buffer, sizeof(buffer), "%lld bytes", bytes);
  } else {
    std::snprintf(buffer, sizeof(buffer), "%.1f KB", bytes / 1024.0);
  }
  return buffer;
}

// The objects of the picture (a vector load, whose result gives the warnings).
bool DescribeItem(GalleryItem& item, const PictureSource& source) {
  Drawing drawing;
  int32_t result = 0;
  if (!drawing.Init(item.error)) return false;
  ListenForGalleryWords(drawing);
  VerdictScope verdicts;   // a page with error-class findings is marked with its warnings
  const bool loaded = VectorLoad(source, drawing, result, item.error);
  item.faults = verdicts.Finish(source, item.warnings) > 0;
  if (!loaded) {
    item.warnings.push_back("the drawing stops early: " + item.error);
    item.error.clear();
  }
  item.objects = drawing.ObjectCount();
  item.words = WordsOfGalleryDrawing(drawing);
  if (item.objects == 0) item.warnings.push_back("no drawing objects");
  for (const std::string& limit : LimitsMet(drawing)) item.warnings.push_back("limit met: " + limit);
  return true;
}

bool RenderInto(int rootFd, const std::string& relative, const PictureSource& source,
                const RenderOptions& options, int32_t& width, int32_t& height,
                std::string& error) {
  FolderRef folder;
  std::string name;
  return OpenOutputParent(rootFd, relative, folder, name, error) &&
         RenderPng(source, folder.fd(), name, options, /*replace=*/true, width, height, error);
}

// How the gallery paints its two pictures of each page.
struct GalleryLook {
  RenderOptions thumb;
  RenderOptions full;
};

// The full-size picture as `nap render` paints it with the same options; the thumbnail at
// thumbSide, always anti-aliased (it is small: smoothing keeps thin lines visible).
GalleryLook LookOf(const GalleryCommand& command, uint32_t background) {
  GalleryLook look;
  look.full.width = command.size.given ? command.size.width : 0;
  look.full.height = command.size.given ? command.size.height : 0;
  look.full.smooth = command.smooth;
  look.full.stretch = command.screen.stretch;
  look.full.background = background;
  look.thumb.fitSide = command.thumbSide;
  look.thumb.smooth = true;
  look.thumb.stretch = command.screen.stretch;
  look.thumb.background = background;
  return look;
}

void MakeItem(GalleryItem& item, int rootFd, const GalleryLook& look, bool force,
              Progress& progress) {
  struct stat st {};
  if (::stat(item.input.path.c_str(), &st) == 0) item.bytes = st.st_size;
  PictureSource source;
  if (!ReadPicture(item.input.path, force, source, item.warnings, item.error) ||
      !DescribeItem(item, source)) {
    progress.Failed(item.input.path, item.error);
    return;
  }
  if (!RenderInto(rootFd, item.thumb, source, look.thumb, item.thumbWidth, item.thumbHeight,
                  item.error) ||
      !RenderInto(rootFd, item.full, source, look.full, item.width, item.height, item.error)) {
    progress.Failed(item.input.path, item.error);
    return;
  }
  item.ok = true;
  progress.Warned(item.input.path, item.warnings);   // as every command gives them
  progress.Converted(item.input.path, item.thumb);
}

constexpr const char* kPageHead = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)PAGE";

constexpr const char* kStyle = R"PAGE(</title>
<style>
body { background: #111; color: #ddd; font: 14px/1.4 "DejaVu Sans", sans-serif; margin: 1.5em; }
h1 { font-size: 1.4em; margin: 0 0 .2em; }
#status { color: #999; margin: 0 0 1.2em; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(@THUMB@px, 1fr)); gap: 1em; }
figure { margin: 0; background: #1c1c1c; border: 1px solid #333; padding: .5em; }
figure img { display: block; max-width: 100%; height: auto; background: #000; image-rendering: auto; }
figure[data-loaded="no"] img { outline: 2px solid #a33; }
figcaption { margin-top: .4em; overflow-wrap: break-word; }
figcaption .name { color: #fff; display: block; }
figcaption .facts { color: #999; font-size: .9em; }
figcaption .warning { color: #eb5; display: block; font-size: .9em; }
figure.faults { border-color: #a63; }
.error { color: #f77; min-height: 4em; display: flex; align-items: center; }
</style>
</head>
<body>
)PAGE";

constexpr const char* kScript = R"PAGE(<script>
// Marks each thumbnail that the browser could show (naturalWidth > 0) and each link whose
// full-size picture loads; the status line says what a visitor needs to know, and keeps the
// counts (and the distinct thumbnail addresses) in its data attributes.
(function () {
  var images = document.querySelectorAll("figure img");
  var shown = 0, settled = 0, linked = 0, linksSettled = 0, sources = {};
  images.forEach(function (img) { sources[img.src] = true; });
  var distinct = Object.keys(sources).length;
  function plural(n, one, many) { return n + " " + (n === 1 ? one : many); }
  function report() {
    var status = document.getElementById("status");
    var total = images.length;
    var text;
    if (settled < total || linksSettled < total) {
      text = "Loading pictures: " + settled + " of " + total + "…";
    } else if (shown === total && linked === total) {
      var all = total === 1 ? "The picture is" : "All " + total + " pictures are";
      text = total === 0 ? "" : all + " here; click a thumbnail for the full-size picture.";
    } else {
      var missing = total - shown, unlinked = total - linked;
      text = shown + " of " + total + " pictures shown" +
          (missing > 0 ? "; " + plural(missing, "thumbnail is", "thumbnails are") +
              " missing (outlined in red)" : "") +
          (unlinked > 0 ? "; " + plural(unlinked, "full-size picture is",
                                        "full-size pictures are") + " missing" : "") +
          ". Make the gallery again to replace them.";
    }
    status.textContent = text;
    status.setAttribute("data-shown", shown);
    status.setAttribute("data-distinct", distinct);
    status.setAttribute("data-linked", linked);
  }
  function settle(img) {
    var figure = img.closest("figure");
    if (figure.hasAttribute("data-loaded")) return;
    var ok = img.naturalWidth > 0;
    figure.setAttribute("data-loaded", ok ? "yes" : "no");
    if (ok) shown++;
    settled++;
    report();
  }
  function checkLink(img) {
    var figure = img.closest("figure");
    var link = img.closest("a");
    var full = new Image();
    function done(ok) {
      if (figure.hasAttribute("data-linked")) return;
      figure.setAttribute("data-linked", ok ? "yes" : "no");
      if (ok) linked++;
      linksSettled++;
      report();
    }
    full.addEventListener("load", function () { done(full.naturalWidth > 0); });
    full.addEventListener("error", function () { done(false); });
    full.src = link ? link.href : "";
  }
  images.forEach(function (img) {
    checkLink(img);
    if (img.complete) { settle(img); return; }
    img.addEventListener("load", function () { settle(img); });
    img.addEventListener("error", function () { settle(img); });
  });
  report();
})();
</script>
</body>
</html>
)PAGE";

// HTML of a file name with break opportunities after '_', '-', '.' and '/', so that a long
// name wraps between its parts and never in the middle of one.
std::string HtmlName(const std::string& name) {
  std::string out;
  for (char c : name) {
    out += Html(std::string(1, c));
    if (c == '_' || c == '-' || c == '.' || c == '/') out += "<wbr>";
  }
  return out;
}

std::string Counted(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string FigureText(const GalleryItem& item) {
  std::string page;
  if (item.ok) {
    page += std::string("<figure class=\"picture") + (item.faults ? " faults" : "") +
            "\" data-words=\"" + Html(SearchWords(item.words, item.input.relative)) +
            "\">\n  <a href=\"" + UrlPath(item.full) + "\"><img src=\"" +
            UrlPath(item.thumb) + "\" width=\"" + std::to_string(item.thumbWidth) +
            "\" height=\"" + std::to_string(item.thumbHeight) + "\" alt=\"" +
            Html(AltText(item.words, item.input.relative)) + "\"></a>\n";
  } else {
    page += "<figure class=\"picture failed\" data-words=\"" +
            Html(SearchWords({}, item.input.relative)) + "\">\n  <div class=\"error\">" + Html(item.error) +
            "</div>\n";
  }
  page += "  <figcaption data-valid=\"" + std::string(item.ok ? "yes" : "no") +
          "\"><span class=\"name\">" + HtmlName(item.input.relative) +
          "</span><span class=\"facts\">";
  if (item.ok) {
    page += std::to_string(item.width) + "&nbsp;&times;&nbsp;" + std::to_string(item.height) +
            "&nbsp;px &middot; " + std::to_string(item.objects) +
            (item.objects == 1 ? "&nbsp;object" : "&nbsp;objects");
    if (item.bytes >= 0) page += " &middot; " + Bytes(item.bytes);
  } else {
    page += "error";
  }
  page += "</span>";
  if (!item.words.text.empty()) {
    page += "<span class=\"words\">" + Html(CaptionWords(item.words)) + "</span>";
  }
  for (const std::string& warning : item.warnings) {
    page += "<span class=\"warning\">" + Html(warning) + "</span>";
  }
  page += "</figcaption>\n</figure>\n";
  return page;
}

std::string PageText(const std::string& title, const std::vector<GalleryItem>& items,
                     int32_t thumbSide, size_t failed) {
  std::string page = kPageHead + Html(title);
  std::string style = kStyle;
  style.replace(style.find("@THUMB@"), 7, std::to_string(thumbSide < 120 ? 120 : thumbSide));
  page += style;
  page += "<h1>" + Html(title) + "</h1>\n<p id=\"summary\">" +
          Counted(items.size(), "picture", "pictures") + ", " + std::to_string(failed) +
          " could not be read</p>\n";
  page += "<p id=\"status\"></p>\n";
  page += SearchBoxHtml();
  page += "<main>\n";
  for (const GalleryItem& item : items) page += FigureText(item);
  page += "</main>\n";
  page += SearchScript();
  page += kScript;
  return page;
}

// Thumbnail and full-size names below thumbs/ and pictures/, one per picture: names whose
// plain output would be shared, also only by letter case (a.nap, a.NAP, A.nap), all keep their
// own extension (a.nap.png, a.NAP.png, A.nap.png).
void AssignOutputs(std::vector<GalleryItem>& items) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::map<std::string, int> plainUses;
  for (const GalleryItem& item : items) {
    ++plainUses[lower(BatchOutputName(item.input.relative, OutputFormat::kPng))];
  }
  std::set<std::string> taken;
  for (GalleryItem& item : items) {
    std::string name = BatchOutputName(item.input.relative, OutputFormat::kPng);
    if (plainUses[lower(name)] > 1) name = item.input.relative + ".png";
    for (int n = 2; taken.count(name) != 0; ++n) {
      name = item.input.relative + "-" + std::to_string(n) + ".png";
    }
    taken.insert(name);
    item.thumb = "thumbs/" + name;
    item.full = "pictures/" + name;
  }
}

// Removes the PNG files below OUTDIR/thumbs and OUTDIR/pictures that this run did not write,
// so that a folder made again shows no picture that is gone.
void RemoveStale(const std::string& outDir, const std::vector<GalleryItem>& items) {
  namespace fs = std::filesystem;
  std::set<std::string> written;
  for (const GalleryItem& item : items) {
    written.insert(item.thumb);
    written.insert(item.full);
  }
  for (const char* part : {"thumbs", "pictures"}) {
    std::error_code ec;
    const fs::path base = fs::path(outDir) / part;
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeEc;
      if (!it->is_regular_file(typeEc) || it->path().extension() != ".png") continue;
      const std::string relative = it->path().lexically_relative(outDir).generic_string();
      if (written.count(relative) == 0) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) fs::remove(path, ec);
  }
}

// The heading: the folder's own name, not the path as typed (which may be a local absolute
// path in a page meant for sharing).
std::string FolderTitle(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  std::string name = canonical.filename().string();
  return name.empty() ? std::string("/") : name;
}

}  // namespace

int RunGallery(const GalleryCommand& command) {
  uint32_t background = 0;
  std::string colorError;
  if (!command.background.empty() && !ParseColor(command.background, background, colorError)) {
    ReportError("", colorError);
    return kExitUsage;
  }
  struct stat st {};
  if (::stat(command.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    ReportError(command.folder, "not a folder");
    return kExitFailed;
  }
  std::vector<InputPicture> inputs;
  FolderRef root;
  size_t problems = 0;
  WalkOptions walk;
  walk.recursive = command.recursive;
  walk.anyName = command.anyName;
  if (!StartBatch({command.folder}, walk, command.outDir, inputs, root, problems)) {
    return kExitFailed;
  }
  std::vector<GalleryItem> items(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) items[i].input = inputs[i];
  AssignOutputs(items);
  const GalleryLook look = LookOf(command, background);
  Progress progress(items.size(), command.quiet);
  RunParallel(items.size(), command.jobs, [&](size_t i) {
    MakeItem(items[i], root.fd(), look, command.force, progress);
  });
  progress.Finish();
  RemoveStale(command.outDir, items);

  const std::string page =
      PageText(FolderTitle(command.folder), items, command.thumbSide, progress.failed());
  OutputFile output;
  std::string error;
  if (!output.Open(root.fd(), "index.html", error) ||
      std::fwrite(page.data(), 1, page.size(), output.stream()) != page.size() ||
      !output.Commit(/*replace=*/true, error)) {
    ReportError(command.outDir + "/index.html", error.empty() ? "cannot write" : error);
    return kExitFailed;
  }
  std::printf("gallery of %s (%zu failed) in %.2f s: %s/index.html\n",
              Counted(items.size(), "picture", "pictures").c_str(), progress.failed(),
              progress.elapsedSeconds(), command.outDir.c_str());
  return progress.failed() > 0 || problems > 0 ? kExitFailed : kExitOk;
}

}  // namespace napcli
