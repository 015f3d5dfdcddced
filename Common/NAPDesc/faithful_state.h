// The faithful reading's own drawing state: colour mode and map, the logical pel, and which of
// the two walks over the file is running.
//
// Coordinates: the faithful reading keeps every coordinate in units of 1/2048 of the unit
// screen (the four-byte operand's step) whatever DOMAIN sets, so that a page which changes its
// operand length keeps one frame; shorter operands are scaled up exactly, longer ones rounded
// down to that step. The display shows x 0..2048 and y 0..1600 (25/32 of the unit screen).
//
// Colour: the picture holds colour-map entries, so redefining an entry recolours what was
// drawn with it. The filter resolves that before any object is added: a first walk over the
// file adds no objects and ends with the final map; the second walk draws, every entry taking
// its final colour. Allocated by the parser driver for one parse of the faithful reading.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"
#include "Common/NAPDesc/rgb_color.h"
#include "Common/nap_input.h"
#include "Common/NAPDesc/faithful_text.h"
#include "Common/NAPDesc/faithful_pattern.h"
#include "platform/vextrel_text.h"
#include "Common/NAPDesc/work_budget.h"

constexpr int32_t kUnitScreen = 2048;          // coordinate units across the unit screen
constexpr int32_t kDisplayHeight = 1600;       // 25/32 of the unit screen
constexpr int32_t kUnitOperandLength = 4;      // operands of this length are already in units
constexpr int32_t kMapEntries = 16;            // a map of 16 entries, as a VGA screen held
constexpr int32_t kMostMapEntryBits = 8;       // NAP_PALETTE_BITS may offer up to 256 entries
constexpr int32_t kMostMapEntries = 1 << kMostMapEntryBits;

// The walk in hand: the first learns the final colour map and adds nothing.
constexpr int32_t kWalkLearnMap = 0;
constexpr int32_t kWalkDraw = 1;

struct MacroStore;       // faithful_macro.h
struct TextScrollStore;  // faithful_text_scroll.h
struct DrcsStore;        // faithful_drcs.h
struct RepaintScratch;   // Common/NAPParser/faithful_repaint.h
struct NapContext;

// BLINK's record of one blinking entry (faithful_blink.cpp): entry shows the colour of entry
// to for on tenths of a second, then its own for off, from start on the page's clock.
struct BlinkRecord {
  int32_t entry;
  int32_t to;
  int32_t on;       // microseconds
  int32_t off;
  int64_t start;    // the page's clock
};
constexpr int32_t kMaxBlinks = 32;

// Draws the file again from its start, in the colours of phaseMap, up to the WAIT that is the
// stopAtWait-th of the walk (Common/NAPParser/faithful_repaint.h): a replay frame of a blink phase.
using RepaintWalk = int32_t (*)(NapContext* ctx, int32_t stopAtWait);

struct FaithfulState {
  int32_t walk;                            // kWalkLearnMap or kWalkDraw
  int32_t prodigy;                         // 1: a fixed palette that SET COLOR never loads
  int32_t colorMode;                       // 0 RGB, 1 map entry, 2 map entry on a background
  int32_t foreground;                      // entry drawn with in modes 1 and 2, 0..15
  int32_t background;                      // mode 2's background entry, 0..15
  RgbColor direct;                         // mode 0's drawing colour as the file gave it
  int32_t directEntry;                     // the entry mode 0 draws it with
  uint32_t usedEntries[kMostMapEntries / 32];   // bit e: entry e defined or named since the map was loaded
  int32_t mapBits;                         // entry bits: 4 (16 entries) unless NAP_PALETTE_BITS
  int32_t mapEntries;                      // 2^mapBits
  RgbColor map[kMostMapEntries];           // the map as the walk has defined it so far
  RgbColor finalMap[kMostMapEntries];      // the map at the end of the file (second walk)
  RgbColor stillMap[kMostMapEntries];      // what the entries show once the last byte is in
  int32_t operandRestX;                    // what operands longer than the unit's length gave
  int32_t operandRestY;                    // below a unit, carried on to the next (0 .. 2^12)
  int32_t pelX;                            // logical pel, units (negative: leftward)
  int32_t pelY;                            // logical pel, units (negative: downward)
  int32_t outlinePen;                      // pen width of circles and arcs (painter steps)
  int32_t fillPen;                         // pen width that strokes a filled shape's edge
  int32_t fillPattern;                     // TEXTURE: 0 solid, 1-3 hatching, 4-7 A to D
  int32_t highlight;                       // TEXTURE: 1 outlines filled shapes (highlight)
  FaithfulText text;                       // the cursor, text layout, sets and shifts
  int32_t fieldX;                          // FIELD's active field, units: lower left corner
  int32_t fieldY;
  int32_t fieldWidth;                      // units, 0 or more
  int32_t fieldHeight;
  int32_t maskWidth;                       // TEXTURE's mask size, units (1/40 by 5/128 at first)
  int32_t maskHeight;
  FillPattern patterns[kPatterns];         // A to D from DEF TEXTURE (faithful_pattern.h)
  MacroStore* macros;                      // recorded bodies and the running macros
  TextScrollStore* scrolled;               // characters kept for scroll mode, or null
  int32_t scrollsSeen;                     // 1: the learning walk met a scroll, so the draw
                                           // walk keeps what it draws (scroll_keeper.h)
  DrcsStore* drcs;                         // DRCS bitmaps, from the first DEF DRCS; or null
  int32_t limitsMet;                       // kLimit* bits (faithful_macro.h) met in this walk
  int64_t hatchBoxesLeft;                  // boxes hatched fills may still add (draw walk)
  int64_t patternBoxesWanted;              // boxes the pattern fills took (learnt in walk 1)
  int32_t patternsSolid;                   // 1: they pass the allowance; patterns fill solid
  int64_t objectsLeft;                     // objects the draw walk may still add
  int64_t objectsAllowed;                  // the draw walk's allowance of objects
  BlinkRecord blinks[kMaxBlinks];          // BLINK's entries, in the order defined
  int32_t blinkCount;
  int64_t lastBlinkStart;                  // start of the blink defined last, or -1
  int64_t clock;                           // microseconds: the end of the WAIT met last
  int64_t lineDelay;                       // microseconds the line has been held back
  int32_t waits;                           // marked WAITs met in this walk
  int32_t repainting;                      // 1: a phase repaint walk runs (no frames cut)
  int32_t repaintStop;                     // the WAIT at which that walk ends, 1 on
  int32_t repaintHalted;                   // 1: it reached that WAIT
  int32_t phaseMapOn;                      // 1: entries show phaseMap, not stillMap
  RgbColor phaseMap[kMostMapEntries];
  int32_t phaseFramesLeft;                 // blink phase frames the page may still cut
  RepaintWalk repaint;                     // the driver's repaint walk, or null
  RepaintScratch* scratch;                 // its records (the driver's)
  const uint8_t* fileBytes;                // the file, for that walk
  uint32_t fileLength;
  const NapInput* topInput;                // the draw walk's own place in the file
  int64_t repaintBytesLeft;                // bytes the repaint walks may still process
  TextSink textSink;                       // where the words go (faithful_text_sink.h)
  WorkBudget work;                         // what the walk may still spend (work_budget.h)
};

// Blink phase frames one page may cut at most (each draws the picture so far once more), and
// the bytes (of the file and of macro bodies) their repaint walks may process in all: a
// repaint is made only while what the walk has processed so far fits in what is left, so a
// large or hostile file costs at most about one walk more.
constexpr int32_t kBlinkPhaseFrames = 32;
constexpr int64_t kRepaintBytes = 4000000;

// WAIT in the draw walk: the picture so far is held tenths (a frame cut), and where entries
// blink meanwhile, a frame per phase change that shows the picture in that phase's colours,
// and the picture in its own colours again at the end (faithful_wait_frames.cpp). In a repaint
// walk only counts the WAIT (and halts it at its last). The first failing result, else 1.
[[nodiscard]] int32_t CutWaitFrames(NapContext* ctx, int32_t tenths);

// The page's clock, microseconds from its first byte: the later of the last WAIT's end and
// the time the line brought the bytes so far, at 9,600 bit/s and 10 bits a byte (a macro's
// bytes take none), and the moment after that the screen shows what they do. While the
// terminal waits, the line fills its buffer and is then held back (XOFF) until the WAIT ends,
// so the bytes after a WAIT come that much later, less the buffer's worth. Blinks run on it.
// Measured on a period terminal (blinks of ON 9, OFF 1 in ten entries, each starting a tenth
// after the one before, caught 15, 30 and 60 s after the first byte, with WAITs of 20 and 30
// before them, and 4,000 bytes after a WAIT of 82): a tenth of BLINK is two ticks of the PC
// timer (65,536 periods of 1,193,182 Hz), 109,850 microseconds (410 of them in 45 s); a tenth
// of WAIT is a tenth of a second; the screen shows a byte's effect about 80 ms after the line
// has brought it; and the bytes after the WAIT came 8.2 s late less about 250 bytes' time.
constexpr int64_t kLineBitsPerSecond = 9600;
constexpr int64_t kLineBitsPerByte = 10;
constexpr int64_t kTimerTickMicros = 54925;
constexpr int64_t kBlinkTenthMicros = 2 * kTimerTickMicros;
constexpr int64_t kWaitTenthMicros = 100000;
constexpr int64_t kShownAfterMicros = 80000;
constexpr int64_t kLineBufferBytes = 256;
[[nodiscard]] int64_t PageClock(const FaithfulState* s);

// The still picture is the screen a minute after the page's first byte (or, for a page whose
// bytes take longer to come in, 15 s after its last byte): each entry in the phase its blink
// has then, else its own colour (finalMap). A page that settles shows the same screen from its
// last byte on; one that blinks has then been looked at for a while, as a viewer would. From
// the first walk's blinks and clock, for a file of length bytes.
constexpr int64_t kStillAfterFirstMicros = 60000000;
constexpr int64_t kStillAfterLastMicros = 15000000;
void SetStillMap(FaithfulState* s, uint32_t length);

// A hatched shape of a few bytes can take hundreds of boxes, so a file's hatching is held to
// a fixed allowance and a box per byte of the file; past it a hatched fill keeps its outline.
// The fills with patterns A to D may take the load's allowance of objects (below) but for
// kObjectsBesidePatterns kept for the rest of the picture: the first walk counts the boxes they
// take, and when the count passes that every one of them fills solid (so that a page never
// shows some shapes patterned and the later ones solid). A pattern of a dot a mask takes a box
// a dot: tana's patterned sky asks for 148 000.
constexpr int64_t kHatchBoxesFixed = 8192;
constexpr int64_t kHatchBoxesPerByte = 1;

// The faithful reading draws characters as strokes and macros as their bodies, so a small file
// can ask for very many objects; a load's objects are held to a fixed allowance and a few per
// byte of the file, and never more than kObjectsMax (no page of the public corpus comes near:
// 12 793 objects at most; a 12 MB binary read with --force would otherwise draw for minutes).
// Past it nothing more is drawn and the limit is named (kLimitObjects).
constexpr int64_t kObjectsFixed = 32768;
constexpr int64_t kObjectsPerByte = 4;
constexpr int64_t kObjectsMax = 262144;
constexpr int64_t kObjectsBesidePatterns = 16384;   // the corpus's largest page: 12 793

// The state at power-up: colour mode 0 drawing in white, the profile's default map, the
// smallest pel.
void FaithfulPowerUp(FaithfulState* s);

// The pens of circles, arcs and filled shapes from the pel (faithful_control.cpp). A raster
// load knows its pixels: a period screen stamped a pel of whole pixels, so a curve is that
// many pixels thick and a fill reaches one pixel less beyond its edge. Otherwise both are the
// pel's larger side.
void NotePelPen(NapContext* ctx);

// After FaithfulPowerUp and the driver's defaults: the character field, the pen and the
// drawing colour that go with them.
void FaithfulDefaults(NapContext* ctx);

// The default map of the page's system (the standard's, or Prodigy's fixed palette).
void LoadDefaultMap(FaithfulState* s);

// Mode 0's drawing colour c, on an entry as a screen of map entries shows it
// (faithful_direct_color.cpp): the lowest entry holding c, else the lowest entry neither
// defined nor named since the map was loaded (never nominal black or white) defined to c, else
// (every entry taken, or a fixed palette) the entry nearest c.
void SelectDirectColor(FaithfulState* s, RgbColor c);

// Notes that entry e has been defined or named: mode 0 no longer takes it for a colour of its own.
void MarkEntryUsed(FaithfulState* s, int32_t e);

// Sets ctx's drawing colour (red, green, blue) from the colour mode: mode 0's entry, else the
// foreground entry, in the map that the walk draws with.
void ApplyDrawingColor(NapContext* ctx);

// The colour that entry e shows in the walk in hand.
[[nodiscard]] RgbColor EntryColor(const NapContext* ctx, int32_t e);

// An entry of the map (bits entry bits) from a single value of singleValueLength bytes: its
// most significant bits, padded with zero bits when the value has fewer.
[[nodiscard]] int32_t EntryOfSingleValue(int32_t value, int32_t singleValueLength, int32_t bits);

// The entry after e in the standard's order of further colours (bit-reversed counting:
// 0, 8, 4, 12, 2, ...).
[[nodiscard]] int32_t NextEntry(int32_t e, int32_t bits);

// Nominal white of a map of 2^bits entries: the last grey, 011...1.
constexpr int32_t kNominalBlack = 0;   // entry 0, at every map size
[[nodiscard]] inline int32_t NominalWhite(const FaithfulState* s) { return s->mapEntries / 2 - 1; }
