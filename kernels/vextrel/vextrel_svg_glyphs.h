// The glyph outlines of the SVG writer's text: the face the PNG paints text with, its outlines
// taken from cairo once per glyph and written as a path of kVxSvgEm units to the em, baseline
// at y 0, for <use> to place.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kernels/vextrel/vextrel_svg_out.h"

inline constexpr double kVxSvgEm = 64.0;   // units of a glyph's outline to the em

class VxSvgGlyphs {
 public:
  VxSvgGlyphs();
  ~VxSvgGlyphs();
  VxSvgGlyphs(const VxSvgGlyphs&) = delete;
  VxSvgGlyphs& operator=(const VxSvgGlyphs&) = delete;

  bool Ready() const { return ready_; }
  // The face's advance per em.
  double Advance() const { return advance_; }
  // The glyphs of utf8, one per character (cairo's toy text maps one to one); false for text
  // that is not UTF-8.
  bool Indices(const char* utf8, std::vector<uint32_t>* indices);
  // Defines glyph index for <use xlink:href="#gINDEX"> (a <defs> element on out) unless it
  // was defined before; false when the glyph draws nothing (a space), so needs no use.
  bool Define(uint32_t index, VxSvgText& out);

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
  bool ready_ = false;
  double advance_ = 0;
  std::unordered_map<uint32_t, bool> defined_;   // index: whether it draws anything
};
