// `nap gallery DIR -o OUTDIR`: a thumbnail of every picture (thumbs/ below OUTDIR, keeping
// relative paths) and one static index.html that works from the file system: no outside
// scripts or styles. Its inline script marks each thumbnail that loaded (data-loaded="yes")
// and counts them, which is what the browser check of the test suite reads.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/host_load.h"
#include "cli/info_summary.h"
#include "cli/input_walk.h"
#include "cli/out_tree.h"
#include "cli/progress.h"
#include "cli/render_png.h"

namespace napcli {

namespace {

struct GalleryItem {
  InputPicture input;
  std::string thumb;        // below OUTDIR
  bool ok = false;
  std::string error;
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

void MakeItem(GalleryItem& item, int rootFd, int32_t thumbSide, bool stretch,
              Progress& progress) {
  struct stat st {};
  if (::stat(item.input.path.c_str(), &st) == 0) item.bytes = st.st_size;
  Drawing drawing;
  PictureQuery query;
  query.width = kAutoRenderSide;
  query.height = stretch ? kAutoRenderSide * 3 / 4 : kAutoRenderSide;
  query.sizeMode = stretch ? 1 : kAdjustingSizeMode;
  query.drawing = drawing.get();
  PictureInfo info{};
  if (!drawing.Init(item.error) || !QueryPicture(item.input.path, query, info, item.error)) {
    progress.Failed(item.input.path, item.error);
    return;
  }
  item.width = info.width;
  item.height = info.height;
  item.objects = drawing.ObjectCount();

  FolderRef folder;
  std::string name;
  RenderOptions options;
  options.fitSide = thumbSide;
  options.smooth = true;   // thumbnails are small: anti-aliasing keeps thin lines visible
  options.stretch = stretch;
  if (!OpenOutputParent(rootFd, item.thumb, folder, name, item.error) ||
      !RenderPng(item.input.path, folder.fd(), name, options, /*replace=*/true,
                 item.thumbWidth, item.thumbHeight, item.error)) {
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
figcaption { margin-top: .4em; word-break: break-all; }
figcaption .name { color: #fff; display: block; }
figcaption .facts { color: #999; font-size: .9em; }
.error { color: #f77; min-height: 4em; display: flex; align-items: center; }
</style>
</head>
<body>
)PAGE";

constexpr const char* kScript = R"PAGE(<script>
// Marks each thumbnail that the browser could show (naturalWidth > 0) and counts them.
(function () {
  var images = document.querySelectorAll("figure img");
  var shown = 0, settled = 0;
  function report() {
    document.getElementById("status").textContent =
        shown + " of " + images.length + " thumbnails shown" +
        (settled < images.length ? " (loading)" : "");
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
  images.forEach(function (img) {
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

std::string PageText(const std::string& title, const std::vector<GalleryItem>& items,
                     int32_t thumbSide, size_t failed) {
  std::string page = kPageHead + Html(title);
  std::string style = kStyle;
  style.replace(style.find("@THUMB@"), 7, std::to_string(thumbSide < 120 ? 120 : thumbSide));
  page += style;
  page += "<h1>" + Html(title) + "</h1>\n<p id=\"summary\">" + std::to_string(items.size()) +
          " pictures, " + std::to_string(failed) + " could not be read</p>\n";
  page += "<p id=\"status\">thumbnails not checked (scripts off)</p>\n<main>\n";
  for (const GalleryItem& item : items) {
    if (item.ok) {
      const std::string url = UrlPath(item.thumb);
      page += "<figure class=\"picture\">\n  <a href=\"" + url + "\"><img src=\"" + url +
              "\" width=\"" + std::to_string(item.thumbWidth) + "\" height=\"" +
              std::to_string(item.thumbHeight) + "\" alt=\"" + Html(item.input.relative) +
              "\"></a>\n";
    } else {
      page += "<figure class=\"picture failed\">\n  <div class=\"error\">" + Html(item.error) +
              "</div>\n";
    }
    page += "  <figcaption><span class=\"name\">" + Html(item.input.relative) +
            "</span><span class=\"facts\">";
    if (item.ok) {
      page += std::to_string(item.width) + " &times; " + std::to_string(item.height) +
              " px &middot; " + std::to_string(item.objects) +
              (item.objects == 1 ? " object" : " objects");
      if (item.bytes >= 0) page += " &middot; " + Bytes(item.bytes);
    } else {
      page += "error";
    }
    page += "</span></figcaption>\n</figure>\n";
  }
  page += "</main>\n";
  page += kScript;
  return page;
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
  if (!StartBatch({command.folder}, command.recursive, command.outDir, inputs, root, problems)) {
    return kExitFailed;
  }
  std::vector<GalleryItem> items(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    items[i].input = inputs[i];
    items[i].thumb = "thumbs/" + WithExtension(inputs[i].relative, ".png");
  }
  Progress progress(items.size(), command.quiet);
  RunParallel(items.size(), command.jobs,
              [&](size_t i) {
    MakeItem(items[i], root.fd(), command.thumbSide, command.screen.stretch, progress);
  });
  progress.Finish();

  std::string title = command.folder;
  while (title.size() > 1 && title.back() == '/') title.pop_back();
  const std::string page = PageText(title, items, command.thumbSide, progress.failed());
  OutputFile output;
  std::string error;
  if (!output.Open(root.fd(), "index.html", error) ||
      std::fwrite(page.data(), 1, page.size(), output.stream()) != page.size() ||
      !output.Commit(/*replace=*/true, error)) {
    ReportError(command.outDir + "/index.html", error.empty() ? "cannot write" : error);
    return kExitFailed;
  }
  std::printf("gallery of %zu pictures (%zu failed) in %.2f s: %s/index.html\n", items.size(),
              progress.failed(), progress.elapsedSeconds(), command.outDir.c_str());
  return progress.failed() > 0 || problems > 0 ? kExitFailed : kExitOk;
}

}  // namespace napcli
