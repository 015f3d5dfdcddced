// The words a screen shows: the characters the filter reported (platform/vextrel_text.h), or
// the text objects of the compatible reading, played onto a screen (a character replaces the
// one in its field, a clear removes those in its area, a scroll moves the kept ones), then
// read in order: rows top to bottom, each row's runs left to right.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/host_load.h"
#include "platform/vextrel_text.h"

namespace napcli {

// How a character looks: its set, ink, field and direction.
struct TextLook {
  int32_t set = kTextSetPrimary;
  uint32_t color = 0;    // colour word
  double width = 0;      // the character field, units
  double height = 0;
  int32_t path = 0;
  int32_t rotation = 0;  // quarter turns
};

// One character on the screen. Units as the drawing's (x right, y up).
struct ScreenCharacter {
  std::string utf8;      // the character (a JIS pair decoded; a combining accent after it)
  TextLook look;
  uint32_t flags = 0;    // kTextFlag*
  int32_t objects = 0;   // objects drawn once it was
  double box[4] = {};    // left, bottom, right, top
  bool space = false;    // a blank: it clears its field and separates words
};

// Characters of one look that follow each other on a row.
struct TextRun {
  std::string text;      // UTF-8; mosaic runs as sextants, DRCS as U+FFFC
  TextLook look;         // its first character's (the set primary when any is)
  int32_t characters = 0;
  int32_t objects = 0;   // objects drawn once its first character was
  double box[4] = {};    // units: left, bottom, right, top
};

struct TextRow {
  std::vector<TextRun> runs;
  std::string line;      // the words of its text runs, one space between runs
};

// The screen's words at one moment.
struct TextScreen {
  std::vector<TextRow> rows;
  // Every row's line that has words, LF after each.
  std::string Text() const;
  // The first row with words (a page's title), empty when there is none.
  std::string Title() const;
  size_t RunCount() const;
};

// The set's name in JSON: "primary", "supplementary", "mosaic", "drcs", "jis", "other".
const char* TextSetName(int32_t set);
// True for the sets that are markers, not words (mosaic, DRCS).
bool IsMarkerSet(int32_t set);

// The characters the drawing's reports leave on the screen after the first `objects` objects
// (all when negative). JIS bytes pair into the kanji they code.
std::vector<ScreenCharacter> PlayReports(const Drawing& drawing, int32_t objects);

// The characters of the compatible reading's text objects (each line of a text object one
// character a cell, cells 0.6 of the height wide), among the first `objects` objects.
std::vector<ScreenCharacter> TextObjectCharacters(const Drawing& drawing, int32_t objects);

// The characters read in order.
TextScreen ReadScreen(std::vector<ScreenCharacter> characters);

}  // namespace napcli
