#include "cli/text_screen.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "cli/text_utf.h"
#include "platform/object_records.h"
#include "kernels/vextrel/vextrel_host.h"

namespace napcli {

namespace {

constexpr double kCompatibleCellShare = 0.6;   // a compatible text cell's width per height

double CenterX(const double box[4]) { return (box[0] + box[2]) / 2; }
double CenterY(const double box[4]) { return (box[1] + box[3]) / 2; }

bool Inside(const double box[4], double x, double y) {
  return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3];
}

// The characters on the screen, found by where they start: a new character takes the place
// of one drawn at the same corner (to the unit), as a terminal's cell is written over.
class Screen {
 public:
  void Place(ScreenCharacter c) {
    const uint64_t key = KeyOf(c);
    const auto it = where_.find(key);
    if (it != where_.end()) {
      characters_[it->second] = std::move(c);
      return;
    }
    where_.emplace(key, characters_.size());
    characters_.push_back(std::move(c));
  }
  // A clear of the display: every character goes (those off it were never shown).
  void Clear() { *this = Screen(); }
  // The kept characters of the area move; those that leave it, and the rest of it, go.
  void Scroll(const TextEventRecord& r) {
    Keep([&r](ScreenCharacter& c) {
      if (!Inside(r.box, CenterX(c.box), CenterY(c.box))) return true;
      if ((c.flags & kTextFlagScrolls) == 0) return false;
      c.box[0] += r.x;
      c.box[2] += r.x;
      c.box[1] += r.y;
      c.box[3] += r.y;
      c.objects = std::max(c.objects, r.objects);   // drawn again after the area's clear
      return Inside(r.box, CenterX(c.box), CenterY(c.box));
    });
  }
  std::vector<ScreenCharacter> Take() { return std::move(characters_); }

 private:
  static uint64_t KeyOf(const ScreenCharacter& c) {
    const auto x = static_cast<uint32_t>(static_cast<int32_t>(std::lround(c.box[0])));
    const auto y = static_cast<uint32_t>(static_cast<int32_t>(std::lround(c.box[1])));
    return (uint64_t{x} << 32) | y;
  }
  template <class Keeps>
  void Keep(Keeps&& keeps) {
    Screen kept;
    for (ScreenCharacter& c : characters_) {
      if (keeps(c)) kept.Place(std::move(c));   // moved onto another: the later one shows
    }
    *this = std::move(kept);
  }

  std::vector<ScreenCharacter> characters_;
  std::unordered_map<uint64_t, size_t> where_;
};

// A JIS pair (two 7-bit bytes) as UTF-8, through EUC-JP; U+FFFD when it codes nothing.
class JisDecoder {
 public:
  ~JisDecoder() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  std::string Decode(int32_t lead, int32_t trail) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open("UTF-8", "EUC-JP");
    std::string out;
    if (cd_ != reinterpret_cast<iconv_t>(-1)) {
      char in[2] = {static_cast<char>(lead | 0x80), static_cast<char>(trail | 0x80)};
      char buffer[16];
      char* from = in;
      char* to = buffer;
      size_t inLeft = 2;
      size_t outLeft = sizeof buffer;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd_, &from, &inLeft, &to, &outLeft) != static_cast<size_t>(-1) && inLeft == 0) {
        out.assign(buffer, static_cast<size_t>(to - buffer));
      }
    }
    if (out.empty()) AppendUtf8(out, U'\uFFFD');
    return out;
  }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

ScreenCharacter FromRecord(const TextEventRecord& r) {
  ScreenCharacter c;
  if (r.codepoint != 0) AppendUtf8(c.utf8, static_cast<char32_t>(r.codepoint));
  if (r.mark != 0) AppendUtf8(c.utf8, static_cast<char32_t>(r.mark));
  if (c.utf8.empty()) AppendUtf8(c.utf8, U'\uFFFD');   // a box: a code of no character
  c.look = {r.set, r.color, r.width, r.height, r.path, r.rotation};
  c.flags = r.flags;
  c.objects = r.objects;
  std::copy(r.box, r.box + 4, c.box);
  c.space = r.codepoint == 0x20 || r.codepoint == 0xA0;
  return c;
}

// Runs break at a change of look or a gap of more than half a field; a blank joins any run.
bool Continues(const ScreenCharacter& last, const ScreenCharacter& c) {
  const double field = std::max(last.box[2] - last.box[0], 1e-9);
  const double gap = c.box[0] - last.box[2];
  if (gap > 0.5 * field || gap < -field || last.look.height != c.look.height) return false;
  if (last.space || c.space) return true;
  return IsMarkerSet(last.look.set) == IsMarkerSet(c.look.set) && last.look.color == c.look.color;
}

// The run of characters [first, end), blanks at both ends left out; false when all are blank.
bool MakeRun(const std::vector<const ScreenCharacter*>& row, size_t first, size_t end,
             TextRun& run) {
  while (first < end && row[first]->space) ++first;
  while (end > first && row[end - 1]->space) --end;
  if (first == end) return false;
  const ScreenCharacter& c = *row[first];
  run = TextRun{};
  run.look = c.look;
  run.objects = c.objects;
  std::copy(c.box, c.box + 4, run.box);
  for (size_t k = first; k < end; ++k) {
    const ScreenCharacter& d = *row[k];
    run.text += d.utf8;
    ++run.characters;
    run.box[0] = std::min(run.box[0], d.box[0]);
    run.box[1] = std::min(run.box[1], d.box[1]);
    run.box[2] = std::max(run.box[2], d.box[2]);
    run.box[3] = std::max(run.box[3], d.box[3]);
    run.objects = std::min(run.objects, d.objects);
    if (d.look.set == kTextSetPrimary) run.look.set = kTextSetPrimary;   // G2 letters among G0's
  }
  return true;
}

// A page draws a shadow as the same character again a little aside, in another colour or a
// little up or down: of a character and its copy within a third of a field, the later one
// drawn stays (a doubled letter of proportional text is in one colour on one line, and
// stays doubled). row: sorted left to right.
std::vector<const ScreenCharacter*> WithoutShadows(const std::vector<const ScreenCharacter*>& row) {
  std::vector<const ScreenCharacter*> kept;
  kept.reserve(row.size());
  for (const ScreenCharacter* c : row) {
    if (!kept.empty()) {
      const ScreenCharacter* last = kept.back();
      const double w = std::max(last->box[2] - last->box[0], 1e-9);
      const double h = std::max(last->box[3] - last->box[1], 1e-9);
      const double dy = std::fabs(c->box[1] - last->box[1]);
      if (!c->space && c->utf8 == last->utf8 && std::fabs(c->box[0] - last->box[0]) < w / 3 &&
          dy < h / 3 && (c->look.color != last->look.color || dy > 0)) {
        if (c->objects > last->objects) kept.back() = c;
        continue;
      }
    }
    kept.push_back(c);
  }
  return kept;
}

// The row's characters (sorted left to right) as runs.
std::vector<TextRun> RunsOf(const std::vector<const ScreenCharacter*>& row) {
  std::vector<TextRun> runs;
  size_t first = 0;
  for (size_t k = 1; k <= row.size(); ++k) {
    if (k < row.size() && Continues(*row[k - 1], *row[k])) continue;
    TextRun run;
    if (MakeRun(row, first, k, run)) runs.push_back(std::move(run));
    first = k;
  }
  return runs;
}

// Rows of upright characters: top to bottom by the fields' middles, each the characters whose
// middles lie within half a field of its first one's, read left to right.
std::vector<TextRow> ReadRows(const std::vector<ScreenCharacter>& characters) {
  std::vector<const ScreenCharacter*> order;
  order.reserve(characters.size());
  for (const ScreenCharacter& c : characters) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const ScreenCharacter* a, const ScreenCharacter* b) {
    return CenterY(a->box) > CenterY(b->box);
  });
  std::vector<TextRow> rows;
  for (size_t i = 0; i < order.size();) {
    const double middle = CenterY(order[i]->box);
    const double reach = 0.5 * std::max(order[i]->box[3] - order[i]->box[1], 1e-9);
    size_t j = i + 1;
    while (j < order.size() && middle - CenterY(order[j]->box) <= reach) ++j;
    std::vector<const ScreenCharacter*> row(order.begin() + static_cast<std::ptrdiff_t>(i),
                                            order.begin() + static_cast<std::ptrdiff_t>(j));
    std::stable_sort(row.begin(), row.end(), [](const ScreenCharacter* a, const ScreenCharacter* b) {
      return a->box[0] < b->box[0];
    });
    TextRow textRow;
    textRow.runs = RunsOf(WithoutShadows(row));
    for (const TextRun& run : textRow.runs) {
      if (IsMarkerSet(run.look.set)) continue;
      if (!textRow.line.empty()) textRow.line += ' ';
      textRow.line += run.text;
    }
    if (!textRow.runs.empty()) rows.push_back(std::move(textRow));
    i = j;
  }
  return rows;
}

// box (left, bottom, right, top) in the frame turned by quarter turns clockwise, where text
// of that rotation (counter-clockwise) reads left to right.
void TurnBox(double box[4], int32_t turns) {
  const double l = box[0];
  const double b = box[1];
  const double r = box[2];
  const double t = box[3];
  switch (turns & 3) {
    case 1: box[0] = b; box[1] = -r; box[2] = t; box[3] = -l; break;    // (x, y) -> (y, -x)
    case 2: box[0] = -r; box[1] = -t; box[2] = -l; box[3] = -b; break;  // (x, y) -> (-x, -y)
    case 3: box[0] = -t; box[1] = l; box[2] = -b; box[3] = r; break;    // (x, y) -> (-y, x)
    default: break;
  }
}

double TopOf(const TextRow& row) {
  double top = -1e300;
  for (const TextRun& run : row.runs) top = std::max(top, run.box[3]);
  return top;
}

}  // namespace

const char* TextSetName(int32_t set) {
  switch (set) {
    case kTextSetPrimary: return "primary";
    case kTextSetSupplementary: return "supplementary";
    case kTextSetMosaic: return "mosaic";
    case kTextSetDrcs: return "drcs";
    case kTextSetJis: return "jis";
    default: return "other";
  }
}

bool IsMarkerSet(int32_t set) { return set == kTextSetMosaic || set == kTextSetDrcs; }

std::string TextScreen::Text() const {
  std::string out;
  for (const TextRow& row : rows) {
    if (row.line.empty()) continue;
    out += row.line;
    out += '\n';
  }
  return out;
}

std::string TextScreen::Title() const {
  for (const TextRow& row : rows) {
    if (!row.line.empty()) return row.line;
  }
  return {};
}

size_t TextScreen::RunCount() const {
  size_t n = 0;
  for (const TextRow& row : rows) n += row.runs.size();
  return n;
}

std::vector<ScreenCharacter> PlayReports(const Drawing& drawing, int32_t objects) {
  Screen screen;
  JisDecoder jis;
  const int32_t count = VxTextCount(drawing.get());
  for (int32_t i = 0; i < count; ++i) {
    const TextEventRecord* r = VxTextAt(drawing.get(), i);
    if (r == nullptr || (objects >= 0 && r->objects > objects)) break;
    if (r->kind == kTextEventClear) {
      screen.Clear();
    } else if (r->kind == kTextEventScroll) {
      screen.Scroll(*r);
    } else if (r->kind == kTextEventCharacter && r->set == kTextSetJis && r->code > 0xFF) {
      // A JIS character is drawn in one field and reported once, its two bytes in one code.
      const int32_t lead = r->code >> 8;
      const int32_t trail = r->code & 0xFF;
      ScreenCharacter c = FromRecord(*r);
      c.utf8 = jis.Decode(lead, trail);
      c.space = lead == 0x21 && trail == 0x21;   // the ideographic space
      screen.Place(std::move(c));
    } else if (r->kind == kTextEventCharacter && r->set == kTextSetJis && r->code == 0x20) {
      ScreenCharacter c = FromRecord(*r);   // a space between JIS characters
      c.utf8 = " ";
      c.space = true;
      screen.Place(std::move(c));
    } else if (r->kind == kTextEventCharacter) {
      screen.Place(FromRecord(*r));
    }
  }
  return screen.Take();
}

std::vector<ScreenCharacter> TextObjectCharacters(const Drawing& drawing, int32_t objects) {
  Screen screen;
  const int32_t count = drawing.ObjectCount();
  for (int32_t i = 0; i < count && (objects < 0 || i < objects); ++i) {
    const auto* header = static_cast<const ObjectHeader*>(drawing.ObjectAt(i));
    if (header == nullptr || header->objectType != kObjectText) continue;
    const auto* t = static_cast<const TextRecord*>(drawing.ObjectAt(i));
    if (t->text == nullptr) continue;
    const double h = t->charHeight > 0 ? t->charHeight : 1.0;
    const double w = kCompatibleCellShare * h;
    double x = t->position.x;
    double top = t->position.y;   // the record's position is its first cell's upper left
    const std::u16string_view text(t->text);
    for (size_t k = 0; k < text.size();) {
      const char32_t ch = NextCodePoint(text, k);
      ++k;
      if (ch == U'\r') {
        x = t->position.x;
        continue;
      }
      if (ch == U'\n') {
        top -= h;
        continue;
      }
      ScreenCharacter c;
      AppendUtf8(c.utf8, ch);
      c.look.color = t->brush.color;
      c.look.width = w;
      c.look.height = h;
      c.look.rotation = t->alignment == 0 ? 0 : 1;
      c.objects = i + 1;
      c.box[0] = x;
      c.box[1] = top - h;
      c.box[2] = x + w;
      c.box[3] = top;
      c.space = ch == U' ';
      screen.Place(std::move(c));
      x += w;
    }
  }
  return screen.Take();
}

TextScreen ReadScreen(std::vector<ScreenCharacter> characters) {
  // Text of each rotation is read in its own frame, where its baseline runs left to right;
  // its rows then join the others by their tops.
  std::vector<TextRow> rows;
  for (int32_t turns = 0; turns < 4; ++turns) {
    std::vector<ScreenCharacter> turned;
    for (const ScreenCharacter& c : characters) {
      if ((c.look.rotation & 3) != turns) continue;
      turned.push_back(c);
      TurnBox(turned.back().box, turns);
    }
    for (TextRow& row : ReadRows(turned)) {
      for (TextRun& run : row.runs) TurnBox(run.box, (4 - turns) & 3);
      rows.push_back(std::move(row));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TextRow& a, const TextRow& b) {
    return TopOf(a) > TopOf(b);
  });
  TextScreen screen;
  screen.rows = std::move(rows);
  return screen;
}

}  // namespace napcli
