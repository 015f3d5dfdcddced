// The words of a drawing, beside its objects: a host that wants them asks our vector kernel to
// keep them (VxTextListen) before the load; the faithful reading then reports every character
// it draws and every clear that removes characters, through the sink the kernel hands it
// (VxTextSinkOf), and the host reads the records back (VxTextCount, VxTextAt). Painting and the
// object calls never see them. A kernel without these calls simply gets no reports.
#pragma once

#include "platform/vextrel.h"

// What a record tells.
constexpr int32_t kTextEventCharacter = 1;   // a character drawn in its field
constexpr int32_t kTextEventClear = 2;       // the display cleared (CS, RESET's screen bits)
constexpr int32_t kTextEventScroll = 3;      // the text area's contents moved by (x, y)
constexpr int32_t kTextEventRepaintBegin = 4;   // the objects from here to the end are the
constexpr int32_t kTextEventRepaintEnd = 5;     // picture drawn again (a blink phase's frame)

// The set a character came from.
constexpr int32_t kTextSetPrimary = 0;        // G0 ASCII
constexpr int32_t kTextSetSupplementary = 1;  // accents, symbols and letters
constexpr int32_t kTextSetMosaic = 2;         // 2 by 3 cells: a marker, drawn as a sextant
constexpr int32_t kTextSetDrcs = 3;           // a downloaded character: a marker
constexpr int32_t kTextSetJis = 4;            // a byte of a JIS X 0208 pair (two make one)
constexpr int32_t kTextSetOther = 5;          // a set this terminal cannot draw (a box)

// A character's flags.
constexpr uint32_t kTextFlagScrolls = 1;     // kept for scroll mode: a scroll moves it (others
                                             // in the area are cleared)
constexpr uint32_t kTextFlagReverse = 2;     // drawn in reverse video
constexpr uint32_t kTextFlagUnderline = 4;   // underlined

NAP_PACK_BEGIN

// One report, 112 bytes. Coordinates in the drawing's units (x right, y up).
struct TextEventRecord {
  uint32_t recordSize;   // 0: 112
  int32_t kind;          // 4: kTextEvent*
  uint32_t codepoint;    // 8: the Unicode character (its accent composed where Unicode
                         //    has the letter), U+FFFC for DRCS, a sextant for a mosaic
  uint32_t mark;         // 12: a combining accent Unicode has no composed letter for, or 0
  int32_t set;           // 16: kTextSet*
  int32_t code;          // 20: the code in its set, 0x20..0x7F
  int32_t path;          // 24: 0 right, 1 left, 2 up, 3 down
  int32_t rotation;      // 28: quarter turns counter-clockwise
  uint32_t color;        // 32: the ink, as a colour word (blue << 16 | green << 8 | red)
  int32_t objects;       // 36: objects in the drawing once it was drawn (the kernel's count)
  uint32_t flags;        // 40: kTextFlag*
  uint32_t reserved44;   // 44: 0
  double x;              // 48: character: the cursor (the field's corner on the baseline's
  double y;              // 56:   start); scroll: the move
  double width;          // 64: the field's width and height
  double height;         // 72
  double box[4];         // 80: left, bottom, right, top: the field (character), the area
                         //     cleared or scrolled
};

NAP_PACK_END

constexpr uint32_t kTextEventRecordBytes = 112;

// Where the filter reports: put(opaque, record) copies the record; null put when nobody
// listens.
struct TextSink {
  void (*put)(void* opaque, const TextEventRecord* record);
  void* opaque;
};

extern "C" {

// Host: keep the reports of the next loads into drawing (on 1) or not (0, the default).
VEXTREL_API int32_t NAP_CDECL VxTextListen(DrawingHandle* drawing, int32_t on);
// Filter: the sink of drawing; put is null when its host does not listen. Always 1.
VEXTREL_API int32_t NAP_CDECL VxTextSinkOf(DrawingHandle* drawing, TextSink* sink);
// Host: the reports kept, in the order made.
VEXTREL_API int32_t NAP_CDECL VxTextCount(const DrawingHandle* drawing);
VEXTREL_API const TextEventRecord* NAP_CDECL VxTextAt(const DrawingHandle* drawing,
                                                      int32_t index);

}  // extern "C"
