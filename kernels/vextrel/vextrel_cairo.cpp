// The cairo backend of the painter, built as its own module (libvextrel_cairo.so): the paint
// that libvextrel's DrawingPaint and VxPaintFirst reach through VxCairoModuleEntry once they
// load it, and VxPaintCairo and VxPaintSurface for hosts that link the module themselves.
//
// State churn is kept low: colour, width, dash and cap are set only when they change, and
// the font face and options are set once per paint. The face is made once per process.
//
// cairo strokes a path as one polygon and resolves every crossing of its edges, which costs
// the square of the segments when they overlap (a path that runs back and forth over itself:
// 62 500 vertices took 6.6 s). Long runs are therefore stroked in pieces of kStrokePiece
// segments: the pieces overlap by one segment, so every join is drawn, and meet with butt
// ends, so the union of the pieces is the stroke of the whole run; a solid run's own two ends
// are lengthened by half the pen for the square caps they would have had, and a dashed run's
// pieces continue its dash pattern.
#include "kernels/vextrel/vextrel_cairo.h"
#include "kernels/vextrel/vextrel_cairo_guard.h"
#include "kernels/vextrel/vextrel_cairo_module.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "kernels/vextrel/vextrel_instruments.h"
#include "kernels/vextrel/vextrel_painter.h"
#include "kernels/vextrel/vextrel_store.h"
#include "kernels/vextrel/vextrel_textcells.h"

namespace {

constexpr int32_t kStrokePiece = 256;   // segments a stroke call takes at most

struct Fonts {
  cairo_font_options_t* crisp = nullptr;
  cairo_font_options_t* smooth = nullptr;
};

// fontconfig and the font options are set up once for every thread. The face itself is
// taken per paint (from cairo's own, locked cache of faces): a face kept for the life of the
// process would outlive a host's cairo_debug_reset_static_data.
const Fonts& SharedFonts() {
  static std::once_flag once;
  static Fonts fonts;
  std::call_once(once, [] {
    FcInit();
    fonts.crisp = cairo_font_options_create();
    cairo_font_options_set_antialias(fonts.crisp, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(fonts.crisp, CAIRO_HINT_METRICS_OFF);
    fonts.smooth = cairo_font_options_create();
    cairo_font_options_set_antialias(fonts.smooth, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(fonts.smooth, CAIRO_HINT_METRICS_OFF);
  });
  return fonts;
}

class CairoPainter final : public VxPainter {
 public:
  // background: the colour word that the surface is cleared to first (black for the filter).
  CairoPainter(cairo_t* cr, uint32_t background) : cr_(cr), background_(background) {}

  void Begin(const VxFrame& frame) override {
    cairo_save(cr_);
    cairo_reset_clip(cr_);
    if (!frame.keepSurface) {
      cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr_, (background_ & 0xFF) / 255.0,
                           ((background_ >> 8) & 0xFF) / 255.0,
                           ((background_ >> 16) & 0xFF) / 255.0);
      cairo_rectangle(cr_, 0, 0, frame.surfaceWidth, frame.surfaceHeight);
      cairo_fill(cr_);
      cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    }
    cairo_rectangle(cr_, frame.clipLeft, frame.clipTop, frame.clipRight - frame.clipLeft,
                    frame.clipBottom - frame.clipTop);
    cairo_clip(cr_);
    // FAST looks the same on these flat pictures and halves the time of the smooth mode.
    cairo_set_antialias(cr_, frame.antialias ? CAIRO_ANTIALIAS_FAST : CAIRO_ANTIALIAS_NONE);
    antialias_ = frame.antialias;
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    color_ = 0xFFFFFFFFu;   // nothing set yet
  }

  void Stroke(const VxPoint* points, const int32_t* runLengths, int32_t runCount, bool closed,
              const VxStroke& stroke) override {
    SetColor(stroke.color);
    if (stroke.width != width_) {
      width_ = stroke.width;
      cairo_set_line_width(cr_, width_);
    }
    const int32_t style = stroke.lineStyle >= 0 && stroke.lineStyle <= 3 ? stroke.lineStyle : 0;
    if (style != style_ || (style != 0 && dashWidth_ != stroke.width)) {
      style_ = style;
      dashWidth_ = stroke.width;
      SetDash(0.0);
      // Square caps make a solid pel-wide line whole at both ends; they would fill the gaps
      // of a dashed one.
      cairo_set_line_cap(cr_, style == 0 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    }
    const VxPoint* p = points;
    for (int32_t run = 0; run < runCount; ++run) {
      const int32_t n = runLengths[run];
      if (n > kStrokePiece + 1) {
        StrokeInPieces(p, n, closed);
      } else if (n > 0) {
        cairo_move_to(cr_, p[0].x, p[0].y);
        for (int32_t i = 1; i < n; ++i) cairo_line_to(cr_, p[i].x, p[i].y);
        if (closed) cairo_close_path(cr_);
      }
      p += std::max(n, 0);
    }
    cairo_stroke(cr_);
  }

  void Fill(const VxPoint* points, int32_t count, uint32_t color) override {
    SetColor(color);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (int32_t i = 1; i < count; ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
    cairo_fill(cr_);
  }

  // Glyphs scaled by cellWidth / the face's advance, each placed at the start of its own
  // cell (whatever the face's advances are); one cairo_show_glyphs per line.
  void TextCells(VxPoint origin, double size, double cellWidth, int32_t quarterTurns,
                 const char* utf8, uint32_t color) override {
    static constexpr double kAlongX[3] = {1, 0, -1};
    static constexpr double kAlongY[3] = {0, 1, 0};
    SetUpFont();
    SetColor(color);
    const int32_t turns = quarterTurns >= 0 && quarterTurns <= 2 ? quarterTurns : 0;
    // The stretch in steps of 1/32: every distinct font matrix is a scaled font of its own
    // whose glyphs FreeType renders anew, and the widths that fit runs onto the page vary
    // run by run. The cells stay exact; a glyph is at most 1.6 % off its cell's width.
    const double stretch = std::round(cellWidth / (advance_ * size) * 32.0) / 32.0;
    SetMatrix(size, std::max(stretch, 1.0 / 32.0), turns);
    cairo_glyph_t* glyphs = glyphs_;
    int count = kGlyphRoom;
    if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), origin.x, origin.y, utf8,
                                         -1, &glyphs, &count, nullptr, nullptr,
                                         nullptr) != CAIRO_STATUS_SUCCESS) {
      return;   // not valid UTF-8: the walker writes only valid text
    }
    // The toy API maps one character to one glyph, so glyph i is cell i.
    for (int i = 0; i < count; ++i) {
      glyphs[i].x = origin.x + i * cellWidth * kAlongX[turns];
      glyphs[i].y = origin.y + i * cellWidth * kAlongY[turns];
    }
    cairo_show_glyphs(cr_, glyphs, count);
    if (glyphs != glyphs_) cairo_glyph_free(glyphs);
  }

  // The run of n points (more than one piece) as pieces; see the top of the file. A closed
  // run goes round once more to its second point, so that the join at its first is drawn.
  void StrokeInPieces(const VxPoint* p, int32_t n, bool closed) {
    cairo_stroke(cr_);   // the shorter runs gathered so far
    path_.assign(p, p + n);
    if (closed) {
      path_.push_back(p[0]);
      path_.push_back(p[1]);
    } else if (style_ == 0) {
      LengthenEnd(0, 1);
      LengthenEnd(static_cast<std::ptrdiff_t>(path_.size()) - 1, -1);
    }
    cairo_save(cr_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    double along = 0.0;   // path length up to the piece's first point, for the dashes
    const size_t last = path_.size() - 1;
    for (size_t start = 0;;) {
      const size_t end = std::min(start + kStrokePiece, last);
      if (style_ != 0) SetDash(along);
      cairo_move_to(cr_, path_[start].x, path_[start].y);
      for (size_t i = start + 1; i <= end; ++i) cairo_line_to(cr_, path_[i].x, path_[i].y);
      cairo_stroke(cr_);
      if (end == last) break;
      for (size_t i = start; style_ != 0 && i + 1 < end; ++i) {
        along += std::hypot(path_[i + 1].x - path_[i].x, path_[i + 1].y - path_[i].y);
      }
      start = end - 1;   // one segment again: the join at end
    }
    cairo_restore(cr_);
  }

  // Moves path_[at] half the pen away from the first point that differs from it, looking from
  // at in steps of step: the square cap of that end, drawn with a butt end.
  void LengthenEnd(std::ptrdiff_t at, std::ptrdiff_t step) {
    const VxPoint end = path_[at];
    const auto size = static_cast<std::ptrdiff_t>(path_.size());
    for (std::ptrdiff_t i = at + step; i >= 0 && i < size; i += step) {
      const double dx = end.x - path_[i].x;
      const double dy = end.y - path_[i].y;
      const double length = std::hypot(dx, dy);
      if (length > 0) {
        path_[at] = {end.x + dx / length * width_ / 2, end.y + dy / length * width_ / 2};
        return;
      }
    }
  }

  // The dash pattern of style_ in units of the pen (at least 2 pixels), begun offset pixels in.
  void SetDash(double offset) {
    const double u = std::max(dashWidth_, 2.0);
    const double dash[2] = {4 * u, 2 * u};
    const double dot[2] = {u, u};
    const double dashDot[4] = {4 * u, 2 * u, u, 2 * u};
    switch (style_) {
      case 1: cairo_set_dash(cr_, dash, 2, offset); break;
      case 2: cairo_set_dash(cr_, dot, 2, offset); break;
      case 3: cairo_set_dash(cr_, dashDot, 4, offset); break;
      default: cairo_set_dash(cr_, nullptr, 0, 0); break;
    }
  }

  void End() override {
    cairo_restore(cr_);
    if (face_ != nullptr) cairo_font_face_destroy(face_);
    face_ = nullptr;
  }

 private:
  void SetUpFont() {
    if (face_ != nullptr) return;   // the first text of this paint sets the font up
    const Fonts& fonts = SharedFonts();
    face_ = cairo_toy_font_face_create("DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL,
                                       CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_face(cr_, face_);
    cairo_set_font_options(cr_, antialias_ ? fonts.smooth : fonts.crisp);
    // The face's own advance per em (the walker's natural width assumes DejaVu's).
    cairo_set_font_size(cr_, 1.0);
    cairo_font_extents_t extents;
    cairo_font_extents(cr_, &extents);
    advance_ = extents.max_x_advance > 0 ? extents.max_x_advance : kVxNaturalAdvance;
  }

  // The em across the run is size; along it, size × stretch; turned quarterTurns × 90°.
  void SetMatrix(double size, double stretch, int32_t quarterTurns) {
    const double along = size * stretch;
    cairo_matrix_t m;
    switch (quarterTurns) {
      case 1: cairo_matrix_init(&m, 0, along, -size, 0, 0, 0); break;    // 90° clockwise
      case 2: cairo_matrix_init(&m, -along, 0, 0, -size, 0, 0); break;   // 180°
      default: cairo_matrix_init(&m, along, 0, 0, size, 0, 0); break;
    }
    cairo_set_font_matrix(cr_, &m);
  }

  void SetColor(uint32_t color) {
    if (color == color_) return;
    color_ = color;
    cairo_set_source_rgb(cr_, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
  }

  cairo_t* cr_;
  uint32_t background_;   // colour word the surface is cleared to
  cairo_font_face_t* face_ = nullptr;
  double advance_ = kVxNaturalAdvance;   // the face's advance per em, once per paint
  static constexpr int kGlyphRoom = 256;   // glyphs of a line without an allocation
  cairo_glyph_t glyphs_[kGlyphRoom];
  bool antialias_ = false;
  uint32_t color_ = 0xFFFFFFFFu;
  double width_ = -1;
  int32_t style_ = -1;
  double dashWidth_ = -1;
  std::vector<VxPoint> path_;   // a long run being stroked in pieces
};

int32_t PaintOnCairo(cairo_t* cr, DrawingStore& store, const DrawingHandle& drawing,
                     const NapRect& view, int32_t width, int32_t height, int32_t limit,
                     uint32_t background = 0, int32_t first = 0) {
  CairoPainter painter(cr, background);
  try {
    return VxPaintStoreFrom(store, view, width, height, drawing.paintFlag == 1, first, limit,
                            painter);
  } catch (const std::bad_alloc&) {
    return kVxNoMemory;
  }
}

// The device context is checked by libvextrel (vextrel_cairo_loader.cpp) before it comes here.
int32_t PaintDevice(DeviceContext context, DrawingStore& store, const DrawingHandle& drawing,
                    int32_t limit) {
  VxCairoGuard guard;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      context->pixels, CAIRO_FORMAT_RGB24, context->width, context->height, context->stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return kVxNoMemory;
  }
  cairo_t* cr = cairo_create(surface);
  const int32_t result = PaintOnCairo(cr, store, drawing, drawing.viewRect, context->width,
                                      context->height, limit);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return result;
}

void ReleaseCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

constexpr VxCairoModule kModule = {sizeof(VxCairoModule), &PaintDevice, &ReleaseCaches};

}  // namespace

extern "C" {

VEXTREL_API const VxCairoModule* NAP_CDECL VxCairoModuleEntry() { return &kModule; }

VEXTREL_API int32_t NAP_CDECL VxPaintCairo(cairo_t* cr, DrawingHandle* drawing, int32_t width,
                                           int32_t height, int32_t objectLimit) {
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return kVxBadArgument;
  if (width < 1 || height < 1) return 1;
  const NapRect view = {0, 0, width, height};
  VxCairoGuard guard;
  return PaintOnCairo(cr, *store, *drawing, view, width, height, objectLimit);
}

VEXTREL_API int32_t NAP_CDECL VxPaintSurface(cairo_surface_t* surface, DrawingHandle* drawing,
                                             int32_t width, int32_t height,
                                             int32_t objectLimit) {
  return VxPaintSurfaceOn(surface, drawing, width, height, objectLimit, 0);
}

VEXTREL_API int32_t NAP_CDECL VxPaintSurfaceOn(cairo_surface_t* surface, DrawingHandle* drawing,
                                               int32_t width, int32_t height,
                                               int32_t objectLimit, uint32_t background) {
  return VxPaintSurfaceFrom(surface, drawing, width, height, 0, objectLimit, background);
}

VEXTREL_API int32_t NAP_CDECL VxPaintSurfaceFrom(cairo_surface_t* surface,
                                                 DrawingHandle* drawing, int32_t width,
                                                 int32_t height, int32_t firstObject,
                                                 int32_t objectLimit, uint32_t background) {
  if (surface == nullptr) return kVxBadArgument;
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  cairo_t* cr = nullptr;
  {
    VxCairoGuard guard;
    cr = cairo_create(surface);
  }
  int32_t result = kVxBadArgument;
  if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
    result = 1;
    if (width >= 1 && height >= 1) {
      const NapRect view = {0, 0, width, height};
      VxCairoGuard guard;
      result = PaintOnCairo(cr, *store, *drawing, view, width, height, objectLimit, background,
                            firstObject);
    }
  }
  VxCairoGuard guard;
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return result;
}

}  // extern "C"
