// NapContext, the drawing state of one call of an entry point, shared by the parser driver,
// the operand decoders, the instruction handlers and the object builders.
//
// Created zero-filled by the entry point (kNapContextBytes through BlockAlloc); the parser
// driver sets the defaults in one place (SetDrawingDefaults in Common/NAPParser). Nothing in it
// outlives the call.
#pragma once

#include <cstdint>

#include "platform/object_records.h"
#include "platform/vextrel.h"

// Character field and alignment set by TEXT. Allocated by the parser driver for one parse.
struct TextAttributes {
  double charHeight;   // operand units, whole numbers; 0 until a TEXT gives a field
  double charWidth;    // operand units, whole numbers; 0 until then
  int32_t alignment;   // 0, 1 or 4 from TEXT's first operand byte
};

struct FaithfulState;   // faithful_state.h: the faithful reading's own state
struct NapDiagnostics;  // diagnostics.h: where findings go while a host listens
struct NapObjectSink;   // object_sink.h: where the builders' records go

// The two readings of a file. Compatible: the whole-number units, colour table and inert
// RESET and POINT that this filter has always given. Faithful: NAPLPS as the standard and
// period terminals drew it (faithful_state.h).
constexpr int32_t kReadingCompatible = 0;
constexpr int32_t kReadingFaithful = 1;

// Which reception system a faithful page was made for; kProfileGuess decides from the bytes.
constexpr int32_t kProfileGuess = 0;
constexpr int32_t kProfilePlain = 1;     // NAPLPS alone (NAP_PROFILE=plain, or standard)
constexpr int32_t kProfileProdigy = 2;   // the Prodigy reception system

// Entry bits of the faithful reading's colour map unless NAP_PALETTE_BITS offers more.
constexpr int32_t kMapEntryBits = 4;   // 16 entries, as a VGA screen held

// One colour-map entry; all three 0 counts as undefined.
struct ColorMapEntry {
  int32_t blue;    // 0..255
  int32_t red;     // 0..255
  int32_t green;   // 0..255
};

// The three points of the arc instruction in hand; slot 0 is unused.
struct ArcPoint {
  double x;
  double y;
};
struct ArcPoints {
  ArcPoint point[4];   // 1 start, 2 intermediate, 3 end
};

struct NapContext {
  int32_t singleValueLength;   // bytes per single-value operand, 1..4
  int32_t multiValueLength;    // bytes per multi-value operand, 1..8
  int32_t xNegative;           // sign of x of the multi-value operand being decoded, 0/1
  int32_t yNegative;           // sign of its y, 0/1
  int32_t deltaX;              // x of the multi-value operand decoded last
  int32_t deltaY;              // y of the multi-value operand decoded last
  int32_t green;               // current colour, 0..255
  int32_t red;                 // current colour, 0..255
  int32_t blue;                // current colour, 0..255
  int32_t currentX;            // current drawing point, operand units
  int32_t currentY;            // current drawing point, operand units
  int32_t fillNext;            // 1: the next fillable figure is filled
  int32_t pointCount;          // entries in points
  int32_t mapBits;             // entry bits of the faithful reading's colour map, set by the entry point
  VertexEntry* points;         // point list of the instruction in hand, or null
  uint32_t* colorMap;          // the defined entries (color_map.cpp), or null while colorMapCount is 0
  int32_t colorIndex;          // single-value operand decoded last, 0 or more
  int32_t colorMapCount;       // highest colour-map index defined so far; 0 without a map
  DrawingHandle* drawing;      // the drawing that receives the objects
  int32_t penWidth;            // pen width handed to every object
  int32_t penWidthMode;        // pen width mode, always 1
  int32_t lineStyle;           // 0..3, from TEXTURE
  int32_t reading;             // kReadingCompatible or kReadingFaithful, set by the entry point
  TextAttributes* text;        // valid during a parse only
  ArcPoints* arc;              // valid during one arc instruction only
  double radius;               // of the arc in hand
  double centerX;              // of the arc in hand
  double centerY;              // of the arc in hand
  double startAngle;           // degrees
  double sweepAngle;           // degrees, signed
  int32_t ownsDrawing;         // 1: the entry point created the drawing and releases it
  int32_t profile;             // kProfile*, set by the entry point; faithful reading only
  FaithfulState* faithful;     // faithful reading during a parse, else null
  int32_t rasterWidth;         // pixels of a raster load's bitmap; 0 for other calls
  int32_t rasterHeight;        // pixels of a raster load's bitmap; 0 for other calls
  NapDiagnostics* diagnostics; // the walk's findings go here (diagnostics.h); null: nobody listens
  NapObjectSink* objects;      // the builders' records go here (object_sink.h); null: the drawing
};

// The drawing state is allocated at this size; the record must fit on every target (reading
// stands beside lineStyle, where a 64-bit target would otherwise pad before the pointer text).
constexpr uint32_t kNapContextBytes = 204;
static_assert(sizeof(NapContext) <= kNapContextBytes, "NapContext outgrew its allocation");
