// Characters of the faithful reading: which glyph a code of a set draws, the field painted
// behind it, the accent composed onto it, the underline, and the cursor's advance.
//
// Primary characters are the stroke font's; the supplementary set draws its accents as marks
// over the next letter and its letters and symbols as the nearest primary glyph where there is
// one; the mosaic set draws 2 by 3 cells; a defined DRCS character draws its bitmap's set cells
// and an undefined one is a space. What cannot be drawn (a code of no glyph, a set this
// terminal lacks) shows a hollow box, so a page never loses a character without a trace.
#include "Common/NAPDesc/faithful_text.h"
#include "Common/NAPDesc/diagnostics.h"

#include <cmath>

#include "Common/NAPDesc/scroll_tee.h"
#include "Common/NAPDesc/faithful_state.h"
#include "Common/NAPDesc/faithful_text_scroll.h"
#include "Common/NAPDesc/faithful_text_sink.h"
#include "Common/NAPDraw/builders_glyphs.h"
#include "Common/NAPDraw/drcs_paint.h"
#include "Common/NAPDraw/glyph_table.h"
#include "Common/NAPDraw/jis_glyphs.h"
#include "Common/nap_status.h"

namespace {

constexpr int32_t kSpace = 0x20;
constexpr int32_t kDelete = 0x7F;

struct Dir {
  double x;
  double y;
};
constexpr Dir kQuarter[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// PP3 fits its grid to the power-up field exactly (x/8, y/10), the size its own font was made
// for; in a field of any other size its glyphs come out at about 5/6 of that, drawn towards
// the field's lower left quarter (measured on its screens at 69 by 177 and 71 by 145 units,
// and on probes of fields 3/256 to 16/256 wide and 6/256 to 20/256 high, smaller ones too:
// a capital stands near 5/8 of the field's height at every size; see GridOnField). Prodigy's
// pages have their own power-up field, 3/128 wide.
double GridScale(const NapContext* ctx, double w, double h) {
  constexpr double kPowerUpHeight = kUnitScreen * 5.0 / 128.0;
  const double powerUpWidth =
      ctx->faithful->prodigy == 1 ? kUnitScreen * 3.0 / 128.0 : kUnitScreen / 40.0;
  const bool powerUp = std::abs(w - powerUpWidth) <= 1 && std::abs(h - kPowerUpHeight) <= 1;
  return powerUp ? 1.0 : 5.0 / 6.0;
}

// How far right of the field's edge grid column 0 stands, in grid columns, when the grid is
// drawn smaller than its field (GridOnField shrinks it towards a quarter of the field in). A
// proportional glyph is moved back by it, so that its leftmost stroke starts at the cursor's
// own pixel as PP3's do (rows of H, i, m, o and t at every field size probed).
double GridLeftInset(const NapContext* ctx) {
  constexpr double kGridColumns = 8.0;
  constexpr double kAnchor = 0.25;
  const double w = ctx->text != nullptr ? ctx->text->charWidth : 0;
  const double h = ctx->text != nullptr ? ctx->text->charHeight : 0;
  const double k = GridScale(ctx, w, h);
  return kGridColumns * kAnchor * (1.0 / k - 1.0);
}

GlyphField FieldAtCursor(const NapContext* ctx) {
  const FaithfulText* t = &ctx->faithful->text;
  const double w = ctx->text != nullptr ? ctx->text->charWidth : 0;
  const double h = ctx->text != nullptr ? ctx->text->charHeight : 0;
  const Dir u = kQuarter[t->rotation & 3];
  const Dir v = kQuarter[(t->rotation + 1) & 3];
  return {t->cursorX, t->cursorY, u.x * w, u.y * w, v.x * h, v.y * h, GridScale(ctx, w, h)};
}

// True when the path runs along the characters' baseline (either way): right or left at
// rotation 0 or 180, up or down at 90 or 270. Proportional spacing measures a glyph across
// its baseline, so it steps by the glyph only there; characters stacked across their
// baseline (upright on a vertical path) step by the field as spacing 1 does.
bool PathAlongBaseline(const FaithfulText* t) {
  const bool horizontalPath = t->path == 0 || t->path == 1;
  const bool uprightOrInverted = (t->rotation & 1) == 0;
  return horizontalPath == uprightOrInverted;
}

// The supplementary set's accents (0x41..0x4F) as grid strokes over a letter's top: grave,
// acute, circumflex, tilde, macron, breve, dot, diaeresis, (unused), ring, cedilla,
// (unused), double acute, ogonek, caron. Each row: stroke count, then x1 y1 x2 y2 per stroke.
constexpr double kAccents[15][1 + 4 * 4] = {
    {1, 2, 10, 3.5, 9},                                   // grave
    {1, 3, 9, 4.5, 10},                                   // acute
    {2, 2, 9, 3, 10, 3, 10, 4, 9},                        // circumflex
    {3, 1.5, 9, 2.5, 10, 2.5, 10, 3.5, 9, 3.5, 9, 4.5, 10},   // tilde
    {1, 1.5, 9.5, 4.5, 9.5},                              // macron
    {3, 2, 10, 2.5, 9, 2.5, 9, 3.5, 9, 3.5, 9, 4, 10},    // breve
    {1, 3, 9.5, 3, 9.5},                                  // dot
    {2, 2, 9.5, 2, 9.5, 4, 9.5, 4, 9.5},                  // diaeresis
    {0},
    {4, 2.5, 9, 3.5, 9, 3.5, 9, 3.5, 10, 3.5, 10, 2.5, 10, 2.5, 10, 2.5, 9},   // ring
    {2, 3, 2, 3.5, 1, 3.5, 1, 2.5, 0},                    // cedilla
    {0},
    {2, 2, 9, 3, 10, 3.5, 9, 4.5, 10},                    // double acute
    {2, 3, 2, 2.5, 1, 2.5, 1, 3.5, 0},                    // ogonek
    {2, 2, 10, 3, 9, 3, 9, 4, 10},                        // caron
};

constexpr bool IsAccent(int32_t code) { return code >= 0x41 && code <= 0x4F; }

// The primary glyph that a supplementary code shows, 0 for none (a box is drawn).
int32_t SupplementaryGlyph(int32_t code) {
  switch (code) {
    case 0x24: return '$';
    case 0x26: return '#';
    case 0x2C: return ',';   // left quotes and arrows have no glyph of their own here
    case 0x30: return 'o';   // degree
    case 0x31: return '+';   // plus-minus
    case 0x34: return 'x';   // multiplication
    case 0x35: return 'u';   // micro
    case 0x37: return '.';   // middle dot
    case 0x38: return '/';   // division
    case 0x39: return '\'';
    case 0x3A: return '"';
    case 0x3F: return '?';   // inverted question mark
    case 0x21: return '!';   // inverted exclamation mark
    case 0x6A: return 'E';   // AE
    case 0x6B: return 'D';   // D with stroke
    case 0x6E: return 'O';   // O with stroke
    case 0x70: return 'k';   // kra
    case 0x71: return 'a';   // ae
    case 0x72: return 'd';
    case 0x74: return 'h';
    case 0x75: return 'i';   // dotless i
    case 0x78: return 'l';
    case 0x79: return 'o';   // o with stroke
    case 0x7B: return 'B';   // sharp s
    default: return 0;
  }
}

// The field's corners' bounds: the character's polygons are kept for scroll mode with them,
// through the scroll tee while it is drawn.
void BeginField(NapContext* ctx, const GlyphField& f, ScrollTee* tee) {
  double lo[2];
  double hi[2];
  FieldBounds(f, lo, hi);
  BeginScrolledField(ctx, lo[0], lo[1], hi[0], hi[1]);
  OpenScrollTee(tee, ctx);
}

void EndField(NapContext* ctx, ScrollTee* tee) {
  CloseScrollTee(tee, ctx);
  EndScrolledField(ctx);
}

int32_t DrawBox(NapContext* ctx, const GlyphField& f) {
  static constexpr double kBox[4 * 4] = {1, 1, 5, 1, 5, 1, 5, 9, 5, 9, 1, 9, 1, 9, 1, 1};
  return AddGridStrokes(ctx, f, kBox, 4);
}

// The mosaic cells of code as filled parts of the field: b1 b2 top, b3 b4 middle, b5 b7
// bottom; separated (a tenth of the field apart) under underline.
int32_t DrawMosaic(NapContext* ctx, const GlyphField& f, int32_t code, RgbColor ink) {
  if (code >= 0x40 && code <= 0x5E) return kNapOk;   // blank
  const int32_t bits = code == 0x5F ? 0x7F : code;
  static constexpr int32_t kBit[6] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x40};
  const double gap = ctx->faithful->text.underline == 1 ? 0.05 : 0.0;
  int32_t result = kNapOk;
  for (int32_t cell = 0; cell < 6; ++cell) {
    if ((bits & kBit[cell]) == 0) continue;
    const double u0 = (cell % 2) / 2.0;
    const double v1 = 1.0 - (cell / 2) / 3.0;
    const int32_t r =
        AddFieldPart(ctx, f, u0 + gap, v1 - 1.0 / 3.0 + gap, u0 + 0.5 - gap, v1 - gap, ink);
    if (r != kNapOk) result = r;
  }
  return result;
}

RgbColor DrawingColor(const NapContext* ctx) {
  return {static_cast<uint8_t>(ctx->red), static_cast<uint8_t>(ctx->green),
          static_cast<uint8_t>(ctx->blue)};
}

// The colour behind characters: mode 2's background, else nominal black.
RgbColor FieldColor(const NapContext* ctx) {
  const FaithfulState* s = ctx->faithful;
  return EntryColor(ctx, s->colorMode == 2 ? s->background : kNominalBlack);
}

// How the character looks: its glyph (primary code), a box, a mosaic, a DRCS bitmap, a JIS
// bitmap (glyph: the code's two bytes), or nothing.
enum class Look { kNothing, kGlyph, kBox, kMosaic, kDrcs, kJis };
Look LookOf(int32_t set, int32_t code, int32_t* glyph) {
  *glyph = code;
  if (code == kSpace && set != kSetMosaic && set != kSetDrcs) return Look::kNothing;
  switch (set) {
    case kSetPrimary: return Look::kGlyph;
    case kSetSupplementary:
      *glyph = SupplementaryGlyph(code);
      return *glyph != 0 ? Look::kGlyph : Look::kBox;
    case kSetMosaic: return Look::kMosaic;
    case kSetDrcs: return Look::kDrcs;
    case kSetJis: return Look::kJis;
    default: return Look::kBox;
  }
}

// The grid PP3 measures proportional steps on: a 256th of the screen, a 512th in fields less
// than 5/256 wide (in one 38/2048 wide its m, space, H, t and i stepped 9, 9, 7, 5 and 3
// 512ths, the 512th grid's figures; from 41/2048 on, the 256th's).
double StepGrid(double width) {
  return width < kUnitScreen * 5.0 / 256.0 ? kUnitScreen / 512.0 : kUnitScreen / 256.0;
}

// The field a proportionally spaced character steps in, as PP3 measures it: its width cut
// down to a whole step of the grid. PP3's rows of ten m's, and of ten spaces between two H's,
// step the field so cut in fields 38, 41, 48, 53, 64, 76, 93, 107 and 128 2048ths wide and in
// the power-up one (51.2: 48). A field narrower than the grid steps whole.

double SteppedField(double width) {
  const double grid = StepGrid(width);
  const double cut = std::floor(width / grid + 1e-9) * grid;
  return cut > 0 ? cut : width;
}

// A share of the stepped field taken up to a whole step of the grid, as PP3 rounds its steps:
// so it steps an H in 24 of the 26 fields from 6/512 to 32/512 wide probed (the field cut, 3/4
// of it rounded up), an i in 15, a t in 14 (the others a 256th either way).
double SteppedShare(double field, double share) {
  const double exact = field * share;
  const double grid = StepGrid(field);
  if (field < grid) return exact;
  return std::ceil(exact / grid - 1e-9) * grid;
}

// Where proportional spacing puts the glyph and how far it steps: its leftmost stroke at the
// cursor, and a step by the glyph's width class, not by its own drawn width. Period fonts drew
// a letter to fill its cell across, so letters of different drawn widths stepped alike: a thin
// stroke (i, l, the stops) a quarter of the field, a narrow glyph (the font's advance at most
// 3/4 of a space's: t, f, j) a half, a wide one (at least 27/16 of a space's: m) the whole
// field, and every other letter, digit and sign five of the grid's seven columns, each share
// of the stepped field (SteppedField) rounded up as SteppedShare says. A space steps the whole
// stepped field.
double ProportionalStep(const NapContext* ctx, int32_t glyph, double* shift) {
  constexpr double kThinStroke = 2.0 * 6.0 / 16.0;   // grid width of 2 font units
  constexpr int32_t kNarrowAdvance = 12;
  constexpr int32_t kWideAdvance = 27;
  const double w = ctx->text != nullptr ? ctx->text->charWidth : 0;
  const double field = SteppedField(w);
  double lo = 0;
  double hi = 0;
  if (!GlyphGridExtent(glyph, &lo, &hi)) return field;
  *shift = -lo - GridLeftInset(ctx);
  const int32_t advance = GlyphAdvance(glyph);
  if (hi - lo <= kThinStroke) return SteppedShare(field, 1.0 / 4.0);
  if (advance <= kNarrowAdvance) return SteppedShare(field, 1.0 / 2.0);
  if (advance >= kWideAdvance) return field;
  return SteppedShare(field, 5.0 / 7.0);
}

int32_t DrawLook(NapContext* ctx, const GlyphField& f, Look look, int32_t glyph, double shift,
                 RgbColor ink) {
  NapContext inked = *ctx;
  inked.red = ink.red;
  inked.green = ink.green;
  inked.blue = ink.blue;
  switch (look) {
    case Look::kGlyph: return AddGlyphObjects(&inked, f, glyph, shift);
    case Look::kBox: return DrawBox(&inked, f);
    case Look::kMosaic: return DrawMosaic(ctx, f, glyph, ink);
    case Look::kDrcs: {
      const DrcsGlyph* g = DrcsGlyphOf(ctx, glyph);
      if (g == nullptr) EmitHere(ctx, kRuleUndefinedDrcs, -1, glyph, 0);
      return g != nullptr ? AddDrcsCharacter(ctx, f, *g, ink) : kNapOk;   // undefined: a space
    }
    case Look::kJis: {   // drawn as a DRCS character, its runs charged to the DRCS allowance
      DrcsGlyph g;
      if (!JisGlyphOf(glyph >> 8, glyph & 0xFF, &g) || DrcsStoreFor(ctx) == nullptr) return kNapOk;
      return AddDrcsCharacter(ctx, f, g, ink);
    }
    case Look::kNothing: break;
  }
  return kNapOk;
}

int32_t DrawAccent(NapContext* ctx, const GlyphField& f, int32_t accent, double shift,
                   RgbColor ink) {
  const double* row = kAccents[accent - 0x41];
  const auto strokes = static_cast<int32_t>(row[0]);
  double segs[4 * 4];
  for (int32_t i = 0; i < 4 * strokes; ++i) segs[i] = row[1 + i] + (i % 2 == 0 ? shift : 0.0);
  NapContext inked = *ctx;
  inked.red = ink.red;
  inked.green = ink.green;
  inked.blue = ink.blue;
  return AddGridStrokes(&inked, f, segs, strokes);
}

// The field behind the character and the underline beneath it, and the character's ink.
int32_t PaintField(NapContext* ctx, const GlyphField& f, double widthShare, RgbColor* ink) {
  const FaithfulText* t = &ctx->faithful->text;
  *ink = DrawingColor(ctx);
  int32_t result = kNapOk;
  if (t->reverse == 1) {
    result = AddFieldPart(ctx, f, 0, 0, widthShare, 1, *ink);
    *ink = FieldColor(ctx);
  } else if (ctx->faithful->colorMode == 2) {
    result = AddFieldPart(ctx, f, 0, 0, widthShare, 1, FieldColor(ctx));
  }
  return result;
}

int32_t Underline(NapContext* ctx, const GlyphField& f, double widthShare, RgbColor ink) {
  if (ctx->faithful->text.underline != 1) return kNapOk;
  return AddFieldPart(ctx, f, 0, 0.05, widthShare, 0.05 + 1.0 / 12.0, ink);
}

}  // namespace

void FaithfulTextPowerUp(FaithfulText* t) {
  t->g[0] = kSetPrimary;
  t->g[1] = kSetPdi;
  t->g[2] = kSetSupplementary;
  t->g[3] = kSetMosaic;
  t->gl = 0;
  t->gr = 1;
  t->accent = 0;
  t->jisFirst = 0;
}

void FaithfulTextDefaults(FaithfulText* t) {
  t->spacing = 0;
  t->path = 0;
  t->rotation = 0;
  t->rowSpacing = 0;
  t->coupling = 0;
  t->areaLeft = 0;
  t->areaBottom = 0;
  t->areaRight = kUnitScreen;
  t->areaTop = kDisplayHeight;
  t->scroll = 0;
  t->wordWrap = 0;
  t->underline = 0;
  t->reverse = 0;
  t->lastCode = 0;
  t->lastSet = kSetPrimary;
  t->accent = 0;
  t->placedFree = 0;
}

int32_t DrawTextCharacter(NapContext* ctx, int32_t set, int32_t code) {
  FaithfulText* t = &ctx->faithful->text;
  if (code == kDelete && set != kSetMosaic && set != kSetDrcs) return kNapOk;   // 96-code sets
  if (set == kSetPdi || set == kSetMacro) return kNapOk;   // names, not characters
  if (set == kSetSupplementary && IsAccent(code)) {
    t->accent = code;   // drawn with the next letter, without a step of its own
    return kNapOk;
  }
  if (!ChargeWork(ctx, kWorkCharacter)) return kNapOk;   // the walk halts with the limit named
  if (set == kSetJis && code > kSpace && code < kDelete) {   // a byte of a two-byte code
    if (t->jisFirst == 0) {
      t->jisFirst = code;   // drawn, in one field, with its second byte
      return kNapOk;
    }
    code |= t->jisFirst << 8;
  }
  t->jisFirst = 0;
  SyncCursor(ctx);
  int32_t glyph = 0;
  const Look look = LookOf(set, code, &glyph);
  double shift = 0;
  double step = FixedAdvance(ctx);
  if (t->spacing == 3 && PathAlongBaseline(t) && look == Look::kGlyph) {
    step = ProportionalStep(ctx, glyph, &shift);
  } else if (t->spacing == 3 && PathAlongBaseline(t) && look == Look::kNothing) {
    step = SteppedField(step);   // a space
  }
  if (PastLineEnd(ctx, step)) {
    CursorLineStart(ctx);
    CursorDown(ctx);
  }
  const GlyphField f = FieldAtCursor(ctx);
  const double w = ctx->text != nullptr ? ctx->text->charWidth : 0;
  const double share = PathAlongBaseline(t) && w > 0 ? step / w : 1.0;
  RgbColor ink{};
  ScrollTee tee{};
  BeginField(ctx, f, &tee);
  int32_t result = PaintField(ctx, f, share, &ink);
  int32_t r = DrawLook(ctx, f, look, glyph, shift, ink);
  if (r != kNapOk) result = r;
  EmitTextCharacter(ctx, f, set, code, t->accent, ink, KeepsScrolledField(ctx));
  if (t->accent != 0) {
    r = DrawAccent(ctx, f, t->accent, shift, ink);
    if (r != kNapOk) result = r;
    t->accent = 0;
  }
  r = Underline(ctx, f, share, ink);
  if (r != kNapOk) result = r;
  EndField(ctx, &tee);
  t->lastSet = set;
  t->lastCode = code;
  static constexpr Dir kPath[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  const Dir p = kPath[t->path & 3];
  MoveCursorBy(ctx, p.x * step, p.y * step);
  return result;
}
