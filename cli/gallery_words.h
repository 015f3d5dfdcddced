// The words of a gallery's pages (`nap gallery`): each picture's caption and alt text from the
// words on its screen at the end, and a search box on the static page that hides, as one types,
// every thumbnail whose words and name lack what was typed (an inline script; no server).
#pragma once

#include <string>

#include "cli/host_load.h"

namespace napcli {

struct GalleryWords {
  std::string title;   // the first row of words
  std::string text;    // every row, one space between rows
};

// Before the load: the drawing keeps its words. After it: the words on its screen.
void ListenForGalleryWords(Drawing& drawing);
GalleryWords WordsOfGalleryDrawing(const Drawing& drawing);

// Plain text, for the page to escape: what the search reads (the words and the name, in lower
// case); the thumbnail's alt text (the name, then the words, within 300 bytes); the caption's
// words (within 160 bytes; empty without words).
std::string SearchWords(const GalleryWords& words, const std::string& name);
std::string AltText(const GalleryWords& words, const std::string& name);
std::string CaptionWords(const GalleryWords& words);

// The search box (after the heading), its style, and its script (before </body>).
std::string SearchBoxHtml();
std::string SearchScript();

}  // namespace napcli
