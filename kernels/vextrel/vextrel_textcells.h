// Character cell widths of a drawing's text, inferred from the drawing itself. A text record
// carries its height but not the width of the character field that the page set, and the
// filter moves its current point after a run of k characters by (k + 1) field widths; so
// two runs that follow each other on one line tell the width. Pure arithmetic, no cairo:
// every painting backend shares it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The advance of DejaVu Sans Mono, the face every backend draws text with, per em: a run
// without any evidence keeps this natural width (ratio of cell width to cell height).
constexpr double kVxNaturalAdvance = 1233.0 / 2048.0;

// One text object as the inference sees it, in store order.
struct VxTextRun {
  double x;            // operand units: left edge of the first cell
  double y;            // operand units: top of the cells
  double height;       // operand units: charHeight
  int32_t alignment;   // 0 upright, 1 and 4 turned
  int32_t count;       // characters in the run (the filter's k)
  bool lineBreak;      // a CR or LF somewhere in the run
  bool followsText;    // the object just before it in the store is text too
};

struct VxCellWidth {
  double height;   // operand units, as in the records
  double width;    // operand units, > 0
};

// Every height that occurs among the runs, with its cell width; sorted by height.
struct VxCellTable {
  std::vector<VxCellWidth> entries;
  // The width for a record of this height; the natural advance for a height not in the table.
  double WidthFor(double height) const;
};

// Fills table from runs[0..count). Per height, the candidates are (x2 - x1) / (k1 + 1) of
// each pair of directly following runs of that height on one line (same y, both upright,
// no line break in the first, the second to its right), between 0.2 and 1.5 heights. The
// width is the smallest candidate that a second one agrees with within 0.5 units
// (confirmed); else the smallest one, but never wider than the natural advance, since a
// POINT between the runs makes a lone candidate too large. A height without candidates
// takes the most common width/height ratio of the confirmed heights (ties: the narrowest);
// without any, the natural advance.
void VxInferCellWidths(const VxTextRun* runs, size_t count, VxCellTable* table);

// A run's cell width narrowed so that its visible cells (up to the last one that draws
// something, the longest line of a broken run) end at rightEdge, when the run starts left of
// that edge; never below 0.2 heights, never widened. Upright runs only; others keep width.
double VxFitCellWidth(double width, const VxTextRun& run, int32_t visibleCells,
                      double rightEdge);
