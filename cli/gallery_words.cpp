/*
 * Turns the words left on a drawing's screen into plain text for a gallery page and supplies the
 * box and script that search it. Listening has to be set up before the drawing is loaded, and the
 * words are taken from it afterwards. The search ignores case because the page's words are lowered
 * here and the script lowers what is typed.
 */
#include "cli/gallery_words.h"

#include <cctype>

#include "cli/page_text.h"
#include "cli/reading_option.h"

namespace napcli {

namespace {

constexpr size_t kAltCharacters = 300;
constexpr size_t kCaptionCharacters = 160;

// At most n bytes of UTF-8 text, cut before a character, with "…" when cut.
std::string Shortened(const std::string& text, size_t n) {
  if (text.size() <= n) return text;
  // With n = 160 and a two-byte character at bytes 159 and 160, text[160] is a continuation byte,
  // so end steps back to 159 and the character is dropped whole.
  size_t end = n;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "\xE2\x80\xA6";
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void ListenForGalleryWords(Drawing& drawing) { ListenForText(drawing); }

GalleryWords WordsOfGalleryDrawing(const Drawing& drawing) {
  const TextScreen screen = ScreenOfDrawing(drawing);
  GalleryWords words;
  words.title = screen.Title();
  for (const TextRow& row : screen.rows) {
    if (row.line.empty()) continue;
    // The space goes in only before a later row: "A", "", "B" give "A B".
    if (!words.text.empty()) words.text += ' ';
    words.text += row.line;
  }
  return words;
}

std::string SearchWords(const GalleryWords& words, const std::string& name) {
  return Lower(name + " " + words.text);
}

// The name counts toward the limit, so a long one leaves less room for words; without words it is
// returned uncut.
std::string AltText(const GalleryWords& words, const std::string& name) {
  return words.text.empty() ? name : Shortened(name + ": " + words.text, kAltCharacters);
}

std::string CaptionWords(const GalleryWords& words) {
  return Shortened(words.text, kCaptionCharacters);
}

std::string SearchBoxHtml() {
  return R"PAGE(<style>
#search { font: inherit; width: min(32em, 100%); padding: .3em .5em; margin: 0 0 1.2em;
          background: #222; color: #eee; border: 1px solid #555; }
figcaption .words { color: #bbb; display: block; font-size: .9em; }
figure[hidden] { display: none; }
</style>
<p><input id="search" type="search" placeholder="Find pages by their words" aria-label="Find pages by their words" autocomplete="off"> <span id="found"></span></p>
)PAGE";
}

// Has to come after the figures in the page, since it collects them once as it runs. An empty box
// yields no terms, which every figure satisfies, so all stay visible.
std::string SearchScript() {
  return R"PAGE(<script>
// As one types: a figure stays when its words and name hold every word typed (any case).
(function () {
  var box = document.getElementById("search");
  var found = document.getElementById("found");
  var figures = document.querySelectorAll("figure");
  function filter() {
    var terms = box.value.toLowerCase().split(/\s+/).filter(function (t) { return t; });
    var shown = 0;
    figures.forEach(function (figure) {
      var words = figure.getAttribute("data-words") || "";
      var keep = terms.every(function (t) { return words.indexOf(t) >= 0; });
      figure.hidden = !keep;
      if (keep) shown++;
    });
    found.textContent = terms.length ? shown + " of " + figures.length + " pages" : "";
  }
  box.addEventListener("input", filter);
  filter();
})();
</script>
)PAGE";
}

}  // namespace napcli
