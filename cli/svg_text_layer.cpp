#include "cli/svg_text_layer.h"

#include <algorithm>
#include <cmath>

#include "cli/page_text.h"

namespace napcli {

namespace {

// One run's place: its box (units) in the SVG's pixels, the baseline's start at the box's
// lower left turned with the characters (quarter turns counterclockwise on the page, so
// clockwise degrees negative in the SVG's y-down frame).
VxSvgTextRun RunOf(const PageText& page, const TextRun& run, double sx, double sy) {
  const PixelBox px = RunPixels(page, run);
  const double left = px.left * sx;
  const double right = px.right * sx;
  const double bottom = px.bottom * sy;
  const double top = px.top * sy;
  const bool upright = run.look.rotation % 2 == 0;
  const double across = std::fabs(right - left);
  const double down = std::fabs(bottom - top);
  const double length = upright ? across : down;
  const double size = upright ? down : across;
  VxSvgTextRun r{};
  r.x = std::min(left, right);
  r.y = std::max(bottom, top);
  r.size = size > 0 ? size : 1;
  r.rotation = -90.0 * (run.look.rotation % 4);
  r.cellWidth = run.characters > 0 ? length / run.characters : 0;
  return r;
}

}  // namespace

SvgTextLayer TextLayerOf(const PictureSource& source, int32_t width, int32_t height) {
  SvgTextLayer layer;
  PageText page;
  std::string error;
  if (!LoadPageText(source, false, page, error) || page.width < 1 || page.height < 1) {
    return layer;
  }
  const double sx = static_cast<double>(width) / page.width;
  const double sy = static_cast<double>(height) / page.height;
  for (const TextRow& row : page.end.rows) {
    for (const TextRun& run : row.runs) {
      if (IsMarkerSet(run.look.set) || run.text.empty()) continue;
      layer.text.push_back(run.text);
      layer.runs.push_back(RunOf(page, run, sx, sy));
    }
  }
  for (size_t i = 0; i < layer.runs.size(); ++i) layer.runs[i].utf8 = layer.text[i].c_str();
  return layer;
}

}  // namespace napcli
