// The GDI backend of the painter, and DrawingPaint and VxPaintFirst on Windows, where the
// device context is the memory DC that Corvane's SurfaceOpen made (a 32-bit DIB section is
// selected into it). There is no cairo for Windows in Debian, so this backend draws the
// walker's already clipped and flattened strokes, fills and text runs with plain GDI.
//
// Pixel geometry follows the cairo backend closely enough for the same pictures (not to the
// pixel): the walker's coordinates are continuous with pixel edges at whole numbers, so fills
// and the clip rectangle use them rounded (GDI leaves out the right and bottom edge, as a
// pixel-edge rectangle does), and pens, which GDI centres on a pixel, use them floored.
// GDI paints crisp pixels only; the drawing's paintFlag picks anti-aliased text alone.
#if defined(_WIN32)
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "kernels/vextrel/vextrel_instruments.h"
#include "kernels/vextrel/vextrel_painter.h"
#include "kernels/vextrel/vextrel_store.h"

namespace {

constexpr int32_t kMaxSide = 32767;

LONG Edge(double v) { return static_cast<LONG>(std::lround(v)); }
LONG Centre(double v) { return static_cast<LONG>(std::floor(v)); }

class GdiPainter final : public VxPainter {
 public:
  explicit GdiPainter(HDC dc) : dc_(dc) {}
  GdiPainter(const GdiPainter&) = delete;
  GdiPainter& operator=(const GdiPainter&) = delete;
  ~GdiPainter() override { Release(); }

  void Begin(const VxFrame& frame) override {
    saved_ = SaveDC(dc_);
    SelectClipRgn(dc_, nullptr);
    const RECT all = {0, 0, frame.surfaceWidth, frame.surfaceHeight};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    IntersectClipRect(dc_, frame.clipLeft, frame.clipTop, frame.clipRight, frame.clipBottom);
    SetBkMode(dc_, TRANSPARENT);
    SetPolyFillMode(dc_, ALTERNATE);   // even-odd, as the cairo backend fills
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SetGraphicsMode(dc_, GM_ADVANCED);  // turned text in any font
    antialias_ = frame.antialias;
    // The walker keeps pens and text within the picture already; GDI under wine spends time
    // in proportion to a pen's width, so this backend holds to that bound on its own too.
    const double w = std::max(frame.clipRight - frame.clipLeft, 1);
    const double h = std::max(frame.clipBottom - frame.clipTop, 1);
    widestPen_ = std::hypot(w, h);
    largestEm_ = std::max(w, h);
  }

  void Stroke(const VxPoint* points, const int32_t* runLengths, int32_t runCount, bool closed,
              const VxStroke& stroke) override {
    UsePen(stroke);
    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    const VxPoint* p = points;
    for (int32_t run = 0; run < runCount; ++run) {
      const int32_t n = runLengths[run];
      if (n <= 0) continue;
      scratch_.clear();
      for (int32_t i = 0; i < n; ++i) scratch_.push_back({Centre(p[i].x), Centre(p[i].y)});
      if (closed && n > 2) {
        Polygon(dc_, scratch_.data(), n);   // closed with a proper join at the first point
      } else {
        if (n == 1) scratch_.push_back(scratch_[0]);   // a dot still shows its pen
        Polyline(dc_, scratch_.data(), static_cast<int>(scratch_.size()));
      }
      p += n;
    }
  }

  void Fill(const VxPoint* points, int32_t count, uint32_t color) override {
    if (count < 3) return;
    UseBrush(color);
    SelectObject(dc_, GetStockObject(NULL_PEN));
    scratch_.clear();
    for (int32_t i = 0; i < count; ++i) scratch_.push_back({Edge(points[i].x), Edge(points[i].y)});
    // With no pen GDI fills one pixel short on the right and at the bottom; a pixel-edge
    // polygon covers exactly that, so nothing is added back.
    Polygon(dc_, scratch_.data(), count);
  }

  // GDI cannot scale a glyph to its cell: each character at its natural width at the start of
  // its cell.
  void TextCells(VxPoint origin, double size, double cellWidth, int32_t quarterTurns,
                 const char* utf8, uint32_t color) override {
    VxForEachCell(origin, cellWidth, quarterTurns, utf8, [&](VxPoint at, const char* one) {
      Text(at, size, quarterTurns, one, color);
    });
  }

  // One character: origin at the start of its baseline, size the em in pixels.
  void Text(VxPoint origin, double size, int32_t quarterTurns, const char* utf8,
            uint32_t color) {
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (wide <= 1) return;
    text_.assign(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text_.data(), wide);
    // Escapement counts tenths of a degree anticlockwise on the screen; ours turn clockwise.
    const int escapement = quarterTurns == 1 ? 2700 : quarterTurns == 2 ? 1800 : 0;
    const LONG em = std::max<LONG>(1, Edge(std::min(size, largestEm_)));
    if (!UseFont(em, escapement)) return;
    SetTextColor(dc_, static_cast<COLORREF>(color & 0xFFFFFFu));   // same byte order
    TextOutW(dc_, Edge(origin.x), Edge(origin.y), text_.c_str(), wide - 1);
  }

  void End() override {
    if (saved_ != 0) RestoreDC(dc_, saved_);   // also puts back the DC's own pen/brush/font
    saved_ = 0;
    Release();
  }

 private:
  void UsePen(const VxStroke& stroke) {
    const int32_t style = stroke.lineStyle >= 0 && stroke.lineStyle <= 3 ? stroke.lineStyle : 0;
    const DWORD width =
        static_cast<DWORD>(std::clamp(std::round(stroke.width), 1.0, std::ceil(widestPen_)));
    if (pen_ != nullptr && penColor_ == stroke.color && penWidth_ == width && penStyle_ == style) {
      SelectObject(dc_, pen_);   // a fill in between selected the null pen
      return;
    }
    // Dash lengths as the cairo backend makes them, in units of the pen width (at least 2).
    const DWORD u = std::max<DWORD>(width, 2);
    const DWORD dash[2] = {4 * u, 2 * u};
    const DWORD dot[2] = {u, u};
    const DWORD dashDot[4] = {4 * u, 2 * u, u, 2 * u};
    const DWORD* pattern = style == 1 ? dash : style == 2 ? dot : style == 3 ? dashDot : nullptr;
    const DWORD patternLength = style == 3 ? 4 : pattern != nullptr ? 2 : 0;
    LOGBRUSH brush = {BS_SOLID, static_cast<COLORREF>(stroke.color & 0xFFFFFFu), 0};
    // Square caps keep a solid pel-wide line whole at both ends; dashes get flat ones.
    const DWORD kind = PS_GEOMETRIC | PS_JOIN_MITER |
                       (pattern != nullptr ? PS_USERSTYLE | PS_ENDCAP_FLAT
                                           : PS_SOLID | PS_ENDCAP_SQUARE);
    HPEN made = ExtCreatePen(kind, width, &brush, patternLength, pattern);
    if (made == nullptr) made = CreatePen(PS_SOLID, static_cast<int>(width), brush.lbColor);
    if (made == nullptr) return;
    SelectObject(dc_, made);
    if (pen_ != nullptr) DeleteObject(pen_);
    pen_ = made;
    penColor_ = stroke.color;
    penWidth_ = width;
    penStyle_ = style;
  }

  // Fonts are kept for the whole paint, one per em and turn: a font is slow to make (under
  // wine most of a text-heavy paint), and text of a few sizes alternates.
  bool UseFont(LONG em, int escapement) {
    for (const Font& f : fonts_) {
      if (f.em == em && f.escapement == escapement) {
        SelectObject(dc_, f.font);
        return true;
      }
    }
    if (fonts_.size() >= kMaxFonts) {
      SelectObject(dc_, GetStockObject(SYSTEM_FONT));
      DeleteObject(fonts_.front().font);
      fonts_.erase(fonts_.begin());
    }
    HFONT made = CreateFontW(-em, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             antialias_ ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY,
                             FIXED_PITCH | FF_MODERN, L"Courier New");
    if (made == nullptr) return false;
    fonts_.push_back({em, escapement, made});
    SelectObject(dc_, made);
    return true;
  }

  void UseBrush(uint32_t color) {
    if (brush_ == nullptr || brushColor_ != color) {
      HBRUSH made = CreateSolidBrush(static_cast<COLORREF>(color & 0xFFFFFFu));
      if (made == nullptr) return;
      if (brush_ != nullptr) {
        SelectObject(dc_, GetStockObject(NULL_BRUSH));
        DeleteObject(brush_);
      }
      brush_ = made;
      brushColor_ = color;
    }
    SelectObject(dc_, brush_);
  }

  // Our objects must not be selected when they are deleted: stock ones take their place.
  void Release() {
    if (pen_ == nullptr && brush_ == nullptr && fonts_.empty()) return;
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(NULL_BRUSH));
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    if (pen_ != nullptr) DeleteObject(pen_);
    if (brush_ != nullptr) DeleteObject(brush_);
    for (const Font& f : fonts_) DeleteObject(f.font);
    pen_ = nullptr;
    brush_ = nullptr;
    fonts_.clear();
  }

  HDC dc_;
  int saved_ = 0;
  bool antialias_ = false;
  double widestPen_ = 1.0;   // pixels: the picture's diagonal
  double largestEm_ = 1.0;   // pixels: the picture's longer side
  HPEN pen_ = nullptr;
  uint32_t penColor_ = 0;
  DWORD penWidth_ = 0;
  int32_t penStyle_ = -1;
  HBRUSH brush_ = nullptr;
  uint32_t brushColor_ = 0;
  struct Font {
    LONG em;
    int escapement;
    HFONT font;
  };
  static constexpr size_t kMaxFonts = 64;   // the oldest goes when a 65th is needed
  std::vector<Font> fonts_;
  std::vector<POINT> scratch_;
  std::wstring text_;
};

}  // namespace

int32_t VxBackendPaint(DeviceContext context, DrawingHandle* drawing, int32_t limit) {
  DrawingStore* store = VxLookupStore(drawing);
  if (store == nullptr) return kVxNoDrawing;
  if (context == nullptr) return kVxBadContext;
  // The surface's size is that of the bitmap selected into the DC; a DC without one of
  // ours (a memory DC still holding its 1 × 1 monochrome default) is refused.
  HGDIOBJ selected = GetCurrentObject(context, OBJ_BITMAP);
  BITMAP bm = {};
  if (selected == nullptr || GetObjectW(selected, sizeof(bm), &bm) != sizeof(bm) ||
      bm.bmBitsPixel < 24) {
    return kVxBadContext;
  }
  const LONG width = bm.bmWidth;
  const LONG height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return kVxBadContext;
  const NapRect& view = drawing->viewRect;
  if (view.right <= view.left || view.bottom <= view.top) return 1;   // nothing to paint
  GdiPainter painter(context);
  int32_t result = 1;
  try {
    result = VxPaintStore(*store, view, width, height, drawing->paintFlag == 1, limit, painter);
  } catch (const std::bad_alloc&) {
    painter.End();
    result = kVxNoMemory;
  }
  GdiFlush();
  return result;
}

#endif  // _WIN32
