// `nap gallery DIR -o OUTDIR`: a thumbnail of every picture (thumbs/ below OUTDIR, keeping
// relative paths), the picture at its full render size (pictures/, which each thumbnail links
// to) and one static index.html that works from the file system: no outside
// scripts or styles. Its inline script marks each thumbnail that loaded (data-loaded="yes")
// and each link whose full-size picture loads (data-linked="yes") and counts them, which is
// what the browser check of the test suite reads.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/drawing_layers.h"
#include "cli/host_load.h"
#include "cli/info_summary.h"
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
  int32_t width = 0;        // at the default render size (1024 on the long side; 1024 x 768
                            // on a stretched screen)
  int32_t height = 0;
  int32_t thumbWidth = 0;
  int32_t thumbHeight = 0;
  int32_t objects = 0;
  long long bytes = -1;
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

// The size and the objects of the picture (a vector load, whose result gives the warnings).
bool DescribeItem(GalleryItem& item, const PictureSource& source, bool stretch) {
  PictureQuery query;
  query.width = kAutoRenderSide;
  query.height = stretch ? kAutoRenderSide * 3 / 4 : kAutoRenderSide;
  query.sizeMode = stretch ? 1 : kAdjustingSizeMode;
  PictureInfo info{};
  Drawing drawing;
  int32_t result = 0;
  if (!QueryPicture(source, query, info, item.error) || !drawing.Init(item.error)) return false;
  if (!VectorLoad(source, drawing, result, item.error)) {
    item.warnings.push_back("the drawing stops early: " + item.error);
    item.error.clear();
  }
  item.width = info.width;
  item.height = info.height;
  item.objects = drawing.ObjectCount();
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

void MakeItem(GalleryItem& item, int rootFd, int32_t thumbSide, bool force, bool stretch,
              Progress& progress) {
  struct stat st {};
  if (::stat(item.input.path.c_str(), &st) == 0) item.bytes = st.st_size;
  PictureSource source;
  if (!ReadPicture(item.input.path, force, source, item.warnings, item.error) ||
      !DescribeItem(item, source, stretch)) {
    progress.Failed(item.input.path, item.error);
    return;
  }
  RenderOptions thumbOptions;
  thumbOptions.fitSide = thumbSide;
  thumbOptions.smooth = true;   // thumbnails are small: anti-aliasing keeps thin lines visible
  thumbOptions.stretch = stretch;
  RenderOptions fullOptions;
  fullOptions.smooth = true;
  fullOptions.stretch = stretch;
  int32_t fullWidth = 0;
  int32_t fullHeight = 0;
  if (!RenderInto(rootFd, item.thumb, source, thumbOptions, item.thumbWidth, item.thumbHeight,
                  item.error) ||
      !RenderInto(rootFd, item.full, source, fullOptions, fullWidth, fullHeight, item.error)) {
    progress.Failed(item.input.path, item.error);
    return;
  }
  item.ok = true;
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
.error { color: #f77; min-height: 4em; display: flex; align-items: center; }
</style>
</head>
<body>
)PAGE";

constexpr const char* kScript = R"PAGE(<script>
// Marks each thumbnail that the browser could show (naturalWidth > 0) and each link whose
// full-size picture loads, and counts them and the distinct thumbnail addresses.
(function () {
  var images = document.querySelectorAll("figure img");
  var shown = 0, settled = 0, linked = 0, linksSettled = 0, sources = {};
  images.forEach(function (img) { sources[img.src] = true; });
  var distinct = Object.keys(sources).length;
  function report() {
    document.getElementById("status").textContent =
        shown + " of " + images.length + " thumbnails shown, " + distinct + " distinct, " +
        linked + " of " + images.length + " full-size pictures linked" +
        (settled < images.length || linksSettled < images.length ? " (loading)" : "");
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
    page += "<figure class=\"picture\">\n  <a href=\"" + UrlPath(item.full) + "\"><img src=\"" +
            UrlPath(item.thumb) + "\" width=\"" + std::to_string(item.thumbWidth) +
            "\" height=\"" + std::to_string(item.thumbHeight) + "\" alt=\"" +
            Html(item.input.relative) + "\"></a>\n";
  } else {
    page += "<figure class=\"picture failed\">\n  <div class=\"error\">" + Html(item.error) +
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
  page += "<p id=\"status\">thumbnails not checked (scripts off)</p>\n<main>\n";
  for (const GalleryItem& item : items) page += FigureText(item);
  page += "</main>\n";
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
  Progress progress(items.size(), command.quiet);
  RunParallel(items.size(), command.jobs, [&](size_t i) {
    MakeItem(items[i], root.fd(), command.thumbSide, command.force, command.screen.stretch,
             progress);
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
