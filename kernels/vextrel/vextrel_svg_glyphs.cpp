// Glyph outlines for the SVG writer, from the face that the cairo painter draws text with
// (see vextrel_svg_glyphs.h). Outlines are unhinted: an SVG is scaled by its viewer.
#include "kernels/vextrel/vextrel_svg_glyphs.h"

#include "kernels/vextrel/vextrel_cairo_guard.h"
#include "kernels/vextrel/vextrel_textcells.h"

// Keeps one cairo context for the object's life, set up here with the face and its options, and
// draws glyph numbers and outlines from it. Indices turns text into glyph numbers; Define writes a
// number's outline the first time it is asked for and afterwards answers from defined_. Ready()
// must be true before either is used, as both work on cr_ without checking it.
VxSvgGlyphs::VxSvgGlyphs() {
  VxCairoGuard guard;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) return;
  face_ = cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                     CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_face(cr_, face_);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // Metric hinting would round the advance to whole units, which at size 1 would lose a fraction
  // such as 0.6.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  cairo_set_font_size(cr_, 1.0);
  cairo_font_extents_t extents;
  cairo_font_extents(cr_, &extents);
  // Measured while the font size is still 1, so the value is per em; the change to kVxSvgEm has to
  // come after.
  advance_ = extents.max_x_advance > 0 ? extents.max_x_advance : kVxNaturalAdvance;
  cairo_set_font_size(cr_, kVxSvgEm);
  ready_ = cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

VxSvgGlyphs::~VxSvgGlyphs() {
  VxCairoGuard guard;
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (face_ != nullptr) cairo_font_face_destroy(face_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

bool VxSvgGlyphs::Indices(const char* utf8, std::vector<uint32_t>* indices) {
  indices->clear();
  VxCairoGuard guard;
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  // A null glyphs on entry makes cairo allocate the array, hence cairo_glyph_free below.
  if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, utf8, -1, &glyphs,
                                       &count, nullptr, nullptr,
                                       nullptr) != CAIRO_STATUS_SUCCESS) {
    return false;
  }
  for (int i = 0; i < count; ++i) indices->push_back(static_cast<uint32_t>(glyphs[i].index));
  cairo_glyph_free(glyphs);
  return true;
}

bool VxSvgGlyphs::Define(uint32_t index, VxSvgText& out) {
  const auto known = defined_.find(index);
  // A stored false counts too: a blank glyph is not traced again.
  if (known != defined_.end()) return known->second;
  VxCairoGuard guard;
  cairo_new_path(cr_);
  const cairo_glyph_t glyph = {index, 0, 0};
  cairo_glyph_path(cr_, &glyph, 1);
  cairo_path_t* path = cairo_copy_path(cr_);
  const bool draws = path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0;
  if (draws) {
    out.Put("<defs><path id=\"g");
    // Milli takes thousandths, so index 36 goes in as 36000 and comes out as "36".
    out.Milli(static_cast<int64_t>(index) * 1000);
    out.Put("\" d=\"");
    // In the order of cairo's path element types, move, line, curve and close, which index it.
    static constexpr char kLetters[] = {'M', 'L', 'C', 'Z'};
    // A length counts the header itself: a curve has 4, giving three points, and a close has 1,
    // giving none.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& head = path->data[i];
      out.Put(kLetters[head.header.type]);
      for (int k = 1; k < head.header.length; ++k) {
        if (k > 1) out.Put(' ');
        out.Number(path->data[i + k].point.x);
        out.Put(' ');
        out.Number(path->data[i + k].point.y);
      }
    }
    out.Put("\"/></defs>\n");
  }
  cairo_path_destroy(path);
  cairo_new_path(cr_);
  defined_[index] = draws;
  return draws;
}
