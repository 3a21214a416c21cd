#include "platform/window/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/window/backend.h"
#include "platform/window/gdi_objects.h"
#include "platform/window/window_internal.h"
#include "platform/window/window_system.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// Classic system colours (0x00BBGGRR).
COLORREF SystemColorTable(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
  }
  return RGB(192, 192, 192);
}

// Stock objects and system-colour brushes live as long as the program.
struct StockObjects {
  HBRUSH__ brushes[6];
  HPEN__ pens[3];
  HBRUSH__ system[32];
  HFONT__ fonts[2];
  StockObjects() {
    const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};
    for (int i = 0; i < 6; ++i) {
      brushes[i].stock = true;
      brushes[i].brush.lbStyle = i == NULL_BRUSH ? BS_NULL : BS_SOLID;
      brushes[i].brush.lbColor = i < 5 ? greys[i] : 0;
    }
    const COLORREF penColors[3] = {RGB(255, 255, 255), RGB(0, 0, 0), 0};
    for (int i = 0; i < 3; ++i) {
      pens[i].stock = true;
      pens[i].pen.lopnStyle = i == 2 ? PS_NULL : PS_SOLID;
      pens[i].pen.lopnWidth.x = 1;
      pens[i].pen.lopnColor = penColors[i];
    }
    for (int i = 0; i < 32; ++i) {
      system[i].stock = true;
      system[i].brush.lbStyle = BS_SOLID;
      system[i].brush.lbColor = SystemColorTable(i);
    }
    for (HFONT__& font : fonts) {
      font.stock = true;
      font.font.lfHeight = -11;  // 8 points at 96 dots per inch
      font.font.lfWeight = FW_NORMAL;
      std::strcpy(font.font.lfFaceName, "MS Sans Serif");
    }
    fonts[0].font.lfWeight = FW_BOLD;
    std::strcpy(fonts[0].font.lfFaceName, "System");
  }
};

StockObjects& Stock() {
  static StockObjects* stock = new StockObjects;
  return *stock;
}

// Class brushes may be given as a system colour index plus one.
HBRUSH ResolveBrush(HBRUSH brush) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (value > 0 && value <= 32) return &Stock().system[value - 1];
  return brush;
}

LONG RoundDiv(double value) { return static_cast<LONG>(std::lround(value)); }

LONG MulDivRounded(LONG a, LONG b, LONG c) {
  if (c == 0) return 0;
  const std::int64_t product = static_cast<std::int64_t>(a) * b;
  const std::int64_t half = (c > 0 ? c : -c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
  return static_cast<LONG>(negative ? -magnitude : magnitude);
}

Surface& ScreenSurface() {
  static Surface* screen = [] {
    const SIZE size = Backend().ScreenSize();
    return new Surface(size.cx, size.cy, PixelFromColor(SystemColorTable(COLOR_BACKGROUND)));
  }();
  return *screen;
}

HDC NewContext(HDC__::Kind kind) {
  HDC dc = new HDC__;
  dc->kind = kind;
  dc->state.pen = &Stock().pens[1];
  dc->state.brush = &Stock().brushes[WHITE_BRUSH];
  dc->state.font = &Stock().fonts[1];
  return dc;
}

// The ternary raster operation on 24 bits: bit i of `code` is the result for the pattern,
// source and destination bits (P << 2 | S << 1 | D).
std::uint32_t Rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  switch (code) {
    case 0x00: return 0;
    case 0xFF: return kWhite;
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x55: return ~d & kWhite;
    case 0x5A: return p ^ d;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0xE2: return (s & p) | (~s & d & kWhite);
  }
  std::uint32_t result = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    const std::uint32_t pm = (i & 4) ? p : ~p, sm = (i & 2) ? s : ~s, dm = (i & 1) ? d : ~d;
    result |= pm & sm & dm;
  }
  return result & kWhite;
}

// The binary raster operation of pens: code - 1 is the truth table over (P << 1 | D).
std::uint32_t Rop2(int code, std::uint32_t p, std::uint32_t d) {
  if (code == R2_COPYPEN) return p;
  const int table = (code - 1) & 0xF;
  std::uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    if (!((table >> i) & 1)) continue;
    result |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
  }
  return result & kWhite;
}

bool UsesPattern(std::uint8_t code) { return ((code >> 4) ^ code) & 0x0F; }
bool UsesSource(std::uint8_t code) { return ((code >> 2) ^ code) & 0x33; }

// One bit of the six hatch patterns in their 8 x 8 cell.
bool HatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 3;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 4 || y == 3;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
  }
  return false;
}

// The brush's pixel at device (x, y), or nothing where a transparent hatch leaves the
// destination alone.
bool BrushPixel(HDC dc, HBRUSH brush, LONG x, LONG y, std::uint32_t& pixel) {
  const LOGBRUSH& b = brush->brush;
  if (b.lbStyle == BS_NULL) return false;
  const int px = static_cast<int>(((x - dc->state.brushOrg.x) % 8 + 8) % 8);
  const int py = static_cast<int>(((y - dc->state.brushOrg.y) % 8 + 8) % 8);
  if (b.lbStyle == BS_HATCHED) {
    if (HatchBit(static_cast<int>(b.lbHatch), px, py)) {
      pixel = gdi_internal::DevicePixelOf(dc, b.lbColor);
      return true;
    }
    if (dc->state.bkMode == TRANSPARENT) return false;
    pixel = gdi_internal::DevicePixelOf(dc, dc->state.background);
    return true;
  }
  if (b.lbStyle == BS_PATTERN && brush->pattern.width > 0) {
    const std::uint32_t value = brush->pattern.At(px % brush->pattern.width, py % brush->pattern.height);
    if (brush->monoPattern)
      pixel = gdi_internal::DevicePixelOf(dc, value ? dc->state.background : dc->state.text);
    else
      pixel = value;
    return true;
  }
  pixel = gdi_internal::DevicePixelOf(dc, b.lbColor);
  return true;
}

// Calls `row(pixels, count, deviceX)` for each run of [x0, x1) on row y inside the clip.
template <class RowFunction>
void ForEachClippedRun(HDC dc, LONG y, LONG x0, LONG x1, RowFunction row) {
  if (!dc->surface || x1 <= x0) return;
  const LONG sy = y + dc->origin.y;
  if (sy < 0 || sy >= dc->surface->height) return;
  for (const RECT& r : gdi_internal::EffectiveClip(dc).Rects()) {
    if (sy < r.top || sy >= r.bottom) continue;
    const LONG from = std::max(x0 + dc->origin.x, std::max<LONG>(r.left, 0));
    const LONG to = std::min(x1 + dc->origin.x, std::min<LONG>(r.right, dc->surface->width));
    if (from < to) row(&dc->surface->At(from, sy), to - from, from - dc->origin.x);
  }
}

void FillDeviceRect(HDC dc, HBRUSH brush, RECT r) {
  brush = ResolveBrush(brush);
  if (!brush || IsRectEmpty(r)) return;
  const int rop = dc->state.rop2;
  if (brush->brush.lbStyle == BS_SOLID && rop == R2_COPYPEN) {
    // The common case: one colour copied, row by row.
    // One row of the colour, copied into each run (the C library's copy is vectorised).
    const std::vector<std::uint32_t> line(static_cast<std::size_t>(r.right - r.left),
                                          gdi_internal::DevicePixelOf(dc, brush->brush.lbColor));
    for (LONG y = r.top; y < r.bottom; ++y)
      ForEachClippedRun(dc, y, r.left, r.right, [&](std::uint32_t* out, LONG count, LONG) {
        std::memcpy(out, line.data(), static_cast<std::size_t>(count) * sizeof(std::uint32_t));
      });
    return;
  }
  for (LONG y = r.top; y < r.bottom; ++y)
    gdi_internal::FillSpan(dc, y, r.left, r.right, [&](LONG x, LONG yy, std::uint32_t d) {
      std::uint32_t p;
      if (!BrushPixel(dc, brush, x, yy, p)) return d;
      return Rop2(rop, p, d);
    });
}

RECT Normalized(POINT a, POINT b) {
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

RECT DeviceRect(HDC dc, int left, int top, int right, int bottom) {
  return Normalized(gdi_internal::ToDevice(dc, left, top), gdi_internal::ToDevice(dc, right, bottom));
}

// ---- Pens ----

// The on/off run lengths of the cosmetic dash styles, in pixels.
const std::vector<int>& DashRuns(UINT style) {
  static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
  }
  return none;
}

LONG PenWidth(HDC dc) {
  const LOGPEN& pen = dc->state.pen->pen;
  if (pen.lopnWidth.x <= 1) return 1;
  // Wide pens scale with the mapping.
  const POINT a = gdi_internal::ToDevice(dc, 0, 0), b = gdi_internal::ToDevice(dc, pen.lopnWidth.x, 0);
  return std::max<LONG>(1, std::abs(b.x - a.x));
}

struct PenPlotter {
  HDC dc;
  std::uint32_t color, background;
  UINT style;
  LONG width;
  long step = 0;  // position in the dash pattern

  explicit PenPlotter(HDC d) : dc(d) {
    const LOGPEN& pen = d->state.pen->pen;
    color = gdi_internal::DevicePixelOf(d, pen.lopnColor);
    background = gdi_internal::DevicePixelOf(d, d->state.background);
    style = pen.lopnStyle & 0xF;
    width = PenWidth(d);
  }
  bool Null() const { return style == PS_NULL; }

  void Plot(LONG x, LONG y, std::uint32_t pixel) {
    const int rop = dc->state.rop2;
    auto combine = [&](LONG, LONG, std::uint32_t d) { return Rop2(rop, pixel, d); };
    if (width <= 1) {
      gdi_internal::FillSpan(dc, y, x, x + 1, combine);
      return;
    }
    const LONG half = (width - 1) / 2;
    for (LONG yy = y - half; yy < y - half + width; ++yy) gdi_internal::FillSpan(dc, yy, x - half, x - half + width, combine);
  }

  void Point(LONG x, LONG y) {
    const std::vector<int>& runs = DashRuns(style);
    if (runs.empty() || width > 1) {
      Plot(x, y, color);
      return;
    }
    long period = 0;
    for (int run : runs) period += run;
    long at = step++ % period;
    std::size_t i = 0;
    while (at >= runs[i]) at -= runs[i++];
    if (i % 2 == 0)
      Plot(x, y, color);
    else if (dc->state.bkMode == OPAQUE)
      Plot(x, y, background);
  }

  // Device coordinates; the end point is left out.
  void Line(POINT a, POINT b) {
    LONG x = a.x, y = a.y;
    const LONG dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const LONG sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    if (dx >= dy) {
      LONG error = 2 * dy - dx;
      for (LONG i = 0; i < dx; ++i) {
        Point(x, y);
        if (error > 0 || (error == 0 && sx > 0)) {
          y += sy;
          error -= 2 * dx;
        }
        error += 2 * dy;
        x += sx;
      }
    } else {
      LONG error = 2 * dx - dy;
      for (LONG i = 0; i < dy; ++i) {
        Point(x, y);
        if (error > 0 || (error == 0 && sy > 0)) {
          x += sx;
          error -= 2 * dy;
        }
        error += 2 * dx;
        y += sy;
      }
    }
    gdi_internal::MarkDirty(dc, Normalized(a, b));
    gdi_internal::MarkDirty(dc, RECT{b.x - width, b.y - width, b.x + width + 1, b.y + width + 1});
  }
};

// ---- Ellipses ----

struct EllipseShape {
  double cx, cy, a, b;  // centre and radii in pixel-centre space
  explicit EllipseShape(const RECT& r, double inset = 0)
      : cx((r.left + r.right) / 2.0), cy((r.top + r.bottom) / 2.0), a((r.right - r.left) / 2.0 - inset),
        b((r.bottom - r.top) / 2.0 - inset) {}
  bool Inside(LONG x, LONG y) const {
    if (a <= 0 || b <= 0) return false;
    const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
    return u * u + v * v <= 1.0;
  }
  // The angle of a pixel centre, counter-clockwise on screen from the positive x axis.
  double Angle(double x, double y) const { return std::atan2(-(y - cy) / std::max(b, 1e-9), (x - cx) / std::max(a, 1e-9)); }
  POINT PointAt(double angle) const {
    return POINT{static_cast<LONG>(std::lround(cx + a * std::cos(angle) - 0.5)),
                 static_cast<LONG>(std::lround(cy - b * std::sin(angle) - 0.5))};
  }
};

double Sweep(double from, double to) {
  double sweep = to - from;
  while (sweep <= 0) sweep += 2 * M_PI;
  return sweep;
}

enum class ArcKind { kArc, kPie, kChord, kEllipse };

void DrawEllipseFamily(HDC dc, const RECT& box, ArcKind kind, POINT start, POINT end) {
  PenPlotter pen(dc);
  const LONG w = pen.Null() ? 0 : pen.width;
  const EllipseShape outer(box);
  const EllipseShape inner(box, w);
  const double startAngle = outer.Angle(start.x, start.y), endAngle = outer.Angle(end.x, end.y);
  const double sweep = kind == ArcKind::kEllipse || (start.x == end.x && start.y == end.y) ? 2 * M_PI : Sweep(startAngle, endAngle);
  const POINT p1 = outer.PointAt(startAngle), p2 = outer.PointAt(startAngle + sweep);
  auto inRange = [&](LONG x, LONG y) {
    if (sweep >= 2 * M_PI) return true;
    return Sweep(startAngle, outer.Angle(x + 0.5, y + 0.5)) <= sweep + 1e-9;
  };
  // Which side of the chord line the arc lies on.
  const double midAngle = startAngle + sweep / 2;
  const double mx = outer.cx + outer.a * std::cos(midAngle), my = outer.cy - outer.b * std::sin(midAngle);
  auto side = [&](double x, double y) { return (p2.x + 0.5 - (p1.x + 0.5)) * (y - (p1.y + 0.5)) - (p2.y + 0.5 - (p1.y + 0.5)) * (x - (p1.x + 0.5)); };
  const bool arcSide = side(mx, my) >= 0;
  auto inShape = [&](LONG x, LONG y) {
    if (kind == ArcKind::kPie) return inRange(x, y);
    if (kind == ArcKind::kChord) return sweep >= 2 * M_PI || (side(x + 0.5, y + 0.5) >= 0) == arcSide;
    return true;
  };
  HBRUSH brush = ResolveBrush(dc->state.brush);
  const int rop = dc->state.rop2;
  for (LONG y = box.top; y < box.bottom; ++y) {
    for (LONG x = box.left; x < box.right; ++x) {
      if (!outer.Inside(x, y)) continue;
      const bool ring = w > 0 && !inner.Inside(x, y);
      if (ring) {
        if (inRange(x, y)) pen.Plot(x, y, pen.color);
      } else if (kind != ArcKind::kArc && inShape(x, y)) {
        gdi_internal::FillSpan(dc, y, x, x + 1, [&](LONG xx, LONG yy, std::uint32_t d) {
          std::uint32_t p;
          return BrushPixel(dc, brush, xx, yy, p) ? Rop2(rop, p, d) : d;
        });
      }
    }
  }
  if (!pen.Null() && sweep < 2 * M_PI) {
    const POINT centre{static_cast<LONG>(std::floor(outer.cx)), static_cast<LONG>(std::floor(outer.cy))};
    if (kind == ArcKind::kPie) {
      pen.Line(centre, p1);
      pen.Line(centre, p2);
    } else if (kind == ArcKind::kChord) {
      pen.Line(p1, p2);
    }
  }
  gdi_internal::MarkDirty(dc, box);
}

// ---- Polygons ----

PixelRegion PolygonArea(const std::vector<POINT>& points, int fillMode) {
  std::vector<PixelRegion::Run> runs;
  if (points.size() < 3) return PixelRegion();
  LONG top = points[0].y, bottom = points[0].y;
  for (const POINT& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  for (LONG y = top; y < bottom; ++y) {
    const double sy = y + 0.5;
    std::vector<std::pair<double, int>> crossings;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const POINT a = points[i], b = points[(i + 1) % points.size()];
      if (a.y == b.y) continue;
      const bool down = a.y < b.y;
      const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
      if (sy < y0 || sy >= y1) continue;
      const double x = a.x + (sy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
      crossings.emplace_back(x, down ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].second;
      const bool inside = fillMode == WINDING ? winding != 0 : (i % 2 == 0);
      if (!inside) continue;
      // Pixels whose centres lie between the crossings.
      const LONG left = static_cast<LONG>(std::ceil(crossings[i].first - 0.5));
      const LONG right = static_cast<LONG>(std::ceil(crossings[i + 1].first - 0.5));
      runs.push_back(PixelRegion::Run{y, left, right});
    }
  }
  return PixelRegion::FromRuns(std::move(runs));
}

void FillRegionDevice(HDC dc, const PixelRegion& area, HBRUSH brush) {
  for (const RECT& r : area.Rects()) FillDeviceRect(dc, brush, r);
  gdi_internal::MarkDirty(dc, area.Box());
}

// ---- Recording helpers ----

template <class Object>
std::shared_ptr<Object> CopyOf(const Object* object) {
  auto copy = std::make_shared<Object>(*object);
  copy->stock = false;
  return copy;
}

std::string Numbers(std::initializer_list<long> values) {
  std::string text;
  for (long v : values) text += " " + std::to_string(v);
  return text;
}

// ---- Bitmap conversion ----

// Reads pixel (x, y) of a DIB whose rows are in file order; answers 0x00RRGGBB.
std::uint32_t DibPixel(const BITMAPINFO* info, const std::uint8_t* bits, LONG x, LONG y) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const LONG height = std::abs(h.biHeight);
  const LONG row = h.biHeight > 0 ? height - 1 - y : y;
  const std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  const std::uint8_t* line = bits + stride * static_cast<std::size_t>(row);
  auto fromTable = [&](unsigned index) {
    const RGBQUAD& q = info->bmiColors[index];
    return (static_cast<std::uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
  };
  auto masked = [](std::uint32_t value, std::uint32_t mask) -> std::uint32_t {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const std::uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
  };
  switch (h.biBitCount) {
    case 1: return fromTable((line[x / 8] >> (7 - x % 8)) & 1);
    case 4: return fromTable((line[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8: return fromTable(line[x]);
    case 16: {
      const std::uint32_t v = line[x * 2] | (line[x * 2 + 1] << 8);
      std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
      if (h.biCompression == BI_BITFIELDS) std::memcpy(masks, info->bmiColors, sizeof masks);
      return (masked(v, masks[0]) << 16) | (masked(v, masks[1]) << 8) | masked(v, masks[2]);
    }
    case 24: return (line[x * 3 + 2] << 16) | (line[x * 3 + 1] << 8) | line[x * 3];
    case 32: {
      std::uint32_t v;
      std::memcpy(&v, line + x * 4, 4);
      if (h.biCompression == BI_BITFIELDS) {
        std::uint32_t masks[3];
        std::memcpy(masks, info->bmiColors, sizeof masks);
        return (masked(v, masks[0]) << 16) | (masked(v, masks[1]) << 8) | masked(v, masks[2]);
      }
      return v & kWhite;
    }
  }
  return 0;
}

bool SupportedDib(const BITMAPINFO* info) {
  if (!info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const WORD bits = h.biBitCount;
  return h.biWidth > 0 && h.biHeight != 0 &&
         (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
         (h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)));
}

// Copies a source rectangle into the destination through a raster operation; `sample` gives
// the source pixel (already converted to the destination's kind) for a destination pixel.
void BlitThrough(HDC dc, const RECT& target, DWORD rop, const std::function<std::uint32_t(LONG, LONG)>& sample) {
  const auto code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  const bool pattern = UsesPattern(code);
  HBRUSH brush = ResolveBrush(dc->state.brush);
  for (LONG y = target.top; y < target.bottom; ++y)
    gdi_internal::FillSpan(dc, y, target.left, target.right, [&](LONG x, LONG yy, std::uint32_t d) {
      std::uint32_t p = 0;
      if (pattern && !BrushPixel(dc, brush, x, yy, p)) p = 0;
      const std::uint32_t s = sample ? sample(x, yy) : 0;
      const std::uint32_t result = Rop3(code, p, s, d);
      return dc->mono ? (result == kWhite ? kWhite : (result == 0 ? 0u : (((result >> 16) & 0xFF) + ((result >> 8) & 0xFF) + (result & 0xFF) >= 384 ? kWhite : 0u))) : result;
    });
  gdi_internal::MarkDirty(dc, target);
}

// The source pixel as the destination sees it.
std::uint32_t ConvertPixel(HDC destination, HDC source, std::uint32_t pixel) {
  if (source->mono && !destination->mono)
    return pixel ? PixelFromColor(destination->state.background) : PixelFromColor(destination->state.text);
  if (!source->mono && destination->mono) return pixel == PixelFromColor(source->state.background) ? kWhite : 0;
  return pixel;
}

void Present(HDC dc) {
  if ((dc->kind == HDC__::kWindow) && dc->topLevel && !IsRectEmpty(dc->dirty)) window_internal::Changed(dc->topLevel, dc->dirty);
  dc->dirty = RECT{};
}

}  // namespace

// ---- Internal ----

namespace gdi_internal {

const PixelRegion& EffectiveClip(HDC dc) {
  HDC__::ClipCache& cache = dc->clipCache;
  if (cache.valid && cache.visible == dc->visible && cache.clip == dc->state.clip && cache.origin == dc->origin)
    return cache.result;
  PixelRegion clip = dc->visible;
  if (dc->state.clip) {
    PixelRegion own = *dc->state.clip;
    own.Offset(dc->origin.x, dc->origin.y);
    clip &= own;
  }
  cache.visible = dc->visible;
  cache.clip = dc->state.clip;
  cache.origin = dc->origin;
  cache.result = std::move(clip);
  cache.valid = true;
  return cache.result;
}

POINT ToDevice(HDC dc, double x, double y) {
  const DcState& s = dc->state;
  const double wx = x * s.worldScaleX + s.worldDx, wy = y * s.worldScaleY + s.worldDy;
  if (s.mapMode == MM_TEXT)
    return POINT{RoundDiv(wx - s.windowOrg.x + s.viewportOrg.x), RoundDiv(wy - s.windowOrg.y + s.viewportOrg.y)};
  return POINT{RoundDiv((wx - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx + s.viewportOrg.x),
               RoundDiv((wy - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy + s.viewportOrg.y)};
}

void FillSpan(HDC dc, LONG y, LONG x0, LONG x1, const std::function<std::uint32_t(LONG, LONG, std::uint32_t)>& pixel) {
  if (!dc->surface || x1 <= x0) return;
  const LONG sy = y + dc->origin.y;
  if (sy < 0 || sy >= dc->surface->height) return;
  const PixelRegion& clip = EffectiveClip(dc);
  for (const RECT& r : clip.Rects()) {
    if (sy < r.top || sy >= r.bottom) continue;
    const LONG from = std::max(x0 + dc->origin.x, std::max<LONG>(r.left, 0));
    const LONG to = std::min(x1 + dc->origin.x, std::min<LONG>(r.right, dc->surface->width));
    for (LONG sx = from; sx < to; ++sx) {
      std::uint32_t& d = dc->surface->At(sx, sy);
      d = pixel(sx - dc->origin.x, y, d) & kWhite;
    }
  }
}

void MarkDirty(HDC dc, const RECT& deviceRect) {
  RECT r = deviceRect;
  OffsetRect(r, dc->origin.x, dc->origin.y);
  UnionRect(dc->dirty, dc->dirty, r);
  if (dc->kind == HDC__::kMemory && dc->state.bitmap && dc->state.bitmap->dibSection) DibSectionOut(dc->state.bitmap);
}

bool Record(HDC dc, std::string text, std::function<void(HDC)> play) {
  if (!dc || dc->kind != HDC__::kRecording) return false;
  dc->recording->calls.push_back(HENHMETAFILE__::Call{std::move(text), std::move(play)});
  return true;
}

std::uint32_t DevicePixelOf(HDC dc, COLORREF color) {
  const std::uint32_t pixel = PixelFromColor(color & kWhite);
  if (!dc->mono) return pixel;
  const unsigned sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
  return sum >= 384 ? kWhite : 0;
}

}  // namespace gdi_internal

using gdi_internal::Record;
using gdi_internal::ToDevice;

COLORREF GetSysColor(int index) { return SystemColorTable(index); }
HBRUSH GetSysColorBrush(int index) { return &Stock().system[index & 31]; }

// ---- Contexts ----

HDC GetDC(HWND window) {
  if (!window) {
    HDC dc = NewContext(HDC__::kScreen);
    dc->surface = &ScreenSurface();
    dc->visible = PixelRegion(RECT{0, 0, dc->surface->width, dc->surface->height});
    return dc;
  }
  window_internal::DrawTarget target;
  if (!window_internal::TargetOf(window, true, target)) return nullptr;
  HDC dc = NewContext(HDC__::kWindow);
  dc->window = window;
  dc->topLevel = target.topLevel;
  dc->surface = target.surface;
  dc->origin = target.origin;
  dc->visible = std::move(target.visible);
  return dc;
}

HDC GetWindowDC(HWND window) { return GetDC(window); }

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  Present(dc);
  delete dc;
  return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  bool erase = false;
  PixelRegion update = window_internal::TakeUpdate(window, erase);
  HDC dc = GetDC(window);
  if (!dc) return nullptr;
  PixelRegion area = update;
  area.Offset(dc->origin.x, dc->origin.y);
  dc->visible &= area;
  if (erase) SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (paint) {
    paint->hdc = dc;
    paint->fErase = !erase;
    paint->rcPaint = update.Box();
  }
  return dc;
}

bool EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return false;
  return ReleaseDC(window, paint->hdc) != 0;
}

HDC CreateCompatibleDC(HDC) {
  HDC dc = NewContext(HDC__::kMemory);
  dc->surface = &dc->ownBitmapless;
  dc->mono = true;
  dc->visible = PixelRegion(RECT{0, 0, 1, 1});
  return dc;
}

bool DeleteDC(HDC dc) {
  if (!dc) return false;
  delete dc;
  return true;
}

int SaveDC(HDC dc) {
  if (Record(dc, "SaveDC", [](HDC t) { SaveDC(t); })) return 1;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

bool RestoreDC(HDC dc, int saved) {
  if (Record(dc, "RestoreDC" + Numbers({saved}), [saved](HDC t) { RestoreDC(t, saved); })) return true;
  const int count = static_cast<int>(dc->saved.size());
  const int index = saved < 0 ? count + saved : saved - 1;
  if (index < 0 || index >= count) return false;
  HBITMAP bitmap = dc->state.bitmap;
  dc->state = dc->saved[static_cast<std::size_t>(index)];
  dc->saved.resize(static_cast<std::size_t>(index));
  if (dc->state.bitmap != bitmap && dc->kind == HDC__::kMemory) SelectObject(dc, dc->state.bitmap);
  return true;
}

HDC CreatePageDC(SIZE size, int dpi) {
  if (size.cx <= 0 || size.cy <= 0 || dpi <= 0) return nullptr;
  HDC dc = NewContext(HDC__::kMemory);
  dc->dpi = dpi;
  dc->page = std::make_unique<Surface>(size.cx, size.cy, 0xFFFFFF);
  dc->surface = dc->page.get();
  dc->visible = PixelRegion(RECT{0, 0, size.cx, size.cy});
  return dc;
}

const Surface* PageSurface(HDC dc) { return dc && dc->page ? dc->page.get() : nullptr; }
const std::vector<PageText>* PageTexts(HDC dc) { return dc && dc->page ? &dc->pageText : nullptr; }

void ClearPage(HDC dc) {
  if (!dc || !dc->page) return;
  std::fill(dc->page->pixels.begin(), dc->page->pixels.end(), 0xFFFFFFu);
  dc->pageText.clear();
}

int GetDeviceCaps(HDC dc, int index) {
  if (dc && dc->page) {
    // Sizes in millimetres are rounded down, as a printer driver reports them.
    switch (index) {
      case HORZRES:
      case PHYSICALWIDTH: return dc->page->width;
      case VERTRES:
      case PHYSICALHEIGHT: return dc->page->height;
      case HORZSIZE: return static_cast<int>(dc->page->width * 254LL / (dc->dpi * 10LL));
      case VERTSIZE: return static_cast<int>(dc->page->height * 254LL / (dc->dpi * 10LL));
      case LOGPIXELSX:
      case LOGPIXELSY: return dc->dpi;
    }
  }
  const SIZE screen = Backend().ScreenSize();
  switch (index) {
    case HORZRES: return screen.cx;
    case VERTRES: return screen.cy;
    case BITSPIXEL: return dc && dc->mono ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
  }
  return 0;
}

HDC CreateEnhMetaFile(HDC, const char*, const RECT* frame, const char*) {
  HDC dc = NewContext(HDC__::kRecording);
  dc->recording = std::make_unique<HENHMETAFILE__>();
  if (frame) dc->recording->frame = *frame;
  return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
  if (!dc || dc->kind != HDC__::kRecording) return nullptr;
  HENHMETAFILE result = dc->recording.release();
  delete dc;
  return result;
}

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE recording, const RECT* rect) {
  if (!dc || !recording) return false;
  DcState before = dc->state;
  const RECT& frame = recording->frame;
  if (rect && !IsRectEmpty(frame)) {
    dc->state.worldScaleX = static_cast<double>(rect->right - rect->left) / (frame.right - frame.left);
    dc->state.worldScaleY = static_cast<double>(rect->bottom - rect->top) / (frame.bottom - frame.top);
    dc->state.worldDx = rect->left - frame.left * dc->state.worldScaleX;
    dc->state.worldDy = rect->top - frame.top * dc->state.worldScaleY;
  }
  for (const HENHMETAFILE__::Call& call : recording->calls) call.play(dc);
  dc->state = before;
  return true;
}

bool DeleteEnhMetaFile(HENHMETAFILE recording) {
  delete recording;
  return recording != nullptr;
}

std::vector<std::string> RecordedCalls(HENHMETAFILE recording) {
  std::vector<std::string> lines;
  if (recording)
    for (const auto& call : recording->calls) lines.push_back(call.text);
  return lines;
}

// ---- Objects ----

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN pen;
  pen.lopnStyle = static_cast<UINT>(style);
  pen.lopnWidth.x = width;
  pen.lopnColor = color;
  return CreatePenIndirect(pen);
}

HPEN CreatePenIndirect(const LOGPEN& pen) {
  auto* object = new HPEN__;
  object->pen = pen;
  return object;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH brush;
  brush.lbStyle = BS_SOLID;
  brush.lbColor = color;
  return CreateBrushIndirect(brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  LOGBRUSH brush;
  brush.lbStyle = BS_HATCHED;
  brush.lbColor = color;
  brush.lbHatch = static_cast<std::uintptr_t>(hatch);
  return CreateBrushIndirect(brush);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  if (!bitmap) return nullptr;
  auto* object = new HBRUSH__;
  object->brush.lbStyle = BS_PATTERN;
  object->pattern = Surface(std::min<LONG>(8, bitmap->pixels.width), std::min<LONG>(8, bitmap->pixels.height));
  for (LONG y = 0; y < object->pattern.height; ++y)
    for (LONG x = 0; x < object->pattern.width; ++x) object->pattern.At(x, y) = bitmap->pixels.At(x, y);
  object->monoPattern = bitmap->mono;
  return object;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& brush) {
  auto* object = new HBRUSH__;
  object->brush = brush;
  return object;
}

HFONT CreateFontIndirect(const LOGFONT& font) {
  auto* object = new HFONT__;
  object->font = font;
  object->font.lfFaceName[sizeof object->font.lfFaceName - 1] = '\0';
  return object;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* faceName) {
  LOGFONT font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  font.lfItalic = static_cast<BYTE>(italic);
  font.lfUnderline = static_cast<BYTE>(underline);
  font.lfStrikeOut = static_cast<BYTE>(strikeOut);
  font.lfCharSet = static_cast<BYTE>(charSet);
  font.lfOutPrecision = static_cast<BYTE>(outPrecision);
  font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) std::strncpy(font.lfFaceName, faceName, sizeof font.lfFaceName - 1);
  return CreateFontIndirect(font);
}

namespace {

std::size_t DibSectionStride(const HBITMAP__& bitmap) {
  return ((static_cast<std::size_t>(bitmap.pixels.width) * bitmap.dibDepth + 31) / 32) * 4;
}

}  // namespace

namespace gdi_internal {

// Copies the drawn pixels into the caller's rows.
void DibSectionOut(HBITMAP bitmap) {
  auto* bytes = reinterpret_cast<std::uint8_t*>(bitmap->dibBits.data());
  const std::size_t stride = DibSectionStride(*bitmap), step = bitmap->dibDepth / 8;
  const LONG height = bitmap->pixels.height;
  for (LONG y = 0; y < height; ++y) {
    std::uint8_t* row = bytes + stride * static_cast<std::size_t>(bitmap->topDown ? y : height - 1 - y);
    for (LONG x = 0; x < bitmap->pixels.width; ++x) {
      const std::uint32_t p = bitmap->pixels.At(x, y);
      std::uint8_t* at = row + static_cast<std::size_t>(x) * step;
      at[0] = static_cast<std::uint8_t>(p);
      at[1] = static_cast<std::uint8_t>(p >> 8);
      at[2] = static_cast<std::uint8_t>(p >> 16);
    }
  }
}

// Takes the caller's rows as the pixels drawing sees.
void DibSectionIn(HBITMAP bitmap) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(bitmap->dibBits.data());
  const std::size_t stride = DibSectionStride(*bitmap), step = bitmap->dibDepth / 8;
  const LONG height = bitmap->pixels.height;
  for (LONG y = 0; y < height; ++y) {
    const std::uint8_t* row = bytes + stride * static_cast<std::size_t>(bitmap->topDown ? y : height - 1 - y);
    for (LONG x = 0; x < bitmap->pixels.width; ++x) {
      const std::uint8_t* at = row + static_cast<std::size_t>(x) * step;
      bitmap->pixels.At(x, y) = std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16);
    }
  }
}

}  // namespace gdi_internal

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, void* section, DWORD offset) {
  if (bits) *bits = nullptr;
  if (!info || !bits || section || offset) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (header.biWidth <= 0 || height <= 0 || header.biCompression != BI_RGB ||
      (header.biBitCount != 24 && header.biBitCount != 32))
    return nullptr;
  if (static_cast<std::uint64_t>(header.biWidth) * static_cast<std::uint64_t>(height) > (std::uint64_t{1} << 28))
    return nullptr;
  auto* object = new HBITMAP__;
  object->pixels = Surface(header.biWidth, height, 0);
  object->dibSection = true;
  object->topDown = header.biHeight < 0;
  object->dibDepth = header.biBitCount;
  object->dibBits.assign(DibSectionStride(*object) * static_cast<std::size_t>(height) / 4, 0);
  *bits = object->dibBits.data();
  return object;
}

// Drawing reaches a DIB section's rows as it happens, so there is nothing pending.
bool GdiFlush() { return true; }

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* object = new HBITMAP__;
  object->mono = bitsPerPixel == 1;
  object->pixels = Surface(width, height, object->mono ? kWhite : 0);
  if (bits) {
    const auto* bytes = static_cast<const std::uint8_t*>(bits);
    if (object->mono) {
      // Rows padded to 16 bits, most significant bit first.
      const int stride = ((width + 15) / 16) * 2;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          object->pixels.At(x, y) = ((bytes[y * stride + x / 8] >> (7 - x % 8)) & 1) ? kWhite : 0;
    } else if (bitsPerPixel == 32) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          std::uint32_t v;
          std::memcpy(&v, bytes + (static_cast<std::size_t>(y) * width + x) * 4, 4);
          object->pixels.At(x, y) = v & kWhite;
        }
    }
  }
  return object;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  return CreateBitmap(width, height, 1, dc && dc->mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT) {
  if (!header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
  HBITMAP bitmap = CreateBitmap(header->biWidth, std::abs(header->biHeight), 1, dc && dc->mono ? 1 : 32, nullptr);
  if ((init & CBM_INIT) && bits && SupportedDib(info)) {
    const LONG w = std::min(header->biWidth, info->bmiHeader.biWidth);
    const LONG h = std::min(std::abs(header->biHeight), std::abs(info->bmiHeader.biHeight));
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < w; ++x) bitmap->pixels.At(x, y) = DibPixel(info, static_cast<const std::uint8_t*>(bits), x, y);
  }
  return bitmap;
}

HGDIOBJ GetStockObject(int index) {
  StockObjects& stock = Stock();
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return &stock.brushes[index];
  if (index >= WHITE_PEN && index <= NULL_PEN) return &stock.pens[index - WHITE_PEN];
  if (index == SYSTEM_FONT) return &stock.fonts[0];
  if (index == DEFAULT_GUI_FONT) return &stock.fonts[1];
  return nullptr;
}

HPEN SelectObject(HDC dc, HPEN pen) {
  if (!dc || !pen) return nullptr;
  if (dc->kind == HDC__::kRecording) {
    auto copy = CopyOf(pen);
    Record(dc, "SelectPen" + Numbers({static_cast<long>(pen->pen.lopnStyle), pen->pen.lopnWidth.x, static_cast<long>(pen->pen.lopnColor)}),
           [copy](HDC t) { SelectObject(t, copy.get()); });
  }
  HPEN old = dc->state.pen;
  dc->state.pen = pen;
  return old;
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  if (!dc || !brush) return nullptr;
  if (dc->kind == HDC__::kRecording) {
    auto copy = CopyOf(ResolveBrush(brush));
    Record(dc, "SelectBrush" + Numbers({static_cast<long>(copy->brush.lbStyle), static_cast<long>(copy->brush.lbColor)}),
           [copy](HDC t) { SelectObject(t, copy.get()); });
  }
  HBRUSH old = dc->state.brush;
  dc->state.brush = brush;
  return old;
}

HFONT SelectObject(HDC dc, HFONT font) {
  if (!dc || !font) return nullptr;
  if (dc->kind == HDC__::kRecording) {
    auto copy = std::make_shared<HFONT__>();
    copy->font = font->font;
    Record(dc, std::string("SelectFont ") + font->font.lfFaceName + Numbers({font->font.lfHeight}),
           [copy](HDC t) { SelectObject(t, copy.get()); });
  }
  HFONT old = dc->state.font;
  dc->state.font = font;
  return old;
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  // A page context draws on its own page only.
  if (!dc || !bitmap || dc->kind != HDC__::kMemory || dc->page) return nullptr;
  HBITMAP old = dc->state.bitmap;
  if (bitmap->dibSection) gdi_internal::DibSectionIn(bitmap);
  dc->state.bitmap = bitmap;
  dc->surface = &bitmap->pixels;
  dc->mono = bitmap->mono;
  dc->visible = PixelRegion(RECT{0, 0, bitmap->pixels.width, bitmap->pixels.height});
  return old;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!object) return nullptr;
  switch (object->kind) {
    case HGDIOBJ__::kPen: return SelectObject(dc, static_cast<HPEN>(object));
    case HGDIOBJ__::kBrush: return SelectObject(dc, static_cast<HBRUSH>(object));
    case HGDIOBJ__::kFont: return SelectObject(dc, static_cast<HFONT>(object));
    case HGDIOBJ__::kBitmap: return SelectObject(dc, static_cast<HBITMAP>(object));
    case HGDIOBJ__::kRegion: SelectClipRgn(dc, static_cast<HRGN>(object)); return nullptr;
    case HGDIOBJ__::kPalette: return nullptr;  // palettes are selected by SelectPalette
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  if (!dc) return nullptr;
  switch (kind) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return ResolveBrush(dc->state.brush);
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->state.bitmap;
  }
  return nullptr;
}

bool DeleteObject(HGDIOBJ object) {
  const auto value = reinterpret_cast<std::uintptr_t>(object);
  if (!object || value <= 32 || object->stock) return object != nullptr;
  delete object;
  return true;
}
bool DeleteObject(HPEN object) { return DeleteObject(static_cast<HGDIOBJ>(object)); }
bool DeleteObject(HBRUSH object) {
  if (reinterpret_cast<std::uintptr_t>(object) <= 32) return object != nullptr;
  return DeleteObject(static_cast<HGDIOBJ>(object));
}
bool DeleteObject(HFONT object) { return DeleteObject(static_cast<HGDIOBJ>(object)); }
bool DeleteObject(HBITMAP object) { return DeleteObject(static_cast<HGDIOBJ>(object)); }
bool DeleteObject(HRGN object) { return DeleteObject(static_cast<HGDIOBJ>(object)); }
bool DeleteObject(HPALETTE object) { return DeleteObject(static_cast<HGDIOBJ>(object)); }

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) return nullptr;
  auto* made = new HPALETTE__;
  made->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return made;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!palette) return 0;
  const auto size = static_cast<UINT>(palette->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  const UINT copied = std::min(count, size - start);
  std::copy_n(palette->entries.begin() + start, copied, entries);
  return copied;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  if (!dc) return nullptr;
  return std::exchange(dc->palette, palette);
}

UINT RealizePalette(HDC dc) { return dc ? 0 : GDI_ERROR; }

int GetObject(HBITMAP bitmap, int size, void* out) {
  if (!bitmap || !out || size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP info;
  info.bmWidth = bitmap->pixels.width;
  info.bmHeight = bitmap->pixels.height;
  info.bmPlanes = 1;
  info.bmBitsPixel = bitmap->mono ? 1 : 32;
  info.bmWidthBytes = bitmap->mono ? ((info.bmWidth + 15) / 16) * 2 : info.bmWidth * 4;
  std::memcpy(out, &info, sizeof info);
  return sizeof info;
}

int GetObject(HFONT font, int size, void* out) {
  if (!font || !out || size < static_cast<int>(sizeof(LOGFONT))) return 0;
  std::memcpy(out, &font->font, sizeof(LOGFONT));
  return sizeof(LOGFONT);
}

int GetObject(HPEN pen, int size, void* out) {
  if (!pen || !out || size < static_cast<int>(sizeof(LOGPEN))) return 0;
  std::memcpy(out, &pen->pen, sizeof(LOGPEN));
  return sizeof(LOGPEN);
}

int GetObject(HBRUSH brush, int size, void* out) {
  brush = ResolveBrush(brush);
  if (!brush || !out || size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
  std::memcpy(out, &brush->brush, sizeof(LOGBRUSH));
  return sizeof(LOGBRUSH);
}

bool UnrealizeObject(HGDIOBJ object) { return object != nullptr; }

// ---- State ----

#define KS_RECORD_STATE(call, ...) \
  if (Record(dc, #call + Numbers({__VA_ARGS__}), [=](HDC t) { call(t, __VA_ARGS__); })) return {}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  KS_RECORD_STATE(SetTextColor, static_cast<long>(color));
  return std::exchange(dc->state.text, color);
}
COLORREF GetTextColor(HDC dc) { return dc->state.text; }
COLORREF SetBkColor(HDC dc, COLORREF color) {
  KS_RECORD_STATE(SetBkColor, static_cast<long>(color));
  return std::exchange(dc->state.background, color);
}
COLORREF GetBkColor(HDC dc) { return dc->state.background; }
int SetBkMode(HDC dc, int mode) {
  KS_RECORD_STATE(SetBkMode, mode);
  return std::exchange(dc->state.bkMode, mode);
}
int GetBkMode(HDC dc) { return dc->state.bkMode; }
int SetROP2(HDC dc, int mode) {
  KS_RECORD_STATE(SetROP2, mode);
  return std::exchange(dc->state.rop2, mode);
}
int SetPolyFillMode(HDC dc, int mode) {
  KS_RECORD_STATE(SetPolyFillMode, mode);
  return std::exchange(dc->state.polyFill, mode);
}
int SetStretchBltMode(HDC dc, int mode) { return std::exchange(dc->state.stretchMode, mode); }
UINT SetTextAlign(HDC dc, UINT align) {
  KS_RECORD_STATE(SetTextAlign, static_cast<long>(align));
  return std::exchange(dc->state.textAlign, align);
}
UINT GetTextAlign(HDC dc) { return dc->state.textAlign; }

bool SetBrushOrgEx(HDC dc, int x, int y, POINT* old) {
  if (old) *old = dc->state.brushOrg;
  dc->state.brushOrg = POINT{x, y};
  return true;
}

bool MoveToEx(HDC dc, int x, int y, POINT* old) {
  if (Record(dc, "MoveToEx" + Numbers({x, y}), [=](HDC t) { MoveToEx(t, x, y, nullptr); })) return true;
  if (old) *old = dc->state.current;
  dc->state.current = POINT{x, y};
  return true;
}

bool GetCurrentPositionEx(HDC dc, POINT* point) {
  if (point) *point = dc->state.current;
  return true;
}

// ---- Mapping ----

namespace {

// Under MM_ISOTROPIC one logical unit is as long on both axes: the viewport extent of the axis
// with the larger scale shrinks to the other's.
void AdjustIsotropic(DcState& s) {
  if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy) return;
  const std::int64_t vx = std::abs(s.viewportExt.cx), vy = std::abs(s.viewportExt.cy);
  const std::int64_t wx = std::abs(s.windowExt.cx), wy = std::abs(s.windowExt.cy);
  if (vx * wy == vy * wx) return;
  if (vx * wy < vy * wx) {
    const LONG adjusted = MulDivRounded(static_cast<LONG>(vx), static_cast<LONG>(wy), static_cast<LONG>(wx));
    s.viewportExt.cy = s.viewportExt.cy < 0 ? -adjusted : adjusted;
  } else {
    const LONG adjusted = MulDivRounded(static_cast<LONG>(vy), static_cast<LONG>(wx), static_cast<LONG>(wy));
    s.viewportExt.cx = s.viewportExt.cx < 0 ? -adjusted : adjusted;
  }
}

}  // namespace

int SetMapMode(HDC dc, int mode) {
  KS_RECORD_STATE(SetMapMode, mode);
  const int old = dc->state.mapMode;
  if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return 0;
  dc->state.mapMode = mode;
  if (mode == MM_TEXT) {
    dc->state.windowExt = SIZE{1, 1};
    dc->state.viewportExt = SIZE{1, 1};
  }
  return old;
}
int GetMapMode(HDC dc) { return dc->state.mapMode; }

bool SetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
  if (Record(dc, "SetWindowOrgEx" + Numbers({x, y}), [=](HDC t) { SetWindowOrgEx(t, x, y, nullptr); })) return true;
  if (old) *old = dc->state.windowOrg;
  dc->state.windowOrg = POINT{x, y};
  return true;
}

bool SetWindowExtEx(HDC dc, int x, int y, SIZE* old) {
  if (Record(dc, "SetWindowExtEx" + Numbers({x, y}), [=](HDC t) { SetWindowExtEx(t, x, y, nullptr); })) return true;
  if (old) *old = dc->state.windowExt;
  if (dc->state.mapMode == MM_TEXT) return true;
  if (x == 0 || y == 0) return false;
  dc->state.windowExt = SIZE{x, y};
  AdjustIsotropic(dc->state);
  return true;
}

bool SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
  if (Record(dc, "SetViewportOrgEx" + Numbers({x, y}), [=](HDC t) { SetViewportOrgEx(t, x, y, nullptr); })) return true;
  if (old) *old = dc->state.viewportOrg;
  dc->state.viewportOrg = POINT{x, y};
  return true;
}

bool SetViewportExtEx(HDC dc, int x, int y, SIZE* old) {
  if (Record(dc, "SetViewportExtEx" + Numbers({x, y}), [=](HDC t) { SetViewportExtEx(t, x, y, nullptr); })) return true;
  if (old) *old = dc->state.viewportExt;
  if (dc->state.mapMode == MM_TEXT) return true;
  if (x == 0 || y == 0) return false;
  dc->state.viewportExt = SIZE{x, y};
  AdjustIsotropic(dc->state);
  return true;
}

bool OffsetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
  const POINT o = dc->state.viewportOrg;
  return SetViewportOrgEx(dc, o.x + x, o.y + y, old);
}

bool OffsetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
  const POINT o = dc->state.windowOrg;
  return SetWindowOrgEx(dc, o.x + x, o.y + y, old);
}

bool GetWindowOrgEx(HDC dc, POINT* point) { return point && (*point = dc->state.windowOrg, true); }
bool GetWindowExtEx(HDC dc, SIZE* size) { return size && (*size = dc->state.windowExt, true); }
bool GetViewportOrgEx(HDC dc, POINT* point) { return point && (*point = dc->state.viewportOrg, true); }
bool GetViewportExtEx(HDC dc, SIZE* size) { return size && (*size = dc->state.viewportExt, true); }

bool LPtoDP(HDC dc, POINT* points, int count) {
  for (int i = 0; i < count; ++i) points[i] = ToDevice(dc, points[i].x, points[i].y);
  return true;
}

bool DPtoLP(HDC dc, POINT* points, int count) {
  const DcState& s = dc->state;
  for (int i = 0; i < count; ++i) {
    const double x = (static_cast<double>(points[i].x) - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx + s.windowOrg.x;
    const double y = (static_cast<double>(points[i].y) - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy + s.windowOrg.y;
    points[i] = POINT{RoundDiv((x - s.worldDx) / s.worldScaleX), RoundDiv((y - s.worldDy) / s.worldScaleY)};
  }
  return true;
}

// ---- Drawing ----

bool LineTo(HDC dc, int x, int y) {
  if (Record(dc, "LineTo" + Numbers({x, y}), [=](HDC t) { LineTo(t, x, y); })) return true;
  PenPlotter pen(dc);
  if (!pen.Null()) pen.Line(ToDevice(dc, dc->state.current.x, dc->state.current.y), ToDevice(dc, x, y));
  dc->state.current = POINT{x, y};
  return true;
}

bool Polyline(HDC dc, const POINT* points, int count) {
  if (count < 2) return false;
  const POINT saved = dc->state.current;
  MoveToEx(dc, points[0].x, points[0].y, nullptr);
  for (int i = 1; i < count; ++i) LineTo(dc, points[i].x, points[i].y);
  if (dc->kind != HDC__::kRecording) dc->state.current = saved;
  return true;
}

bool Polygon(HDC dc, const POINT* points, int count) {
  if (count < 2) return false;
  std::vector<POINT> logical(points, points + count);
  if (Record(dc, "Polygon" + Numbers({count}), [logical](HDC t) { Polygon(t, logical.data(), static_cast<int>(logical.size())); }))
    return true;
  std::vector<POINT> device;
  for (const POINT& p : logical) device.push_back(ToDevice(dc, p.x, p.y));
  FillRegionDevice(dc, PolygonArea(device, dc->state.polyFill), dc->state.brush);
  PenPlotter pen(dc);
  if (!pen.Null())
    for (std::size_t i = 0; i < device.size(); ++i) pen.Line(device[i], device[(i + 1) % device.size()]);
  return true;
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (Record(dc, "Rectangle" + Numbers({left, top, right, bottom}), [=](HDC t) { Rectangle(t, left, top, right, bottom); }))
    return true;
  const RECT r = DeviceRect(dc, left, top, right, bottom);
  PenPlotter pen(dc);
  if (pen.Null()) {
    // Without an outline the fill is one pixel smaller on the right and bottom.
    FillDeviceRect(dc, dc->state.brush, RECT{r.left, r.top, r.right - 1, r.bottom - 1});
    gdi_internal::MarkDirty(dc, r);
    return true;
  }
  const LONG w = pen.width;
  RECT outer = r;
  if (w > 1 && (dc->state.pen->pen.lopnStyle & 0xF) != PS_INSIDEFRAME)
    outer = RECT{r.left - (w - 1) / 2, r.top - (w - 1) / 2, r.right + w / 2, r.bottom + w / 2};
  const RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
  FillDeviceRect(dc, dc->state.brush, inner);
  if (w > 1) {
    // A wide frame is four bands of the pen's colour.
    HBRUSH__ band;
    band.brush.lbStyle = BS_SOLID;
    band.brush.lbColor = dc->state.pen->pen.lopnColor;
    FillDeviceRect(dc, &band, RECT{outer.left, outer.top, outer.right, inner.top});
    FillDeviceRect(dc, &band, RECT{outer.left, inner.bottom, outer.right, outer.bottom});
    FillDeviceRect(dc, &band, RECT{outer.left, inner.top, inner.left, inner.bottom});
    FillDeviceRect(dc, &band, RECT{inner.right, inner.top, outer.right, inner.bottom});
  } else {
    const LONG l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    pen.Line(POINT{l, t}, POINT{rr, t});
    pen.Line(POINT{rr, t}, POINT{rr, b});
    pen.Line(POINT{rr, b}, POINT{l, b});
    pen.Line(POINT{l, b}, POINT{l, t});
  }
  gdi_internal::MarkDirty(dc, outer);
  return true;
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  if (Record(dc, "RoundRect" + Numbers({left, top, right, bottom, width, height}),
             [=](HDC t) { RoundRect(t, left, top, right, bottom, width, height); }))
    return true;
  const RECT box = DeviceRect(dc, left, top, right, bottom);
  const POINT corner0 = ToDevice(dc, 0, 0), corner1 = ToDevice(dc, width, height);
  const LONG cw = std::min<LONG>(std::abs(corner1.x - corner0.x), box.right - box.left);
  const LONG ch = std::min<LONG>(std::abs(corner1.y - corner0.y), box.bottom - box.top);
  // Inside the rectangle with its corners cut along quarter ellipses of cw x ch; `inset`
  // shrinks the shape for the inner edge of the outline.
  auto inside = [&](LONG x, LONG y, LONG inset) {
    const RECT r{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    if (!PtInRect(r, POINT{x, y})) return false;
    const LONG w = std::max<LONG>(0, cw - 2 * inset), h = std::max<LONG>(0, ch - 2 * inset);
    if (w == 0 || h == 0) return true;
    const double px = x + 0.5, py = y + 0.5;
    const double cx = px < r.left + w / 2.0 ? r.left + w / 2.0 : (px > r.right - w / 2.0 ? r.right - w / 2.0 : px);
    const double cy = py < r.top + h / 2.0 ? r.top + h / 2.0 : (py > r.bottom - h / 2.0 ? r.bottom - h / 2.0 : py);
    const double u = (px - cx) / (w / 2.0), v = (py - cy) / (h / 2.0);
    return u * u + v * v <= 1.0;
  };
  PenPlotter pen(dc);
  const LONG ring = pen.Null() ? 0 : pen.width;
  HBRUSH brush = ResolveBrush(dc->state.brush);
  const int rop = dc->state.rop2;
  for (LONG y = box.top; y < box.bottom; ++y)
    for (LONG x = box.left; x < box.right; ++x) {
      if (!inside(x, y, 0)) continue;
      if (ring > 0 && !inside(x, y, ring)) {
        pen.Plot(x, y, pen.color);
      } else {
        gdi_internal::FillSpan(dc, y, x, x + 1, [&](LONG xx, LONG yy, std::uint32_t d) {
          std::uint32_t p;
          return BrushPixel(dc, brush, xx, yy, p) ? Rop2(rop, p, d) : d;
        });
      }
    }
  gdi_internal::MarkDirty(dc, box);
  return true;
}

bool Ellipse(HDC dc, int left, int top, int right, int bottom) {
  if (Record(dc, "Ellipse" + Numbers({left, top, right, bottom}), [=](HDC t) { Ellipse(t, left, top, right, bottom); }))
    return true;
  DrawEllipseFamily(dc, DeviceRect(dc, left, top, right, bottom), ArcKind::kEllipse, POINT{}, POINT{});
  return true;
}

#define KS_ARC_FUNCTION(name, kind)                                                                              \
  bool name(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {      \
    if (Record(dc, #name + Numbers({left, top, right, bottom, xStart, yStart, xEnd, yEnd}),                     \
               [=](HDC t) { name(t, left, top, right, bottom, xStart, yStart, xEnd, yEnd); }))                  \
      return true;                                                                                               \
    DrawEllipseFamily(dc, DeviceRect(dc, left, top, right, bottom), kind, ToDevice(dc, xStart, yStart),        \
                      ToDevice(dc, xEnd, yEnd));                                                                 \
    return true;                                                                                                 \
  }
KS_ARC_FUNCTION(Arc, ArcKind::kArc)
KS_ARC_FUNCTION(Pie, ArcKind::kPie)
KS_ARC_FUNCTION(Chord, ArcKind::kChord)
#undef KS_ARC_FUNCTION

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!dc || !rect) return 0;
  if (dc->kind == HDC__::kRecording) {
    auto copy = CopyOf(ResolveBrush(brush));
    const RECT r = *rect;
    Record(dc, "FillRect" + Numbers({r.left, r.top, r.right, r.bottom, static_cast<long>(copy->brush.lbColor)}),
           [copy, r](HDC t) { FillRect(t, &r, copy.get()); });
    return 1;
  }
  const RECT r = DeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  const int rop = std::exchange(dc->state.rop2, R2_COPYPEN);
  FillDeviceRect(dc, brush, r);
  dc->state.rop2 = rop;
  gdi_internal::MarkDirty(dc, r);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!rect || IsRectEmpty(*rect)) return 0;
  const RECT& r = *rect;
  const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                         {r.left, r.bottom - 1, r.right, r.bottom},
                         {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                         {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
  for (const RECT& side : sides) FillRect(dc, &side, brush);
  return 1;
}

bool InvertRect(HDC dc, const RECT* rect) {
  if (!rect) return false;
  return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

bool DrawFocusRect(HDC dc, const RECT* rect) {
  if (!rect) return false;
  if (Record(dc, "DrawFocusRect" + Numbers({rect->left, rect->top, rect->right, rect->bottom}),
             [r = *rect](HDC t) { DrawFocusRect(t, &r); }))
    return true;
  // Every other pixel of the frame inverted, so drawing it twice restores it.
  const RECT d = DeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  auto invertAt = [&](LONG x, LONG y) {
    if (((x + y) & 1) == 0)
      gdi_internal::FillSpan(dc, y, x, x + 1, [](LONG, LONG, std::uint32_t p) { return ~p & kWhite; });
  };
  for (LONG x = d.left; x < d.right; ++x) {
    invertAt(x, d.top);
    if (d.bottom - 1 > d.top) invertAt(x, d.bottom - 1);
  }
  for (LONG y = d.top + 1; y < d.bottom - 1; ++y) {
    invertAt(d.left, y);
    if (d.right - 1 > d.left) invertAt(d.right - 1, y);
  }
  gdi_internal::MarkDirty(dc, d);
  return true;
}

bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (Record(dc, "PatBlt" + Numbers({x, y, width, height, static_cast<long>(rop)}),
             [=](HDC t) { PatBlt(t, x, y, width, height, rop); }))
    return true;
  BlitThrough(dc, DeviceRect(dc, x, y, x + width, y + height), rop, nullptr);
  return true;
}

bool DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags) {
  if (!dc || !rect) return false;
  RECT r = *rect;
  struct Line {
    UINT raised, sunken;
    int raisedLight, raisedDark, sunkenLight, sunkenDark;
  };
  // Outer line, then inner line one pixel in.
  const Line lines[2] = {
      {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
      {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
  };
  for (const Line& line : lines) {
    if (!(edge & (line.raised | line.sunken))) continue;
    int light = (edge & line.raised) ? line.raisedLight : line.sunkenLight;
    int dark = (edge & line.raised) ? line.raisedDark : line.sunkenDark;
    if (flags & BF_MONO) light = dark = COLOR_WINDOWFRAME;
    if (flags & BF_FLAT) light = dark = COLOR_BTNSHADOW;
    HBRUSH lightBrush = GetSysColorBrush(light), darkBrush = GetSysColorBrush(dark);
    if (flags & BF_TOP) {
      const RECT side{r.left, r.top, r.right - 1, r.top + 1};
      FillRect(dc, &side, lightBrush);
    }
    if (flags & BF_LEFT) {
      const RECT side{r.left, r.top, r.left + 1, r.bottom - 1};
      FillRect(dc, &side, lightBrush);
    }
    if (flags & BF_BOTTOM) {
      const RECT side{r.left, r.bottom - 1, r.right, r.bottom};
      FillRect(dc, &side, darkBrush);
    }
    if (flags & BF_RIGHT) {
      const RECT side{r.right - 1, r.top, r.right, r.bottom};
      FillRect(dc, &side, darkBrush);
    }
    r = RECT{r.left + ((flags & BF_LEFT) ? 1 : 0), r.top + ((flags & BF_TOP) ? 1 : 0),
             r.right - ((flags & BF_RIGHT) ? 1 : 0), r.bottom - ((flags & BF_BOTTOM) ? 1 : 0)};
  }
  if (flags & BF_MIDDLE) FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return true;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  if (Record(dc, "SetPixel" + Numbers({x, y, static_cast<long>(color)}), [=](HDC t) { SetPixel(t, x, y, color); }))
    return color;
  const POINT p = ToDevice(dc, x, y);
  const std::uint32_t pixel = gdi_internal::DevicePixelOf(dc, color);
  gdi_internal::FillSpan(dc, p.y, p.x, p.x + 1, [&](LONG, LONG, std::uint32_t) { return pixel; });
  gdi_internal::MarkDirty(dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
  return ColorFromPixel(pixel);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!dc || !dc->surface) return 0xFFFFFFFF;
  const POINT p = ToDevice(dc, x, y);
  const LONG sx = p.x + dc->origin.x, sy = p.y + dc->origin.y;
  if (!dc->surface->Inside(sx, sy) || !gdi_internal::EffectiveClip(dc).Contains(sx, sy)) return 0xFFFFFFFF;
  return ColorFromPixel(dc->surface->At(sx, sy));
}

bool BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
  return StretchBlt(dc, x, y, width, height, source, xSource, ySource, width, height, rop);
}

bool StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, int widthSource,
                int heightSource, DWORD rop) {
  if (!dc) return false;
  const auto code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
  if (!UsesSource(code)) return PatBlt(dc, x, y, width, height, rop);
  if (!source || !source->surface || widthSource == 0 || heightSource == 0) return false;
  if (dc->kind == HDC__::kRecording) {
    // The source pixels are taken now, as a recording keeps its own copy of a bitmap.
    auto copy = std::make_shared<Surface>(*source->surface);
    const POINT from = ToDevice(source, xSource, ySource);
    const POINT to = ToDevice(source, xSource + widthSource, ySource + heightSource);
    const bool mono = source->mono;
    const COLORREF background = source->state.background;
    Record(dc, "StretchBlt" + Numbers({x, y, width, height, widthSource, heightSource, static_cast<long>(rop)}),
           [=](HDC t) {
             HDC memory = CreateCompatibleDC(t);
             HBITMAP bitmap = CreateBitmap(copy->width, copy->height, 1, mono ? 1 : 32, nullptr);
             bitmap->pixels = *copy;
             SelectObject(memory, bitmap);
             SetBkColor(memory, background);
             StretchBlt(t, x, y, width, height, memory, from.x, from.y, to.x - from.x, to.y - from.y, rop);
             DeleteDC(memory);
             DeleteObject(bitmap);
           });
    return true;
  }
  const RECT target = DeviceRect(dc, x, y, x + width, y + height);
  const POINT s0 = ToDevice(source, xSource, ySource);
  const POINT s1 = ToDevice(source, xSource + widthSource, ySource + heightSource);
  const POINT d0 = ToDevice(dc, x, y), d1 = ToDevice(dc, x + width, y + height);
  const LONG dw = d1.x - d0.x, dh = d1.y - d0.y, sw = s1.x - s0.x, sh = s1.y - s0.y;
  if (dw == 0 || dh == 0) return true;
  // Nearest source pixel; mirrored when the widths differ in sign. Reading from a copy lets a
  // context blit onto itself.
  const POINT sourceOrigin = source->origin;
  if (code == 0xCC && dw == sw && dh == sh && dw > 0 && dh > 0 && source->mono == dc->mono && source != dc) {
    // A plain copy of the same kind of pixels: whole runs at a time.
    const Surface& pixels = *source->surface;
    for (LONG y = target.top; y < target.bottom; ++y) {
      const LONG sy = s0.y + (y - d0.y) + sourceOrigin.y;
      ForEachClippedRun(dc, y, target.left, target.right, [&](std::uint32_t* out, LONG count, LONG deviceX) {
        const LONG first = s0.x + (deviceX - d0.x) + sourceOrigin.x;
        if (sy >= 0 && sy < pixels.height && first >= 0 && first + count <= pixels.width) {
          std::memcpy(out, pixels.pixels.data() + static_cast<std::size_t>(sy) * pixels.width + first, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
          return;
        }
        for (LONG i = 0; i < count; ++i) {
          const LONG sx = s0.x + (deviceX + i - d0.x) + sourceOrigin.x;
          out[i] = pixels.Inside(sx, sy) ? pixels.At(sx, sy) : 0;
        }
      });
    }
    gdi_internal::MarkDirty(dc, target);
    return true;
  }
  const Surface pixels = *source->surface;
  BlitThrough(dc, target, rop, [&](LONG dx, LONG dy) -> std::uint32_t {
    const double fx = (dx + 0.5 - d0.x) / dw, fy = (dy + 0.5 - d0.y) / dh;
    const LONG sx = s0.x + static_cast<LONG>(std::floor(fx * sw)) + sourceOrigin.x;
    const LONG sy = s0.y + static_cast<LONG>(std::floor(fy * sh)) + sourceOrigin.y;
    if (!pixels.Inside(sx, sy)) return ConvertPixel(dc, source, 0);
    return ConvertPixel(dc, source, pixels.At(sx, sy));
  });
  return true;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSource, int ySource, int widthSource,
                  int heightSource, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
  if (!dc || !bits || !SupportedDib(info)) return 0;
  const LONG w = info->bmiHeader.biWidth, h = std::abs(info->bmiHeader.biHeight);
  HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
  for (LONG row = 0; row < h; ++row)
    for (LONG col = 0; col < w; ++col) bitmap->pixels.At(col, row) = DibPixel(info, static_cast<const std::uint8_t*>(bits), col, row);
  HDC memory = CreateCompatibleDC(dc);
  SelectObject(memory, bitmap);
  // Source coordinates count from the bottom row for bottom-up bitmaps.
  const int top = info->bmiHeader.biHeight > 0 ? static_cast<int>(h) - ySource - heightSource : ySource;
  StretchBlt(dc, x, y, width, height, memory, xSource, top, widthSource, heightSource, rop);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return heightSource;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  StretchDIBits(dc, x, y, static_cast<int>(width), static_cast<int>(height), xSource, ySource, static_cast<int>(width),
                static_cast<int>(height), bits, info, usage, SRCCOPY);
  return static_cast<int>(scanLines);
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  if (!bitmap || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biBitCount == 0) {
    h.biWidth = bitmap->pixels.width;
    h.biHeight = bitmap->pixels.height;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(h.biWidth * h.biHeight * 4);
    return 1;
  }
  if ((h.biBitCount != 32 && h.biBitCount != 24) || h.biWidth != bitmap->pixels.width) return 0;
  if (!bits) return static_cast<int>(lines);
  const LONG height = bitmap->pixels.height;
  const std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  auto* out = static_cast<std::uint8_t*>(bits);
  UINT done = 0;
  for (UINT i = 0; i < lines; ++i) {
    const LONG fileRow = static_cast<LONG>(start + i);
    if (fileRow >= height) break;
    const LONG y = h.biHeight > 0 ? height - 1 - fileRow : fileRow;
    std::uint8_t* line = out + stride * i;
    for (LONG x = 0; x < h.biWidth; ++x) {
      const std::uint32_t p = bitmap->pixels.At(x, y);
      if (h.biBitCount == 32) {
        std::memcpy(line + x * 4, &p, 4);
      } else {
        line[x * 3] = p & 0xFF;
        line[x * 3 + 1] = (p >> 8) & 0xFF;
        line[x * 3 + 2] = (p >> 16) & 0xFF;
      }
    }
    ++done;
  }
  return static_cast<int>(done);
}

// ---- Regions ----

namespace {

int RegionKind(const PixelRegion& region) {
  if (region.Empty()) return NULLREGION;
  return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN MakeRegion(PixelRegion region) {
  auto* object = new HRGN__;
  object->region = std::move(region);
  return object;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return MakeRegion(PixelRegion(Normalized(POINT{left, top}, POINT{right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const RECT box = Normalized(POINT{left, top}, POINT{right, bottom});
  const EllipseShape shape(box);
  std::vector<PixelRegion::Run> runs;
  for (LONG y = box.top; y < box.bottom; ++y) {
    LONG from = box.right, to = box.left;
    for (LONG x = box.left; x < box.right; ++x)
      if (shape.Inside(x, y)) {
        from = std::min(from, x);
        to = std::max(to, x + 1);
      }
    runs.push_back(PixelRegion::Run{y, from, to});
  }
  return MakeRegion(PixelRegion::FromRuns(std::move(runs)));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 3) return MakeRegion(PixelRegion());
  return MakeRegion(PolygonArea(std::vector<POINT>(points, points + count), fillMode));
}

int CombineRgn(HRGN out, HRGN a, HRGN b, int mode) {
  if (!out || !a || (mode != RGN_COPY && !b) || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  out->region = PixelRegion::Combine(a->region, mode == RGN_COPY ? PixelRegion() : b->region, static_cast<PixelRegion::Operation>(mode));
  return RegionKind(out->region);
}

bool PtInRegion(HRGN region, int x, int y) { return region && region->region.Contains(x, y); }

int GetRgnBox(HRGN region, RECT* box) {
  if (!region || !box) return RGN_ERROR;
  *box = region->region.Box();
  return RegionKind(region->region);
}

int OffsetRgn(HRGN region, int dx, int dy) {
  if (!region) return RGN_ERROR;
  region->region.Offset(dx, dy);
  return RegionKind(region->region);
}

bool EqualRgn(HRGN a, HRGN b) { return a && b && a->region == b->region; }

namespace {

// A logical-unit region in device units (corners mapped per rectangle).
PixelRegion ToDeviceRegion(HDC dc, const PixelRegion& logical) {
  PixelRegion device;
  for (const RECT& r : logical.Rects()) device |= PixelRegion(DeviceRect(dc, r.left, r.top, r.right, r.bottom));
  return device;
}

}  // namespace

bool FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  if (!dc || !region) return false;
  if (dc->kind == HDC__::kRecording) {
    auto area = std::make_shared<HRGN__>();
    area->region = region->region;
    auto copy = CopyOf(ResolveBrush(brush));
    const RECT box = region->region.Box();
    Record(dc, "FillRgn" + Numbers({box.left, box.top, box.right, box.bottom}), [area, copy](HDC t) { FillRgn(t, area.get(), copy.get()); });
    return true;
  }
  const int rop = std::exchange(dc->state.rop2, R2_COPYPEN);
  FillRegionDevice(dc, ToDeviceRegion(dc, region->region), brush);
  dc->state.rop2 = rop;
  return true;
}

bool PaintRgn(HDC dc, HRGN region) { return FillRgn(dc, region, dc->state.brush); }

bool InvertRgn(HDC dc, HRGN region) {
  if (!dc || !region) return false;
  for (const RECT& r : region->region.Rects()) InvertRect(dc, &r);
  return true;
}

bool FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  if (!dc || !region) return false;
  // The frame is the region less itself shrunk by the frame's width and height.
  PixelRegion inner = region->region;
  for (int dx = -width; dx <= width; dx += std::max(1, width))
    for (int dy = -height; dy <= height; dy += std::max(1, height)) {
      PixelRegion moved = region->region;
      moved.Offset(dx, dy);
      inner &= moved;
    }
  auto frame = MakeRegion(PixelRegion::Combine(region->region, inner, PixelRegion::kDiff));
  FillRgn(dc, frame, brush);
  DeleteObject(frame);
  return true;
}

int SelectClipRgn(HDC dc, HRGN region) {
  if (!dc) return RGN_ERROR;
  if (dc->kind == HDC__::kRecording) {
    std::shared_ptr<HRGN__> copy;
    if (region) {
      copy = std::make_shared<HRGN__>();
      copy->region = region->region;
    }
    Record(dc, "SelectClipRgn", [copy](HDC t) { SelectClipRgn(t, copy.get()); });
    return SIMPLEREGION;
  }
  // Clip regions are in device units.
  if (region)
    dc->state.clip = region->region;
  else
    dc->state.clip.reset();
  return RegionKind(gdi_internal::EffectiveClip(dc));
}

namespace {

PixelRegion CurrentClip(HDC dc) {
  if (dc->state.clip) return *dc->state.clip;
  PixelRegion visible = dc->visible;
  visible.Offset(-dc->origin.x, -dc->origin.y);
  return visible;
}

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (Record(dc, "IntersectClipRect" + Numbers({left, top, right, bottom}),
             [=](HDC t) { IntersectClipRect(t, left, top, right, bottom); }))
    return SIMPLEREGION;
  dc->state.clip = CurrentClip(dc) & PixelRegion(DeviceRect(dc, left, top, right, bottom));
  return RegionKind(*dc->state.clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (Record(dc, "ExcludeClipRect" + Numbers({left, top, right, bottom}),
             [=](HDC t) { ExcludeClipRect(t, left, top, right, bottom); }))
    return SIMPLEREGION;
  dc->state.clip = PixelRegion::Combine(CurrentClip(dc), PixelRegion(DeviceRect(dc, left, top, right, bottom)), PixelRegion::kDiff);
  return RegionKind(*dc->state.clip);
}

int GetClipBox(HDC dc, RECT* rect) {
  if (!dc || !rect) return RGN_ERROR;
  PixelRegion clip = gdi_internal::EffectiveClip(dc);
  clip.Offset(-dc->origin.x, -dc->origin.y);
  const RECT box = clip.Box();
  POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
  DPtoLP(dc, corners, 2);
  *rect = Normalized(corners[0], corners[1]);
  return RegionKind(clip);
}
