// The text layer (vextrel_svg_text.h). Each run is one <text>: at the start of its baseline,
// its em as the font size, turned about that start, and when its cells are given stretched
// to span them (textLength), so a selection covers the characters the strokes draw. Spaces
// are kept as they are (xml:space), since a page's columns are made of them.
#include "kernels/vextrel/vextrel_svg_text.h"

#include <cmath>


namespace {

// Characters of utf8: bytes that do not continue a character.
int64_t Characters(const char* utf8) {
  int64_t n = 0;
  for (const char* p = utf8; *p != 0; ++p) n += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
  return n;
}

bool Usable(const VxSvgTextRun& run) {
  return run.utf8 != nullptr && run.utf8[0] != 0 && std::isfinite(run.x) &&
         std::isfinite(run.y) && std::isfinite(run.size) && run.size > 0 &&
         std::isfinite(run.rotation) && std::isfinite(run.cellWidth);
}

}  // namespace

void VxSvgWriteTextLayer(const VxSvgTextRun* runs, int32_t count, VxSvgText& out) {
  if (runs == nullptr || count <= 0) return;
  out.Put("<g id=\"text\" fill=\"#fff\" fill-opacity=\"0\" font-family=\"DejaVu Sans Mono, "
          "monospace\" xml:space=\"preserve\">\n");
  for (int32_t i = 0; i < count; ++i) {
    const VxSvgTextRun& run = runs[i];
    if (!Usable(run)) continue;
    out.Put("<text");
    out.Attribute("x", run.x);
    out.Attribute("y", run.y);
    out.Attribute("font-size", run.size);
    if (run.rotation != 0) {
      out.Put(" transform=\"rotate(");
      out.Number(run.rotation);
      out.Put(' ');
      out.Number(run.x);
      out.Put(' ');
      out.Number(run.y);
      out.Put(")\"");
    }
    if (run.cellWidth > 0) {
      out.Attribute("textLength", run.cellWidth * static_cast<double>(Characters(run.utf8)));
      out.Put(" lengthAdjust=\"spacingAndGlyphs\"");
    }
    out.Put('>');
    out.Escaped(run.utf8);
    out.Put("</text>\n");
  }
  out.Put("</g>\n");
}
