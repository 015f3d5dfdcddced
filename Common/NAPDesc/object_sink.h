// The object sink of a parse: where the builders' records go. A small record of functions and
// their opaque context, reached from the drawing state as the diagnostics sink is
// (diagnostics.h); every builder ends in one EmitObject. Which sink is in force decides where
// a shape lands, so no builder asks which walk runs or what is being drawn into:
// - the drawing (drawing_sink.cpp): ObjectAdd, within the faithful reading's allowance of
//   objects; null in the drawing state means this one;
// - the count (count_sink.cpp): the walk that learns the colour map runs with one that takes no
//   shapes, so that the builders make none;
// - a DRCS character's cells (drcs_cell_sink.cpp), while RunDrcsDefinition draws its body;
// - the scroll tee (scroll_tee.cpp), which keeps a scrolled character's polygons and hands
//   every record on to the sink it wraps.
#pragma once

#include <cstdint>

#include "Common/NAPDesc/nap_context.h"

struct NapObjectSink {
  // Takes one object record (kObject*, the record as ObjectAdd takes it, read during the call
  // only); work: units of the work budget that drawing it costs beyond the object itself (the
  // share of the display it fills, the vertices kept), for a sink that draws. 1, or the
  // failing result of what received it.
  int32_t (*put)(void* opaque, NapContext* ctx, uint32_t type, void* record, int64_t work);
  // The screen cleared to ctx's drawing colour. 1, or the failing result.
  int32_t (*clear)(void* opaque, NapContext* ctx);
  // True when the sink takes no more objects (the bound then named): a painter of many parts
  // stops there.
  bool (*full)(void* opaque, NapContext* ctx);
  void* opaque;        // the functions' own context
  int32_t display;     // 1: the sink's screen is the display (x 0..2048, y 0..1600): what lies
                       // beyond it is cut away; 0: a screen of its own without edges
  int32_t shapes;      // 1: the sink takes the shapes themselves; 0: it takes none, and the
                       // builders make none (the walk that learns the colour map)
};

// The drawing's sink (drawing_sink.cpp): what a null ctx->objects stands for.
extern const NapObjectSink kDrawingSink;

[[nodiscard]] inline const NapObjectSink* ObjectSinkOf(const NapContext* ctx) {
  return ctx->objects != nullptr ? ctx->objects : &kDrawingSink;
}

// Hands the builder's record to the sink in force.
[[nodiscard]] inline int32_t EmitObject(NapContext* ctx, uint32_t type, void* record,
                                        int64_t work = 0) {
  const NapObjectSink* s = ObjectSinkOf(ctx);
  return s->put(s->opaque, ctx, type, record, work);
}

// The screen cleared, as the sink in force clears it.
[[nodiscard]] inline int32_t EmitClear(NapContext* ctx) {
  const NapObjectSink* s = ObjectSinkOf(ctx);
  return s->clear(s->opaque, ctx);
}

// True when the sink in force takes no more objects (see full).
[[nodiscard]] inline bool SinkFull(NapContext* ctx) {
  const NapObjectSink* s = ObjectSinkOf(ctx);
  return s->full(s->opaque, ctx);
}

// True when the sink in force takes shapes: a builder makes nothing for one that does not.
[[nodiscard]] inline bool SinkTakesShapes(const NapContext* ctx) {
  return ObjectSinkOf(ctx)->shapes == 1;
}

// True when the sink in force cuts what it takes to the display.
[[nodiscard]] inline bool SinkIsDisplay(const NapContext* ctx) {
  return ObjectSinkOf(ctx)->display == 1;
}
