// Cell widths from the spacing of a drawing's text runs. The filter advances its current point
// past a run of k characters by (k + 1) field widths, so a run that starts where the last one
// left it gives the width exactly; a POINT between the two makes the gap larger (or smaller,
// when a title is set letter by letter), which the choice below guards against: agreement of
// two pairs, and a lone candidate that may only narrow the natural advance.
#include "kernels/vextrel/vextrel_textcells.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestRatio = 0.2;    // cell width per height, below: not a width
constexpr double kHighestRatio = 1.5;   // above: a jump, not a width
constexpr double kAgreement = 0.5;      // operand units between two agreeing candidates

struct Candidate {
  double height;
  double width;
};

bool ByHeightThenWidth(const Candidate& a, const Candidate& b) {
  return a.height != b.height ? a.height < b.height : a.width < b.width;
}

}  // namespace

double VxCellTable::WidthFor(double height) const {
  const auto it = std::lower_bound(
      entries.begin(), entries.end(), height,
      [](const VxCellWidth& e, double h) { return e.height < h; });
  if (it != entries.end() && it->height == height) return it->width;
  return kVxNaturalAdvance * height;
}

void VxInferCellWidths(const VxTextRun* runs, size_t count, VxCellTable* table) {
  table->entries.clear();
  std::vector<Candidate> candidates;
  std::vector<double> heights;
  for (size_t i = 0; i < count; ++i) {
    const VxTextRun& b = runs[i];
    if (std::isfinite(b.height) && b.height > 0) heights.push_back(b.height);
    if (i == 0 || !b.followsText) continue;
    const VxTextRun& a = runs[i - 1];
    if (a.height != b.height || a.y != b.y || a.alignment != 0 || b.alignment != 0 ||
        a.lineBreak || a.count <= 0 || !(b.x > a.x) || !(a.height > 0)) {
      continue;   // also NaN
    }
    const double w = (b.x - a.x) / (static_cast<double>(a.count) + 1.0);
    if (w >= kLowestRatio * a.height && w <= kHighestRatio * a.height) {
      candidates.push_back({a.height, w});
    }
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  std::sort(candidates.begin(), candidates.end(), ByHeightThenWidth);

  // Per height: the confirmed width, or a lone one capped at the natural advance.
  std::vector<bool> confirmed;
  table->entries.reserve(heights.size());
  size_t next = 0;
  for (const double h : heights) {
    while (next < candidates.size() && candidates[next].height < h) ++next;
    size_t end = next;
    while (end < candidates.size() && candidates[end].height == h) ++end;
    double width = 0;   // none yet
    bool agreed = false;
    // Sorted by width: the first candidate whose successor lies within the agreement is the
    // smallest one that two pairs agree on.
    for (size_t j = next; j + 1 < end && !agreed; ++j) {
      if (candidates[j + 1].width - candidates[j].width <= kAgreement) {
        width = candidates[j].width;
        agreed = true;
      }
    }
    if (!agreed && end > next) width = std::min(candidates[next].width, kVxNaturalAdvance * h);
    table->entries.push_back({h, width});
    confirmed.push_back(agreed);
    next = end;
  }

  // The ratio of the confirmed heights that most of them share (ties: the narrowest).
  std::vector<double> ratios;
  for (size_t i = 0; i < table->entries.size(); ++i) {
    if (confirmed[i]) ratios.push_back(table->entries[i].width / table->entries[i].height);
  }
  std::sort(ratios.begin(), ratios.end());
  double shared = kVxNaturalAdvance;
  size_t best = 0;
  for (size_t i = 0; i < ratios.size();) {
    size_t j = i;
    while (j < ratios.size() && ratios[j] - ratios[i] <= 0.001) ++j;
    if (j - i > best) {
      best = j - i;
      shared = ratios[i];
    }
    i = j;
  }
  for (VxCellWidth& e : table->entries) {
    if (e.width == 0) e.width = shared * e.height;
  }
}

double VxFitCellWidth(double width, const VxTextRun& run, int32_t visibleCells,
                      double rightEdge) {
  if (run.alignment != 0 || visibleCells <= 0 || !(run.x < rightEdge)) return width;
  const double room = (rightEdge - run.x) / visibleCells;
  if (!(width > room)) return width;   // it fits (or NaN)
  return std::max(room, std::min(width, kLowestRatio * run.height));
}
